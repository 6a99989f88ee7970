// The page's entry to the program: one sizing session per page
// (session::Session), each person's action handed to it and its outcome
// given to JavaScript (the cells whose text changed, the chosen items, the
// messages as one box shows them, where the focus goes back, the stale
// figures), sizing files opened and saved as bytes, and the tables the page
// is built from (cells, labels, units, items, columns, the tab order). Thin
// on purpose: every rule and every word lives in the layers below; this
// file only translates.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <limits>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "session/json.hpp"
#include "session/names.hpp"
#include "session/plausibility.hpp"
#include "session/report_document.hpp"
#include "session/session.hpp"
#include "session/sizing_file.hpp"
#include "session/surplus.hpp"
#include "session/tab_order.hpp"
#include "session/texts.hpp"
#include "sheet/cells.hpp"
#include "sheet/report.hpp"
#include "sheet/sheet.hpp"

namespace gh::web {

namespace {

using emscripten::val;

val Controls(std::span<const CellId> cells) {
  val out = val::array();
  for (CellId c : cells) out.call<void>("push", std::string(Info(c).control));
  return out;
}

// The length of valid UTF-8 text in UTF-16 code units, as JavaScript
// counts it: one for each code point, two beyond U+FFFF (a four-byte
// sequence).
std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// Texts as one string, each as its length in UTF-16 code units, ':' and
// the text, which may hold any character: one string crosses to JavaScript
// at the cost of one conversion, an array of them at one each (unpack in
// text.js reads it).
std::string Packed(std::span<const std::string> texts) {
  std::string out;
  for (const std::string& t : texts) {
    out += std::to_string(Utf16Length(t));
    out += ':';
    out += t;
  }
  return out;
}

// The control a name stands for, or 0 (no cell) for a name that is none.
CellId CellOf(const std::string& control) { return CellByControl(control).value_or(0); }

// Hears where the sheet puts the focus back (the temperature check); the
// session's outcome says everything else.
class FocusObserver final : public SheetHost {
 public:
  void ReturnFocus(CellId cell) override { focus_ = cell; }
  CellId Take() { return std::exchange(focus_, 0); }

 private:
  CellId focus_ = 0;
};

// The installer's details for the session; the page keeps them in the
// browser's local storage and hands them over as they change.
class KeptInstaller final : public session::InstallerStore {
 public:
  session::Installer Load() const override { return kept_; }
  void Save(const session::Installer& installer) override { kept_ = installer; }

 private:
  session::Installer kept_;
};

// Today in the browser's time zone, as the quote's dates count from it.
session::CivilDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

val Rows(const std::vector<session::DetailRow>& rows) {
  val out = val::array();
  for (const auto& r : rows) {
    val row = val::object();
    row.set("caption", r.caption);
    row.set("value", r.value);
    out.call<void>("push", row);
  }
  return out;
}

val Block(const session::QuoteBlock& block) {
  val out = val::object();
  out.set("heading", std::string(block.heading));
  val rows = val::array();
  for (const auto& r : block.rows) {
    val row = val::object();
    row.set("caption", r.caption);
    row.set("marked", r.marked);
    val cells = val::array();
    for (const auto& c : r.cells) cells.call<void>("push", c.unit.empty() ? c.value : c.value + " " + c.unit);
    row.set("cells", cells);
    rows.call<void>("push", row);
  }
  out.set("rows", rows);
  val problems = val::array();
  for (const auto& p : block.problems) problems.call<void>("push", p);
  out.set("problems", problems);
  return out;
}

}  // namespace

class Page {
 public:
  Page() {
    session_.SetInstallerStore(&installer_);
    session_.SetObserver(&focus_);
    session_.TrackStale(true);
    // Every figure the page shows follows the inputs (the window's way).
    session_.FollowInputs(true);
  }

  // Off, the page keeps the cascade's own figures and marks the stale ones
  // (for tests that compare it with the tool's scripts).
  void FollowInputs(bool on) { session_.FollowInputs(on); }

  // The window becomes active (once, as the program starts).
  val Activate() { return Shown(session_.Activate()); }
  val Choose(const std::string& control, int index) { return Shown(session_.Choose(CellOf(control), index)); }
  // One change of an input box's text (a keystroke, an erase, a paste). A
  // text the session refuses (too long) leaves the cell as it was: the
  // outcome then holds its text as `kept`, for the box to show again.
  val Edit(const std::string& control, const std::string& text) {
    const CellId cell = CellOf(control);
    const session::Outcome outcome = session_.Edit(cell, text);
    val out = Shown(outcome);
    if (outcome.refusal) out.set("kept", session_.Text(cell));
    return out;
  }
  // The focus leaves the box for another control of the page.
  val Leave(const std::string& control) { return Shown(session_.Leave(CellOf(control))); }
  // Return in a list box: the item its text names is taken.
  val TakeNamed(const std::string& control) { return Shown(session_.TakeNamedItem(CellOf(control))); }
  val Recompute() { return Shown(session_.Recompute()); }

  // Every cell's text, by control.
  val Texts() const {
    val out = val::object();
    for (const CellInfo& c : kCells) out.set(std::string(c.control), session_.Text(c.id));
    return out;
  }

  // The file's bytes for the inputs on the page, or {problem}.
  val Save() const {
    val out = val::object();
    auto bytes = session_.SaveBytes();
    if (auto* problem = std::get_if<session::FileProblem>(&bytes)) {
      out.set("problem", session::text::NotKept(problem->message));
    } else {
      out.set("bytes", std::get<std::string>(bytes));
    }
    return out;
  }

  // The page's file was downloaded ("Kaydet"): it counts as saved, as the
  // window's save does.
  void MarkSaved() { session_.MarkSaved({}); }
  // True when the inputs differ from those last opened, linked or saved
  // (then leaving the page asks first, as closing the window does).
  bool IsModified() const { return session_.IsModified(); }

  // Opens a file's bytes (a Uint8Array, taken as they are: a file that is
  // no UTF-8 is refused, not mended): the sizing entered afresh, or
  // {problem} and nothing changed. `shown` names the file for the person.
  val Open(const val& array, const std::string& shown) {
    // Copied in one go into memory of the module's (not byte by byte).
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    auto opened = session_.OpenBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (auto* problem = std::get_if<session::FileProblem>(&opened)) {
      val out = val::object();
      out.set("problem", session::text::OpenFailed(shown, problem->message));
      return out;
    }
    val out = Shown(std::get<session::Outcome>(opened));
    out.set("economics", EconomicTexts());
    return out;
  }

  // The type-ahead of an open list: the item from `start` on whose name
  // begins with what was typed, or -1.
  int ItemBeginningWith(const std::string& control, const std::string& typed, int start) const {
    const CellInfo* info = FindCell(CellOf(control));
    if (!info || info->items.empty()) return -1;
    const auto at = session::ItemBeginningWith(info->items, typed, static_cast<std::size_t>(start));
    return at ? static_cast<int>(*at) : -1;
  }

  // The monthly chart from the report document: `values`, the three series
  // month by month (required, system, coverage; NaN where a text is no
  // number), the two axes with their tick texts (packed), and the chart in
  // words. It follows every keystroke: a few values cross, not an array of
  // a hundred.
  val Chart() const {
    const session::MonthlyFigures figures = session::MonthlyFiguresOf(session_.sheet());
    const session::ChartScales scales = session::ChartScalesOf(figures);
    val out = val::object();
    std::array<double, 3 * kMonths> values{};
    std::size_t at = 0;
    for (const auto* series : {&figures.required, &figures.system, &figures.coverage})
      for (const auto& v : series->values) values[at++] = v ? *v : std::numeric_limits<double>::quiet_NaN();
    // A copy: the view is of this function's memory.
    out.set("values", val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice"));
    const auto axis = [](const session::ChartAxis& a, const std::vector<std::string>& ticks) {
      val v = val::object();
      v.set("low", a.low);
      v.set("high", a.high());
      v.set("steps", a.steps);
      v.set("ticks", Packed(ticks));
      return v;
    };
    out.set("energy", axis(scales.energy, scales.energyTicks));
    out.set("coverageAxis", axis(scales.coverage, scales.coverageTicks));
    out.set("any", scales.anyEnergy || scales.anyCoverage);
    out.set("description", session::ChartDescription(figures));
    return out;
  }

  // The question before a report of inputs that make no sense, or null:
  // print as it is, or not at all (İptal, the default), as the window asks.
  val ImplausibleQuestion() const {
    const std::vector<session::Implausible> inputs = session_.ImplausibleInputsNow();
    if (inputs.empty()) return val::null();
    val out = val::object();
    out.set("text", session::ImplausibleQuestion(inputs));
    val answers = val::array();
    answers.call<void>("push", std::string(session::text::kAsIs));
    answers.call<void>("push", std::string(session::text::kCancel));
    out.set("answers", answers);
    return out;
  }

  // The question before a report of a sheet with stale figures, or null.
  val ReportQuestion() const {
    const auto question = session_.StaleReportQuestionNow();
    if (!question) return val::null();
    val out = val::object();
    out.set("text", question->text);
    val answers = val::array();
    for (const std::string* a : {&question->recompute, &question->asIs, &question->cancel})
      answers.call<void>("push", *a);
    out.set("answers", answers);
    return out;
  }

  // The installer's details by their keys (kInstallerFields); a page has
  // no logo file.
  void SetInstaller(const val& fields) {
    session::Installer installer;
    for (const session::InstallerField& field : session::kInstallerFields) {
      const val value = fields[std::string(field.key)];
      if (field.part != &session::Installer::logo && value.isString()) installer.*field.part = value.as<std::string>();
    }
    session_.SetInstaller(installer);
  }

  // The printed report from the report document: the sheet page's two
  // blocks, the monthly table, the footer line; with a fuel the quote.
  val Report() const {
    const gh::Report report = session_.ReportModel();
    std::array<bool, kCellSlots> stale{};
    for (CellId c : report.stale) stale[c] = true;
    val out = val::object();
    const auto figures = [&](const char* heading, const std::vector<const ReportFigure*>& list) {
      val block = val::object();
      block.set("heading", std::string(heading));
      val rows = val::array();
      for (const ReportFigure* f : list) {
        val row = val::object();
        row.set("caption", f->title);
        row.set("value", f->text);
        row.set("stale", stale[f->cell]);
        rows.call<void>("push", row);
      }
      block.set("rows", rows);
      return block;
    };
    const session::FigureBlocks blocks = session::SplitFigures(report);
    out.set("inputs", figures(session::kInputsHeading, blocks.inputs));
    out.set("installation", figures(session::kInstallationHeading, blocks.installation));
    val columns = val::array();
    for (const ReportColumn& c : report.columns) {
      val column = val::object();
      column.set("title", c.title);
      val texts = val::array(), marks = val::array();
      for (int m = 1; m <= kMonths; ++m) {
        texts.call<void>("push", c.texts[m - 1]);
        marks.call<void>("push", stale[c.column[m]]);
      }
      column.set("texts", texts);
      column.set("stale", marks);
      column.set("total", c.total ? val(*c.total) : val::null());
      columns.call<void>("push", column);
    }
    out.set("columns", columns);
    out.set("footer", session::text::ReportFooter(GH_VERSION, report.stale.size()));
    const auto quote = session_.QuotationNow();
    // The pages' letterhead: the installer's with a quote naming one, else
    // the maker's.
    const session::Letterhead letterhead =
        session::LetterheadOf(session::BuiltInMaker(), quote ? &*quote : nullptr);
    val head = val::object();
    head.set("name", letterhead.name);
    val lines = val::array();
    for (const std::string& line : letterhead.lines) lines.call<void>("push", line);
    head.set("lines", lines);
    out.set("letterhead", head);
    if (quote) {
      val q = val::object();
      q.set("title", std::string(session::kQuoteTitle));
      q.set("customerHeading", std::string(session::kCustomerHeading));
      q.set("customer", Rows(session::CustomerDetails(*quote, Today())));
      val quoteBlocks = val::array();
      for (const auto& b : {session::PriceBlock(quote->economics), session::FiguresBlock(quote->economics),
                            session::InputsUsedBlock(*quote)})
        quoteBlocks.call<void>("push", Block(b));
      q.set("blocks", quoteBlocks);
      val signatures = val::array();
      for (const auto& [heading, name] : {std::pair{session::kInstallerSignature, &quote->installer.name},
                                          std::pair{session::kCustomerSignature,
                                                    &quote->inputs.texts[session::econ::Customer]}}) {
        val signature = val::object();
        signature.set("heading", std::string(heading));
        signature.set("name", *name);
        signatures.call<void>("push", signature);
      }
      q.set("signatures", signatures);
      q.set("assumptionsHeading", std::string(session::kAssumptionsHeading));
      val assumptions = val::array();
      for (const auto& a : session::QuoteAssumptions()) assumptions.call<void>("push", a);
      q.set("assumptions", assumptions);
      q.set("footer", session::text::QuoteFooter(GH_VERSION, !report.stale.empty()));
      out.set("quote", q);
    }
    return out;
  }

  // The economic and quote inputs, by file key.
  void SetEconomic(const std::string& key, const std::string& text) {
    for (std::size_t row = 0; row < session::kEconomicInputCount; ++row) {
      if (session::kEconomicInputs[row].fileKey == key) session_.SetEconomicInput(row, text);
    }
  }
  // The options side by side (Session::ComparisonNow): {columns: [{name,
  // current, recommended}], rows, notes, full (no option can be added)}.
  // The rows are packed: each row's caption, unit, the columns holding its
  // best figure ("1" or "0" a column) and its texts.
  val Options() const {
    const session::Comparison comparison = session_.ComparisonNow();
    val out = val::object();
    val columns = val::array();
    for (const session::ComparedColumn& c : comparison.columns) {
      val column = val::object();
      column.set("name", c.name);
      column.set("current", c.current);
      column.set("recommended", c.recommended);
      columns.call<void>("push", column);
    }
    out.set("columns", columns);
    std::vector<std::string> rows;
    for (const session::ComparisonRow& r : comparison.rows) {
      rows.push_back(r.caption);
      rows.push_back(r.unit);
      std::string best;
      for (std::size_t c = 0; c < r.texts.size(); ++c) best += r.best[c] ? '1' : '0';
      rows.push_back(best);
      rows.insert(rows.end(), r.texts.begin(), r.texts.end());
    }
    out.set("rows", Packed(rows));
    val notes = val::array();
    for (const std::string& note : comparison.notes) notes.call<void>("push", note);
    out.set("notes", notes);
    out.set("full", session_.options().size() >= session::kMaxOptions);
    return out;
  }
  // Adds the current sizing as an option: "" or why not.
  std::string AddCurrentOption() {
    const auto added = session_.AddCurrentAsOption();
    const auto* refusal = std::get_if<std::string>(&added);
    return refusal ? *refusal : std::string();
  }
  // "Bu seçeneği uygula": an outcome as every action's, with the economic texts.
  val ApplyOption(int option) {
    if (option < 0 || static_cast<std::size_t>(option) >= session_.options().size()) return val::null();
    val out = Shown(session_.ApplyOption(static_cast<std::size_t>(option)));
    out.set("economics", EconomicTexts());
    return out;
  }
  bool RemoveOption(int option) { return option >= 0 && session_.RemoveOption(static_cast<std::size_t>(option)); }
  bool RenameOption(int option, const std::string& name) {
    return option >= 0 && !name.empty() && session_.RenameOption(static_cast<std::size_t>(option), name);
  }
  // The recommended option, or none for -1.
  bool RecommendOption(int option) {
    return session_.RecommendOption(option < 0 ? std::nullopt
                                               : std::optional<std::size_t>(static_cast<std::size_t>(option)));
  }

  val EconomicTexts() const {
    val out = val::object();
    for (std::size_t row = 0; row < session::kEconomicInputCount; ++row)
      out.set(std::string(session::kEconomicInputs[row].fileKey), session_.economicInputs().texts[row]);
    return out;
  }
  // The figures, packed: each figure's text and unit in the order of
  // tables.economicFigures; and the problems of the inputs: [{key, message}].
  val Economics() const {
    const auto economics = session_.ComputedEconomics();
    val out = val::object();
    std::vector<std::string> figures;
    for (const auto& figure : session::kEconomicFigures) {
      figures.push_back(session::FigureText(figure, economics));
      figures.push_back(session::FigureUnit(figure, economics));
    }
    out.set("figures", Packed(figures));
    val problems = val::array();
    for (const auto& p : economics.values.problems) {
      val m = val::object();
      m.set("key", std::string(session::kEconomicInputs[p.row].fileKey));
      m.set("message", p.message);
      problems.call<void>("push", m);
    }
    out.set("problems", problems);
    out.set("quote", session_.economicInputs().HasFuel());
    out.set("staleNotice", session_.staleCells().empty() ? std::string() : std::string(session::text::kEconomicsStaleNotice));
    // The fuel the text names ("DOĞALGAZ" in a file is dogalgaz), for the
    // list to show.
    out.set("fuel", economics.values.fuel ? std::string(session::FuelInfoOf(*economics.values.fuel).key) : std::string());
    return out;
  }

 private:
  // An outcome for JavaScript.
  val Shown(const session::Outcome& outcome) {
    val out = val::object();
    // One string, not an object of a hundred: each string handed to
    // JavaScript costs a conversion of its own. Each cell as CONTROL, a
    // blank, the text's length in UTF-16 code units, ':' and the text,
    // which may hold any character.
    std::string changed;
    for (CellId c : outcome.changed) {
      const std::string& text = session_.Text(c);
      changed += Info(c).control;
      changed += ' ';
      changed += std::to_string(Utf16Length(text));
      changed += ':';
      changed += text;
    }
    out.set("changed", changed);
    val selected = val::object();
    for (CellId list : kListCells) selected.set(std::string(Info(list).control), session_.Selected(list));
    out.set("selected", selected);
    // The box's lines as the window words them; a refusal or an
    // unexpected failure is one line of its own.
    val messages = val::array();
    const auto line = [&](std::string text, std::string_view details, bool error) {
      val m = val::object();
      m.set("text", std::move(text));
      m.set("details", std::string(details));
      m.set("error", error);
      messages.call<void>("push", m);
    };
    for (const session::OutcomeMessage& m : outcome.messages)
      line(session::text::MessageLine(m.text, m.count), m.details, IsErrorMessage(m.kind));
    if (outcome.refusal) line(*outcome.refusal, "", true);
    if (outcome.failure) line(*outcome.failure, "", true);
    out.set("messages", messages);
    out.set("field", outcome.field ? session::text::EditedField(CellTitle(outcome.field)) : std::string());
    const CellId focus = focus_.Take();
    out.set("focus", focus ? val(std::string(Info(focus).control)) : val::null());
    out.set("stale", Controls(session_.staleCells()));
    out.set("staleNotice", session_.StaleNotice());
    // Inputs that make no sense, with why (red ground and tooltip as in the
    // window), the months of surplus heat, the district to offer first.
    val implausible = val::array();
    for (const session::Implausible& bad : session_.ImplausibleInputsNow()) {
      val m = val::object();
      m.set("control", std::string(Info(session::kInputs[bad.row].cell).control));
      m.set("message", bad.message);
      implausible.call<void>("push", m);
    }
    out.set("implausible", implausible);
    out.set("surplusNotice", session::SurplusNotice(session_.SurplusMonthsNow()));
    const auto offer = session_.DistrictToOffer();
    out.set("districtOffer", offer ? static_cast<int>(*offer) : -1);
    return out;
  }

  FocusObserver focus_;
  KeptInstaller installer_;
  session::Session session_;
};

namespace {

// The tables the page is built from, as JSON text that the page parses
// once: one string crosses to JavaScript instead of some five thousand
// values, each of which would cost a conversion of its own.
class Json {
 public:
  Json& Open(char bracket) {
    Comma();
    out_ += bracket;
    first_ = true;
    return *this;
  }
  Json& Close(char bracket) {
    out_ += bracket;
    first_ = false;
    return *this;
  }
  Json& Key(std::string_view key) {
    Text(key);
    out_ += ':';
    first_ = true;
    return *this;
  }
  Json& Text(std::string_view text) {
    Comma();
    session::AppendJsonString(out_, text);
    return *this;
  }
  Json& Flag(bool on) {
    Comma();
    out_ += on ? "true" : "false";
    return *this;
  }
  Json& Number(int n) {
    Comma();
    out_ += std::to_string(n);
    return *this;
  }
  Json& Texts(std::span<const std::string_view> texts) {
    Open('[');
    for (std::string_view t : texts) Text(t);
    return Close(']');
  }
  std::string Take() { return std::move(out_); }

 private:
  void Comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string out_;
  bool first_ = true;
};

void CellTable(Json& json) {
  json.Open('[');
  for (const CellInfo& c : kCells) {
    json.Open('{');
    json.Key("control").Text(c.control).Key("name").Text(c.name).Key("month").Number(c.month);
    json.Key("label").Text(c.label).Key("title").Text(CellTitle(c.id));
    json.Key("list").Flag(c.kind == CellKind::List).Key("input").Flag(c.entry == Entry::Input);
    json.Key("start").Text(c.startText).Key("items").Texts(c.items);
    json.Close('}');
  }
  json.Close(']');
}

void ColumnTable(Json& json) {
  json.Open('[');
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const ColumnInfo& c = kColumns[i];
    json.Open('{');
    json.Key("name").Text(c.name).Key("heading").Texts(c.heading).Key("title").Text(ColumnHeading(i));
    json.Key("cells").Open('[');
    for (int m = 1; m <= kMonths; ++m) json.Text(Info(c.column[m]).control);
    json.Close(']');
    json.Key("input").Flag(c.entry == Entry::Input);
    json.Close('}');
  }
  json.Close(']');
}

void FigureTable(Json& json) {
  static constexpr std::array<std::string_view, 4> kBlocks{"choices", "collector", "district", "footer"};
  json.Open('[');
  for (const Figure& f : kFigures) {
    json.Open('{');
    json.Key("control").Text(Info(f.cell).control).Key("block").Text(kBlocks[static_cast<std::size_t>(f.block)]);
    json.Close('}');
  }
  json.Close(']');
}

std::string Tables() {
  Json json;
  json.Open('{');
  CellTable(json.Key("cells"));
  ColumnTable(json.Key("columns"));
  FigureTable(json.Key("figures"));
  json.Key("tabOrder").Open('[');
  for (CellId c : session::kTabOrder) json.Text(Info(c).control);
  json.Close(']');
  json.Key("staleWords").Text(session::text::kStaleWords);
  json.Key("installerFields").Open('[');  // the installer's details a page keeps (a logo is a file: none)
  for (const session::InstallerField& field : session::kInstallerFields) {
    if (field.part == &session::Installer::logo) continue;
    json.Open('[').Text(field.key).Text(field.caption).Close(']');
  }
  json.Close(']');
  json.Key("chart").Open('{');
  json.Key("title").Text(session::kChartTitle).Key("required").Text(session::kRequiredLegend);
  json.Key("system").Text(session::kSystemLegend).Key("coverage").Text(session::kCoverageLegend);
  json.Key("unit").Text(session::kEnergyUnit).Key("none").Text(session::kNoFigures);
  json.Key("months").Open('[');
  for (const char* m : session::kMonthAbbreviations) json.Text(m);
  json.Close(']').Close('}');
  json.Key("months").Texts(kMonthNames);
  json.Key("monthsHeading").Text(kMonthsHeading).Key("collectorHeading").Text(kCollectorHeading);
  json.Key("economicInputs").Open('[');
  for (const auto& e : session::kEconomicInputs) {
    json.Open('{').Key("key").Text(e.fileKey).Key("caption").Text(e.caption);
    json.Key("kind").Number(static_cast<int>(e.kind));
    json.Key("placeholder").Text(e.defaultText);  // what an empty box stands for
    json.Close('}');
  }
  json.Close(']');
  json.Key("economicFigures").Open('[');  // the figures Page.economics gives, in its order
  for (const auto& figure : session::kEconomicFigures)
    json.Open('{').Key("key").Text(figure.jsonKey).Key("caption").Text(figure.caption).Close('}');
  json.Close(']');
  json.Key("fuels").Open('[');
  for (const auto& f : session::kFuels)
    json.Open('{').Key("key").Text(f.key).Key("name").Text(f.name).Key("unit").Text(f.unit).Close('}');
  json.Close(']');
  json.Key("economicUnits").Open('{');
  for (std::size_t row = 0; row < session::kEconomicInputCount; ++row) {
    json.Key(session::kEconomicInputs[row].fileKey).Open('{');
    json.Key("").Text(session::EconomicUnit(row, std::nullopt));
    for (const auto& f : session::kFuels) json.Key(f.key).Text(session::EconomicUnit(row, f.fuel));
    json.Close('}');
  }
  json.Close('}');
  json.Close('}');
  return json.Take();
}

}  // namespace

EMSCRIPTEN_BINDINGS(gunes_hesap) {
  emscripten::function("tables", &Tables);
  emscripten::class_<Page>("Page")
      .constructor<>()
      .function("activate", &Page::Activate)
      .function("choose", &Page::Choose)
      .function("edit", &Page::Edit)
      .function("leave", &Page::Leave)
      .function("takeNamed", &Page::TakeNamed)
      .function("recompute", &Page::Recompute)
      .function("followInputs", &Page::FollowInputs)
      .function("texts", &Page::Texts)
      .function("save", &Page::Save)
      .function("markSaved", &Page::MarkSaved)
      .function("isModified", &Page::IsModified)
      .function("open", &Page::Open)
      .function("itemBeginningWith", &Page::ItemBeginningWith)
      .function("setEconomic", &Page::SetEconomic)
      .function("economicTexts", &Page::EconomicTexts)
      .function("economics", &Page::Economics)
      .function("chart", &Page::Chart)
      .function("setInstaller", &Page::SetInstaller)
      .function("report", &Page::Report)
      .function("reportQuestion", &Page::ReportQuestion)
      .function("implausibleQuestion", &Page::ImplausibleQuestion)
      .function("options", &Page::Options)
      .function("addCurrentOption", &Page::AddCurrentOption)
      .function("applyOption", &Page::ApplyOption)
      .function("removeOption", &Page::RemoveOption)
      .function("renameOption", &Page::RenameOption)
      .function("recommendOption", &Page::RecommendOption);
}

}  // namespace gh::web
