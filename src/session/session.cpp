/*
 * Turns each user action (edit, choose, leave, take, recompute, undo, redo, open, new, apply an
 * option) into an Outcome that gathers the cells that changed, the messages, any failure and the
 * change in stale cells. Run is the common path for these actions. It installs the outermost
 * action's Outcome as current_ so that the engine's host callbacks (CellChanged, ShowMessage) add
 * to it, contains exceptions when contain_ is set, shows the fresh entry when following inputs,
 * then updates the stale set and records an undo step. Undo and redo keep InputsState snapshots
 * and replay them through Restore. The economic inputs, sizing options and recommended option sit
 * beside the engine's inputs and are compared with the copies MarkSaved keeps, which is how
 * IsModified works.
 */
#include "session/session.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "session/file_writer.hpp"
#include "session/names.hpp"
#include "session/surplus.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"

namespace gh::session {

namespace {

// Code points are counted only when the byte size is over the limit, since a UTF-8 text never has
// more code points than bytes; with a limit of 10, twelve bytes of six two-byte letters count 6
// and pass.
bool TooLong(std::string_view text) {
  return text.size() > kMaxCellText && CodePointCount(text, kMaxCellText + 1) > kMaxCellText;
}

}  // namespace

// The engine gets this session as its host, so its callbacks arrive in CellChanged, ShowMessage
// and ReturnFocus; current_inputs_ is the state the first undo step goes back to.
Session::Session() : engine_(this) { current_inputs_ = InputsNow(engine_); }

// The engine is left without a host before the session's members are destroyed, so it cannot call
// back into them.
Session::~Session() { engine_.SetHost(nullptr); }

// ---------------------------------------------------------------- actions

std::string Session::TooLongText() { return text::TooLong(kMaxCellText); }
std::string Session::OutOfMemoryText() { return std::string(text::kOutOfMemory); }
// `what` is nullptr when Contained catches something that is no std::exception.
std::string Session::UnexpectedFailureText(const char* what) { return text::UnexpectedFailure(what); }

// The outermost action collects the changes and messages of every action
// nested in it; a failure ends the action it happened in. The fresh entry
// is shown and the stale cells compared once the outermost has ended.
Outcome Session::Run(const std::function<void(Engine&)>& call, CellId field) {
  // A nested run's own Outcome receives only its own failure: its changes and messages reach the
  // outermost Outcome through current_.
  Outcome own;
  const bool outermost = depth_ == 0;
  bool followed = false;  // the fresh entry is shown
  if (outermost) {
    own.field = field;
    current_ = &own;
  }
  // However the call ends, the action is over.
  struct End {
    Session& session;
    Outcome& own;
    bool outermost;
    // Runs even when the call throws with contain_ off, so depth_ stays balanced and current_ does
    // not outlive the action.
    ~End() {
      --session.depth_;
      if (!outermost) return;
      session.current_ = nullptr;
      // Only the cells listed in this action's outcome were flagged (CellChanged and Show push a
      // cell exactly when they flag it), so clearing these resets every flag for the next action.
      for (const CellId cell : own.changed) session.changed_[cell] = false;
    }
  };
  {
    // depth_ is raised before End exists, so End's decrement always pairs with it.
    ++depth_;
    const End end{*this, own, outermost};
    // With contain_ set, a throw becomes own.failure and the code below still runs; without it,
    // the throw leaves Run after End has restored depth_ and current_.
    Contained(own, [&] { call(engine_); });
    // Following the inputs, their fresh entry is shown; after an unexpected
    // failure the engine's sheet as it stands, its stale figures marked.
    // Inside the action, so that the cells whose shown text changes are
    // collected in the outcome as the cascade's are.
    if (outermost && follow_) {
      // Cleared before the compare, so a throw from Compare leaves the session marked as showing
      // the engine's sheet, since Show is then skipped.
      showsFresh_ = false;
      Contained(own, [&] {
        if (!own.failure) {
          // followed is set only after Compare returns, and only when the call did not fail, so
          // Show marks the fresh entry as shown only in that case.
          fresh_.Compare(engine_.sheet());
          followed = true;
        }
        Show(own, followed);
      });
    }
  }
  // Outside the scope above, so it runs after End has cleared current_; it still runs inside
  // Contained, so its own failure lands in the outcome.
  if (outermost) Contained(own, [&] { UpdateStale(own, followed); });
  // restoring_ keeps undo and redo replays from becoming new steps.
  if (outermost && trackHistory_ && !restoring_) RecordStep(own);
  return own;
}

// ---------------------------------------------------------------- undo

void Session::RecordStep(const Outcome& outcome) {
  // An action that leaves the inputs as they were, such as a Leave with nothing new, records no
  // step.
  InputsState now = InputsNow(engine_);
  if (now == current_inputs_) return;
  // Keystrokes in the same typed box make one step.
  const bool sameBox = outcome.field != 0 && outcome.field == lastStepField_ && !undo_.empty() &&
                       Info(outcome.field).kind != CellKind::List;
  // Typing "1", "12", "123" in one box pushes only the state from before "1", so one Undo clears
  // all three. A list choice, or field 0 (Activate, Recompute), always starts its own step, and
  // any new step empties the redo stack.
  if (!sameBox) undo_.push_back(std::move(current_inputs_));
  redo_.clear();
  current_inputs_ = std::move(now);
  lastStepField_ = outcome.field;
}

// Called after Activate, Open and New, so undo cannot step back into the previous sizing.
void Session::StartHistory() {
  undo_.clear();
  redo_.clear();
  current_inputs_ = InputsNow(engine_);
  lastStepField_ = 0;
}

// List rows with a chosen item are entered by index. Other rows are entered as text only where the
// text differs from the cell's start text, and the rest are left to their start text.
Outcome Session::Restore(const InputsState& state) {
  SizingInputs inputs;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const std::string& text = state.texts[row];
    if (kInputs[row].kind == InputKind::List && state.chosen[row] >= 0)
      inputs.items[row] = static_cast<std::size_t>(state.chosen[row]);
    else if (text != Info(kInputs[row].cell).startText)
      inputs.texts[row] = text;
  }
  // restoring_ brackets the replay so that RecordStep skips it.
  restoring_ = true;
  Outcome outcome = Run([&](Engine& engine) { EnterSizing(engine, inputs); });
  restoring_ = false;
  outcome.showChosenItems = true;
  // The baseline is taken from the engine rather than from `state`, so the next step is compared
  // with what the engine holds. lastStepField_ is reset so the next keystroke starts a new step.
  current_inputs_ = InputsNow(engine_);
  lastStepField_ = 0;
  return outcome;
}

Outcome Session::Undo() {
  // With nothing to undo, an empty Outcome is returned and nothing is entered.
  if (undo_.empty()) return {};
  const InputsState before = std::move(undo_.back());
  undo_.pop_back();
  // The current state moves to redo before the older one is restored; Redo mirrors this with the
  // stacks swapped.
  redo_.push_back(current_inputs_);
  return Restore(before);
}

Outcome Session::Redo() {
  if (redo_.empty()) return {};
  const InputsState after = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(current_inputs_);
  return Restore(after);
}

template <typename F>
void Session::Contained(Outcome& outcome, F&& step) {
  // With contain_ off, exceptions reach the caller untouched.
  if (!contain_) {
    step();
    return;
  }
  try {
    step();
  } catch (const std::bad_alloc&) {
    if (!outcome.failure) outcome.failure = OutOfMemoryText();
  } catch (const std::exception& failure) {
    if (!outcome.failure) outcome.failure = UnexpectedFailureText(failure.what());
  } catch (...) {
    if (!outcome.failure) outcome.failure = UnexpectedFailureText(nullptr);
  }
}

Outcome Session::Do(const Action& action) {
  // Activate and Recompute carry field 0, so they never merge with a typing step in RecordStep.
  const CellId field = action.verb == Verb::Activate || action.verb == Verb::Recompute ? 0 : action.cell;
  // A text over the limit is refused before the engine sees it: nothing runs and no step is
  // recorded.
  if (action.verb == Verb::Set && TooLong(action.text)) {
    Outcome refused;
    refused.field = field;
    refused.refusal = TooLongText();
    return refused;
  }
  Outcome outcome = Run([&](Engine& engine) { Perform(engine, action, scratch_); }, field);
  outcome.showChosenItems = action.verb == Verb::Recompute || action.verb == Verb::Take ||
                            (action.verb == Verb::Leave && Info(action.cell).kind == CellKind::List);
  return outcome;
}

Outcome Session::Edit(CellId input, std::string_view text) {
  Action action;
  action.verb = Verb::Set;
  action.cell = input;
  action.text = text;
  return Do(action);
}

Outcome Session::Choose(CellId list, int index) {
  // Goes to the engine directly rather than through Perform, and leaves showChosenItems unset.
  return Run([&](Engine& engine) { engine.Choose(list, index); }, list);
}

Outcome Session::Leave(CellId input) {
  Action action;
  action.verb = Verb::Leave;
  action.cell = input;
  return Do(action);
}

Outcome Session::TakeNamedItem(CellId list) {
  Action action;
  action.verb = Verb::Take;
  action.cell = list;
  return Do(action);
}

Outcome Session::Activate() {
  Outcome outcome = Do(Action{});
  StartHistory();
  return outcome;
}

Outcome Session::Recompute() {
  Action action;
  action.verb = Verb::Recompute;
  return Do(action);
}

void Session::CellChanged(CellId cell, const std::string& text, Origin origin) {
  // changed_ records each cell once per action, so a cell that changes three times is listed once,
  // at its first change.
  if (current_ && !changed_[cell]) {
    changed_[cell] = true;
    current_->changed.push_back(cell);
  }
  // A change outside any action (a caller driving the engine itself): the
  // engine's sheet is shown until the next action.
  if (!current_ && showsFresh_) showsFresh_ = false;
  // Outside an action Show does not run, so the shown text is taken here.
  if (!current_ && follow_) shown_[cell] = text;
  if (observer_) observer_->CellChanged(cell, text, origin);
}

void Session::ShowMessage(const Message& message) {
  if (current_) {
    std::vector<OutcomeMessage>& messages = current_->messages;
    // A message equal in kind, text and details to one already gathered only raises its count: the
    // same warning three times gives one entry with count 3.
    const auto same = std::find_if(messages.begin(), messages.end(), [&](const OutcomeMessage& m) {
      return m.kind == message.kind && m.text == message.text && m.details == message.details;
    });
    if (same != messages.end())
      ++same->count;
    else
      messages.push_back({message.kind, std::string(message.text), std::string(message.details), 1});
  }
  if (observer_) observer_->ShowMessage(message);
}

void Session::ReturnFocus(CellId cell) {
  if (observer_) observer_->ReturnFocus(cell);
}

// ---------------------------------------------------------------- stale

void Session::FollowInputs(bool on) {
  follow_ = on;
  showsFresh_ = false;  // the engine's sheet until the next action
  // Every cell's shown text is resynced from the engine, so the next Show compares against what is
  // on screen.
  for (const CellInfo& info : kCells) shown_[info.id] = engine_.Text(info.id);
}

// The fresh entry is shown (or the engine's sheet, after a failure); the
// computed cells whose shown text changes with it join the action's changed
// cells, after the cascade's, in sheet order.
void Session::Show(Outcome& outcome, bool fresh) {
  showsFresh_ = fresh;
  const Sheet& shown = sheet();
  for (const CellInfo& info : kCells) {
    // Only computed cells are compared; the inputs' texts stay as typed.
    if (info.entry != Entry::Computed) continue;
    const std::string& text = shown.Text(info.id);
    if (text == shown_[info.id]) continue;
    shown_[info.id] = text;
    // Skips cells the cascade already listed, keeping each cell once.
    if (!changed_[info.id]) {
      changed_[info.id] = true;
      outcome.changed.push_back(info.id);
    }
  }
}

void Session::UpdateStale(Outcome& outcome, bool followed) {
  // Neither stale tracking nor following the inputs is on, so there is nothing to report.
  if (!trackStale_ && !follow_) return;
  // Just made its fresh entry, the sheet has nothing stale.
  static const std::vector<CellId> kNone;
  // kNone is static so that the reference outlives this statement.
  const std::vector<CellId>& now = followed ? kNone : fresh_.Compare(engine_.sheet());
  if (now == stale_) return;
  // The two flag arrays turn the lists into a difference: with stale {A, B} before and {B, C} now,
  // A is removed and C added.
  std::array<bool, kCellSlots> was{}, is{};
  for (const CellId cell : stale_) was[cell] = true;
  for (const CellId cell : now) is[cell] = true;
  for (const CellId cell : stale_)
    if (!is[cell]) outcome.staleRemoved.push_back(cell);
  for (const CellId cell : now)
    if (!was[cell]) outcome.staleAdded.push_back(cell);
  outcome.staleChanged = true;
  stale_ = now;
}

const std::vector<CellId>& Session::CompareStale() {
  // While the fresh entry is shown, the kept list stands without a new compare.
  if (showsFresh_) return stale_;
  stale_ = fresh_.Compare(engine_.sheet());
  return stale_;
}

std::vector<Implausible> Session::ImplausibleInputsNow() const { return ImplausibleInputs(InputsNow(engine_)); }

std::vector<CellId> Session::ImplausibleCells() const {
  std::vector<CellId> cells;
  for (const Implausible& bad : ImplausibleInputsNow()) cells.push_back(kInputs[bad.row].cell);
  return cells;
}

std::optional<std::size_t> Session::DistrictToOffer() const {
  const int city = engine_.Selected(cell::City), district = engine_.Selected(cell::District);
  // No city means no district to offer. A chosen district inside the city's province offers
  // nothing either; otherwise the city's district entry is offered.
  if (city < 0) return std::nullopt;
  if (district >= 0 && !OutsideProvince(static_cast<std::size_t>(city), static_cast<std::size_t>(district)))
    return std::nullopt;
  return DistrictEntryOf(static_cast<std::size_t>(city));
}

std::vector<int> Session::SurplusMonthsNow() const { return SurplusMonths(sheet()); }

std::string Session::StaleNotice() const {
  return stale_.empty() ? std::string() : text::StaleNotice(stale_.size());
}

std::string Session::StaleWords() { return std::string(text::kStaleWords); }

std::optional<StaleReportQuestion> Session::StaleReportQuestionNow() const {
  if (stale_.empty()) return std::nullopt;
  return StaleReportQuestion{text::StaleReportQuestion(stale_.size()), std::string(text::kRecompute),
                             std::string(text::kAsIs), std::string(text::kCancel)};
}

std::string Session::CopiedTable() const {
  std::string table = WriteTabText(gh::MakeReport(sheet()));
  if (!stale_.empty()) {
    table += '\n';
    table += text::kCopiedStaleLine;
    // Two stale cells give the line followed by " title1; title2", with no separator before the
    // first.
    for (std::size_t i = 0; i < stale_.size(); ++i) table += (i == 0 ? " " : "; ") + CellTitle(stale_[i]);
    table += '\n';
  }
  return table;
}

Report Session::ReportModel() const {
  Report report = gh::MakeReport(sheet());
  // The stale cells go with the report so that its pages can mark them.
  report.stale = stale_;
  return report;
}

// ---------------------------------------------------------------- economics

bool Session::SetEconomicInputs(const EconomicInputs& inputs) {
  // Equal inputs return false, which tells the caller nothing changed.
  if (inputs == economics_) return false;
  economics_ = inputs;
  return true;
}

bool Session::SetEconomicInput(std::size_t row, std::string text) {
  EconomicInputs inputs = economics_;
  inputs.texts[row] = std::move(text);
  return SetEconomicInputs(inputs);
}

// A sheet with stale cells is passed as such, so the economics can take that into account.
Economics Session::ComputedEconomics() const { return ComputeEconomics(sheet(), !stale_.empty(), economics_); }

EconomicsView Session::EconomicsNow() const {
  EconomicsView view;
  view.stale = !stale_.empty();
  const Economics economics = ComputedEconomics();
  const std::optional<Fuel> fuel = economics.values.fuel;
  // Units and placeholders of the rows before kQuoteInputsFrom depend on the fuel the inputs name;
  // each problem is shown at its own row.
  for (std::size_t row = 0; row < kQuoteInputsFrom; ++row) {
    view.units[row] = EconomicUnit(row, fuel);
    view.placeholders[row] = EconomicDefault(row, fuel);
  }
  for (const EconomicProblem& problem : economics.values.problems) view.problems[problem.row] = problem.message;
  for (std::size_t i = 0; i < kEconomicFigures.size(); ++i)
    view.figures[i] = {FigureText(kEconomicFigures[i], economics), FigureUnit(kEconomicFigures[i], economics)};
  return view;
}

std::optional<Quotation> Session::QuotationNow() const {
  // Without a fuel there is no quotation.
  if (!economics_.HasFuel()) return std::nullopt;
  return Quotation{economics_, ComputedEconomics(), installer(), QuotedOptions()};
}

Installer Session::installer() const { return installers_ ? installers_->Load() : Installer{}; }

void Session::SetInstaller(const Installer& installer) {
  if (installers_) installers_->Save(installer);
}

// ---------------------------------------------------------------- options

std::variant<std::size_t, std::string> Session::AddOption(SizingOption option) {
  // A full list gives the message text instead of an index.
  if (options_.size() >= kMaxOptions) return std::string(text::kOptionsFull);
  if (option.name.empty()) {
    // The letter of its place, or when another option has that name, the
    // first letter free.
    const auto taken = [&](std::size_t l) {
      return std::any_of(options_.begin(), options_.end(),
                         [&](const SizingOption& o) { return o.name == DefaultOptionName(l); });
    };
    std::size_t letter = options_.size();
    // The loop stops at kMaxOptions - 1, so the letter never passes the last one. With one option
    // named by letter 1, a new option's own letter 1 is taken, so the search from 0 gives letter
    // 0.
    if (taken(letter))
      for (letter = 0; letter + 1 < kMaxOptions && taken(letter);) ++letter;
    option.name = DefaultOptionName(letter);
  }
  options_.push_back(std::move(option));
  return options_.size() - 1;
}

std::variant<std::size_t, std::string> Session::AddCurrentAsOption() {
  return AddOption(OptionOfSheet(engine_.sheet(), economics_.texts[econ::Price], {}));
}

bool Session::RemoveOption(std::size_t index) {
  if (index >= options_.size()) return false;
  options_.erase(options_.begin() + static_cast<std::ptrdiff_t>(index));
  // Indices above the removed one shift down: with recommended 3, removing 1 makes it 2, and
  // removing 3 clears it.
  if (recommended_ == index)
    recommended_.reset();
  else if (recommended_ && *recommended_ > index)
    --*recommended_;
  // The sheets computed stand by index: let them be entered again.
  optionSheets_.Clear();
  return true;
}

bool Session::RenameOption(std::size_t index, std::string name) {
  if (index >= options_.size()) return false;
  options_[index].name = std::move(name);
  return true;
}

bool Session::ReplaceOption(std::size_t index, SizingOption option) {
  if (index >= options_.size()) return false;
  options_[index] = std::move(option);
  return true;
}

bool Session::RecommendOption(std::optional<std::size_t> index) {
  if (index && *index >= options_.size()) return false;
  recommended_ = index;
  return true;
}

Outcome Session::ApplyOption(std::size_t index) {
  // at() throws for an index past the end, before anything is entered.
  const SizingOption option = options_.at(index);
  // texts is declared in this scope and handed to OptionInputs, so it lives until Run has entered
  // the inputs.
  std::array<std::string, kInputCount> texts;
  const SizingInputs inputs = OptionInputs(engine_.sheet(), option, texts);
  Outcome outcome = Run([&](Engine& engine) { EnterSizing(engine, inputs); });
  outcome.showChosenItems = true;
  // The option's price goes into the economic inputs after its sizing is entered.
  SetEconomicInput(econ::Price, option.price);
  return outcome;
}

Comparison Session::ComparisonNow() const {
  std::vector<ComparedColumn> columns;
  // Column 0 is the current sizing with its stale flag. Option i is column i + 1, as QuotedOptions
  // reads it, priced with its own price and computed fresh, so never stale.
  columns.push_back(ColumnOf(engine_, !stale_.empty(), economics_, std::string(text::kCurrentSizing)));
  columns.front().current = true;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    EconomicInputs inputs = economics_;
    inputs.texts[econ::Price] = options_[i].price;
    columns.push_back(ColumnOf(optionSheets_.Computed(i, engine_.sheet(), options_[i]), false, inputs,
                               options_[i].name));
    columns.back().recommended = recommended_ == i;
  }
  return Compare(std::move(columns));
}

std::vector<QuotedOption> Session::QuotedOptions() const {
  const Comparison comparison = ComparisonNow();
  std::vector<QuotedOption> quoted;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const ComparedColumn& column = comparison.columns[i + 1];
    const Sheet& sheet = OptionSheet(i);
    quoted.push_back({column.name, column.recommended, sheet.Text(cell::CollectorType), sheet.Text(cell::DesignCount),
                      column.economics, gh::MakeReport(sheet)});
  }
  return quoted;
}

const Sheet& Session::OptionSheet(std::size_t index) const {
  return optionSheets_.Computed(index, engine_.sheet(), options_.at(index)).sheet();
}

// ---------------------------------------------------------------- files

std::variant<Outcome, FileProblem> Session::OpenBytes(std::string_view bytes, const std::string& path) {
  return Open(ParseSizingFile(bytes), path);
}

std::variant<Outcome, FileProblem> Session::OpenFile(const std::string& path) {
  return Open(LoadSizingFile(path), path);
}

std::variant<Outcome, FileProblem> Session::Open(std::variant<SizingFile, FileProblem> read,
                                                 const std::string& path) {
  // A read problem is passed on as it is; only a file that was read is opened.
  if (auto* problem = std::get_if<FileProblem>(&read)) return std::move(*problem);
  return Open(std::get<SizingFile>(read), path);
}

Outcome Session::Open(const SizingFile& file, const std::string& path) {
  Outcome outcome = Run([&](Engine& engine) { EnterSizing(engine, file); });
  outcome.showChosenItems = true;
  // Economics, options and recommendation are set before MarkSaved, so the saved baseline holds
  // them, and history restarts last.
  SetEconomicInputs(file.economics);
  options_ = file.options;
  recommended_ = file.recommended;
  MarkSaved(path);
  StartHistory();
  return outcome;
}

Outcome Session::New() {
  Outcome outcome = Run([&](Engine& engine) { EnterSizing(engine, SizingInputs{}); });
  outcome.showChosenItems = true;
  SetEconomicInputs({});
  options_.clear();  // a new sizing has no options
  recommended_.reset();
  MarkSaved({});
  StartHistory();
  return outcome;
}

std::string Session::DefaultFileName(const CivilDate& today) const {
  // The Turkish letters written plain, everything but letters and digits a
  // hyphen, never two in a row.
  static constexpr std::pair<std::string_view, char> kPlain[] = {
      {"ç", 'c'}, {"Ç", 'c'}, {"ğ", 'g'}, {"Ğ", 'g'}, {"ı", 'i'}, {"İ", 'i'},
      {"ö", 'o'}, {"Ö", 'o'}, {"ş", 's'}, {"Ş", 's'}, {"ü", 'u'}, {"Ü", 'u'}};
  std::string name;
  std::string_view rest = economics_.texts[econ::Customer];
  // A hyphen is dropped at the start or after another hyphen; past 60 characters nothing more is
  // added.
  const auto put = [&](char c) {
    if (c == '-' && (name.empty() || name.back() == '-')) return;
    if (name.size() < 60) name += c;
  };
  while (!rest.empty()) {
    const auto plain = std::find_if(std::begin(kPlain), std::end(kPlain),
                                    [&](const auto& p) { return rest.starts_with(p.first); });
    if (plain != std::end(kPlain)) {
      put(plain->second);
      rest.remove_prefix(plain->first.size());
      continue;
    }
    const char c = rest.front();
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      put(c);
    else if (c >= 'A' && c <= 'Z')
      put(static_cast<char>(c - 'A' + 'a'));
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)  // one hyphen for a whole other letter
      put('-');
    rest.remove_prefix(1);
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  // "Ayşe Öz" becomes "ayse-oz". A name with no letter or digit leaves nothing, and the fallback
  // name is used.
  if (name.empty()) name = "boyutlandirma";
  const std::string date = TurkishDate(today);  // dd.mm.yyyy
  // From the dd.mm.yyyy text, characters 6 to 9 are the year, 3 and 4 the month, 0 and 1 the day,
  // so the name ends in year-month-day.
  return name + '-' + date.substr(6, 4) + '-' + date.substr(3, 2) + '-' + date.substr(0, 2);
}

std::variant<std::string, FileProblem> Session::SaveBytes() const {
  // The sheet's inputs can fail to give a file; that problem is returned and nothing is formatted.
  auto inputs = SheetInputs(engine_.sheet());
  if (auto* problem = std::get_if<FileProblem>(&inputs)) return std::move(*problem);
  SizingFile& file = std::get<SizingFile>(inputs);
  file.economics = economics_;
  file.options = options_;
  file.recommended = recommended_;
  return FormatSizingFile(file);
}

std::optional<SaveFailure> Session::SaveFile(const std::string& path, Language language) {
  auto bytes = SaveBytes();
  if (const auto* problem = std::get_if<FileProblem>(&bytes))
    return SaveFailure{SaveFailure::Kind::NotKept, problem->Text(language)};
  // NotKept means the bytes could not be made, NotWritten that writing them failed. Only a
  // successful write moves the saved baseline.
  if (auto failure = WriteWholeFile(path, std::get<std::string>(bytes), language))
    return SaveFailure{SaveFailure::Kind::NotWritten, std::move(*failure)};
  MarkSaved(path);
  return std::nullopt;
}

void Session::MarkSaved(const std::string& path) {
  // Copies of everything IsModified compares, taken as they stand now.
  path_ = path;
  saved_ = InputsNow(engine_);
  savedEconomics_ = economics_;
  savedOptions_ = options_;
  savedRecommended_ = recommended_;
}

// Before the first file, the baseline is a sheet with no input, as the
// window starts; made once, when first asked for.
bool Session::IsModified() const {
  // Built once, on first call, from a freshly activated engine; the static's initialisation is
  // done once even across threads.
  static const InputsState kNoInput = [] {
    Engine empty;
    empty.Activate();
    return InputsNow(empty);
  }();
  return InputsNow(engine_) != (saved_ ? *saved_ : kNoInput) || economics_ != savedEconomics_ ||
         options_ != savedOptions_ || recommended_ != savedRecommended_;
}

bool Session::WouldOverwriteOpened(const std::string& output) const {
  // A session never saved or opened (empty path) overwrites nothing.
  return !path_.empty() && SameFile(output, path_);
}

// ---------------------------------------------------------------- lists

std::optional<std::size_t> ListTypeAhead::Search(CellId list, std::string_view keys, bool extends, int current) {
  if (extends)
    typed_ += keys;
  else
    typed_.assign(keys);
  // Extending searches from the current item, so it stays chosen while it still matches; a fresh
  // key starts after it. With current 2, a fresh search starts at 3, an extended one at 2, and
  // current -1 starts at 0.
  const int start = extends ? std::max(current, 0) : current + 1;
  return ItemBeginningWith(Info(list).items, typed_, static_cast<std::size_t>(std::max(start, 0)));
}

}  // namespace gh::session
