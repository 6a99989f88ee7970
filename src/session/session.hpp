// One sizing being worked on, as every front end shows it: the engine and
// its sheet, the fresh entry and the stale cells, the economic and quote
// inputs, the installer's details, the file the sizing came from and what
// that file holds (the unsaved baseline).
//
// A front end only hands the person's actions to the session and draws
// what comes back. Each action (a keystroke, a pick, leaving a box, Return
// in a list, "Yeniden hesapla", an opened file) runs through Do() and
// returns an Outcome: the cells whose text changed, the messages of the
// action batched as one box shows them (each distinct one once, with how
// often, and the field edited), the stale cells that came and went, whether
// the lists are to show their chosen items, a refusal, an unexpected
// failure. Actions may nest (a front end that runs a modal loop inside one):
// an inner action's changes and messages go to the outermost, whose outcome
// carries them all.
//
// Everything the engine says is also handed, as it happens, to an
// observer the front end may give (SetObserver): the window repaints a cell
// changed outside any action at once, the tool prints or records every
// write and message of its trace.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine.hpp"
#include "session/action.hpp"
#include "session/comparison.hpp"
#include "session/economics.hpp"
#include "session/fresh_entry.hpp"
#include "session/inputs.hpp"
#include "session/plausibility.hpp"
#include "session/sizing_file.hpp"
#include "sheet/report.hpp"

namespace gh::session {

// One distinct message of an action, with how often it came.
struct OutcomeMessage {
  MessageKind kind = MessageKind::Conversion;
  std::string text;
  std::string details;
  int count = 1;
  bool operator==(const OutcomeMessage&) const = default;
};

// What one action did, for the front end to draw.
struct Outcome {
  // The cells whose text changed, each once, in the order of their first
  // change; their texts are the sheet's as it now stands.
  std::vector<CellId> changed;
  // The action's messages in order of first appearance, and the input cell
  // the action was about (0 for none: an opened file, a recompute).
  std::vector<OutcomeMessage> messages;
  CellId field = 0;
  // The stale cells (staleCells()) that came and went with this action
  // (none while the session follows the inputs: FollowInputs).
  std::vector<CellId> staleAdded;
  std::vector<CellId> staleRemoved;
  bool staleChanged = false;
  // The lists are to show their chosen items (a pick the person did not
  // make: an opened file, a recompute, an item taken by its name).
  bool showChosenItems = false;
  // The action was refused before the engine ran (a text too long).
  std::optional<std::string> refusal;
  // An unexpected failure (memory ran out, an internal fault) ended the
  // action; the sheet keeps the texts written so far.
  std::optional<std::string> failure;
};

// The installer's details, one row a field: its member, the key it is kept
// under, its caption in the "Ekonomi" window and on the quote.
struct InstallerField {
  std::string Installer::*part;
  const char* key;
  const char* caption;       // "Adı", under the heading "Tesisatçı"
  const char* quoteCaption;  // "Firma", under "TESİSATÇI"
};
inline constexpr std::array<InstallerField, 7> kInstallerFields{{
    {&Installer::name, "name", "Adı", "Firma"},
    {&Installer::address, "address", "Adresi", "Adres"},
    {&Installer::phone, "phone", "Telefonu", "Telefon"},
    {&Installer::email, "email", "E-postası", "E-posta"},
    {&Installer::taxOffice, "tax-office", "Vergi dairesi", "Vergi dairesi"},
    {&Installer::taxNumber, "tax-number", "Vergi numarası", "Vergi no"},
    {&Installer::logo, "logo", "Logo dosyası", "Logo"},
}};

// Where the installer's details are kept: the user's settings on the
// desktop, the browser's local storage in a page.
class InstallerStore {
 public:
  virtual ~InstallerStore() = default;
  virtual Installer Load() const = 0;
  virtual void Save(const Installer& installer) = 0;
};

// The question before a report (print, PDF, copy) of a sheet with stale
// figures, and its three answers: recompute first (the default), report as
// it is (the figures marked), cancel.
struct StaleReportQuestion {
  std::string text;
  std::string recompute;
  std::string asIs;
  std::string cancel;
};

// What the "Ekonomi" window shows for the sheet and inputs as they stand:
// per economic input row its unit and its problem ("" for none), the
// placeholder of the heater efficiency (the fuel's default, "" without a
// fuel), and per figure (kEconomicFigures) its text and unit; none of the
// figures when the sheet is stale.
struct EconomicsView {
  bool stale = false;
  std::array<std::string, kEconomicInputCount> units;
  std::array<std::string, kEconomicInputCount> problems;
  std::array<std::string, kEconomicInputCount> placeholders;  // what an empty box stands for (EconomicDefault)
  struct Figure {
    std::string text;
    std::string unit;
  };
  std::array<Figure, kEconomicFigures.size()> figures;
};

// Why saving failed: the inputs cannot be kept (a list's text that is no
// item), or the file could not be written.
struct SaveFailure {
  enum class Kind { NotKept, NotWritten } kind;
  std::string reason;  // the file problem's text, or why the write failed
};

class Session final : private SheetHost {
 public:
  Session();
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sees every cell change, message and focus return as the engine reports
  // it (nullptr for none).
  void SetObserver(SheetHost* observer) { observer_ = observer; }
  // The installer's details are kept here (nullptr: kept nowhere, empty).
  void SetInstallerStore(InstallerStore* store) { installers_ = store; }
  // After every outermost action the stale cells are brought up to date
  // (the window, from its first activation); off, they are computed only
  // when asked for (CompareStale), as the tool does once at its end.
  void TrackStale(bool on) { trackStale_ = on; }
  // Figures follow the inputs: after every outermost action the sheet the
  // session shows (sheet(), Text(), reports, the copied table, economics,
  // the quote) is the fresh entry of the inputs now on the sheet, whatever
  // the cascade left stale. The cascade itself runs on the engine exactly as
  // always, on the engine's own figures and with its messages (the outcome's);
  // the fresh entry is silent. The outcome's `changed` lists the cells whose
  // shown text changed, those the fresh entry changed too, and staleCells()
  // stays empty; but after an unexpected failure the engine's sheet is
  // shown as it stands, its stale figures marked. On in the window and the
  // page, from their first activation; off (the default), the session shows
  // the engine's sheet, as the tool's traces and scripts do. Following
  // implies tracking.
  void FollowInputs(bool on);
  bool followsInputs() const { return follow_; }
  // An unexpected failure inside an action ends it and is told in its
  // outcome (the default, for a window that goes on); off, it is thrown on
  // to the caller (the tool, which ends).
  void ContainFailures(bool on) { contain_ = on; }

  // The engine and its sheet: the cascade's own figures.
  const Engine& engine() const { return engine_; }
  Engine& engine() { return engine_; }
  // The sheet the session shows: the engine's, or while it follows the
  // inputs, their fresh entry.
  const Sheet& sheet() const { return showsFresh_ ? fresh_.sheet() : engine_.sheet(); }
  const std::string& Text(CellId cell) const { return sheet().Text(cell); }
  int Selected(CellId list) const { return engine_.Selected(list); }

  // ------------------------------------------------------------ actions
  // Performs one user action (session::Perform; Verb::Take is Return in a
  // list). A Set or Edit text longer than kMaxCellText code points is
  // refused without calling the engine.
  Outcome Do(const Action& action);
  // The action the window's boxes make: one change of an input's text.
  Outcome Edit(CellId input, std::string_view text);
  Outcome Choose(CellId list, int index);
  Outcome Leave(CellId input);       // the focus leaves the box
  Outcome TakeNamedItem(CellId list);  // Return in a list's text
  Outcome Activate();
  Outcome Recompute();               // "Yeniden hesapla": the fresh entry
  // Any call on the engine run as an action (messages batched, failures
  // contained, stale marks after it); `field` is the input it is about.
  Outcome Run(const std::function<void(Engine&)>& call, CellId field = 0);
  // True while an action runs.
  bool InAction() const { return depth_ > 0; }

  // A text refused before it reaches the engine: longer than kMaxCellText.
  static std::string TooLongText();
  // The text of an unexpected failure (what() of the fault, or nothing).
  static std::string UnexpectedFailureText(const char* what);
  static std::string OutOfMemoryText();

  // ------------------------------------------------------------ undo
  // Every outermost action that changes the sheet's inputs is a step that
  // can be undone; keystrokes in one box in a row are one step. Undo enters
  // the inputs as they stood before the step afresh (as opening a file
  // does), Redo those after it; a new step clears what could be redone.
  // Opening a file and New start the history anew. The economic inputs are
  // not part of it.
  // Off by default (the tool keeps no history); the window turns it on.
  void TrackHistory(bool on) { trackHistory_ = on; }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  Outcome Undo();
  Outcome Redo();

  // ------------------------------------------------------------ stale
  // The computed cells that differ from the fresh entry of the inputs now
  // on the sheet, as of the last outermost action (TrackStale).
  const std::vector<CellId>& staleCells() const { return stale_; }
  // Compares now and returns them (also without tracking; following, they
  // are current after every action).
  const std::vector<CellId>& CompareStale();
  // The line that counts them ("" when none), and the words of a stale
  // cell's tooltip.
  std::string StaleNotice() const;
  static std::string StaleWords();
  // Before a report: none when nothing is stale.
  std::optional<StaleReportQuestion> StaleReportQuestionNow() const;
  // The whole sheet as tab-separated text; a stale sheet's ends with a line
  // naming its stale cells.
  std::string CopiedTable() const;
  // The report model of the sheet, with its stale cells marked.
  Report ReportModel() const;

  // ------------------------------------------------------------ sense
  // The inputs now on the sheet that make no sense (session/plausibility),
  // in the order of the input table, and their cells.
  std::vector<Implausible> ImplausibleInputsNow() const;
  std::vector<CellId> ImplausibleCells() const;
  // The district list's item to offer first: the chosen province's own
  // entry while no place of it is chosen; none without a province.
  std::optional<std::size_t> DistrictToOffer() const;
  // The months of surplus heat (session/surplus) of the sheet as it stands.
  std::vector<int> SurplusMonthsNow() const;

  // ------------------------------------------------------------ economics
  const EconomicInputs& economicInputs() const { return economics_; }
  // True when they changed.
  bool SetEconomicInputs(const EconomicInputs& inputs);
  bool SetEconomicInput(std::size_t row, std::string text);
  // The figures of the sheet as it stands (none when it is stale).
  Economics ComputedEconomics() const;
  EconomicsView EconomicsNow() const;
  // What makes the report a quotation: none without a fuel.
  std::optional<Quotation> QuotationNow() const;
  Installer installer() const;
  void SetInstaller(const Installer& installer);

  // ------------------------------------------------------------ options
  // Up to kMaxOptions options beside the sizing, kept with it in its file;
  // each the current inputs with its own model, persons, litres,
  // temperature, design month and installation price (the fuel, its price
  // and the financial inputs are the sizing's).
  const std::vector<SizingOption>& options() const { return options_; }
  std::optional<std::size_t> recommendedOption() const { return recommended_; }
  // Adds an option (named "Seçenek X" by the letter of its place, or the
  // first letter no other option's name has, when its name is empty); its
  // index, or why not (there are kMaxOptions already).
  std::variant<std::size_t, std::string> AddOption(SizingOption option);
  // Adds the current sizing as an option ("Şu anki boyutlandırmayı seçenek
  // olarak ekle"): its items, texts and installation price.
  std::variant<std::size_t, std::string> AddCurrentAsOption();
  // False for an index that is no option.
  bool RemoveOption(std::size_t index);
  bool RenameOption(std::size_t index, std::string name);
  bool ReplaceOption(std::size_t index, SizingOption option);
  // The installer's recommendation, shown on the quote (none: no option).
  bool RecommendOption(std::optional<std::size_t> index);
  // "Bu seçeneği uygula": the option's inputs and price become the current
  // ones, entered afresh as opening its file does (OptionFile).
  Outcome ApplyOption(std::size_t index);
  // The current sizing and every option side by side; an option is entered
  // afresh only when its inputs have changed since it was last computed.
  Comparison ComparisonNow() const;
  // The option's sheet, as ComparisonNow computed it.
  const Sheet& OptionSheet(std::size_t index) const;
  // The options as the quote shows them (QuotationNow holds them too).
  std::vector<QuotedOption> QuotedOptions() const;

  // ------------------------------------------------------------ files
  // Opens a sizing from the bytes of a file: nothing changes when they are
  // refused; else the sizing is entered afresh (an outcome with
  // showChosenItems), the economic inputs become the file's, and the
  // sizing counts as saved in `path` (empty for none).
  std::variant<Outcome, FileProblem> OpenBytes(std::string_view bytes, const std::string& path = {});
  // Reads the file at `path` (LoadSizingFile), then as OpenBytes.
  std::variant<Outcome, FileProblem> OpenFile(const std::string& path);
  // Enters a file already read and checked, as OpenBytes.
  Outcome Open(const SizingFile& file, const std::string& path);
  // The bytes of a sizing file with the inputs now on the sheet and the
  // economic inputs, or why they cannot be kept.
  std::variant<std::string, FileProblem> SaveBytes() const;
  // Writes them to `path` whole (WriteWholeFile) and counts the sizing as
  // saved there; the failure, when one.
  std::optional<SaveFailure> SaveFile(const std::string& path, Language language = Language::Turkish);
  // The sizing counts as saved in `path` as it stands now.
  void MarkSaved(const std::string& path);
  // "Yeni": a sizing with no input, no economic inputs, no options and no file, entered
  // afresh (an outcome with showChosenItems); it counts as unmodified.
  Outcome New();
  // The name a new file is offered under (without its extension): the
  // customer's name in plain lower-case letters and the date,
  // "ayse-yilmaz-2026-12-17"; without a customer "boyutlandirma-2026-12-17".
  std::string DefaultFileName(const CivilDate& today) const;
  // The file last opened or saved; empty before the first.
  const std::string& path() const { return path_; }
  // True when the sheet holds input that no file holds: the inputs or the
  // economic inputs differ from those last opened or saved, or, before the
  // first, from a sheet with no input.
  bool IsModified() const;
  // True when writing an output (a report) to `output` would write over the
  // file the sizing was opened from or saved to.
  bool WouldOverwriteOpened(const std::string& output) const;

 private:
  struct Collecting;
  // SheetHost
  void CellChanged(CellId cell, const std::string& text, Origin origin) override;
  void ShowMessage(const Message& message) override;
  void ReturnFocus(CellId cell) override;

  void UpdateStale(Outcome& outcome, bool followed);
  void Show(Outcome& outcome, bool fresh);
  template <typename F>
  void Contained(Outcome& outcome, F&& step);
  std::variant<Outcome, FileProblem> Open(std::variant<SizingFile, FileProblem> read, const std::string& path);
  void RecordStep(const Outcome& outcome);
  void StartHistory();
  Outcome Restore(const InputsState& state);

  Engine engine_;
  SheetHost* observer_ = nullptr;
  InstallerStore* installers_ = nullptr;
  bool trackStale_ = false;
  bool follow_ = false;
  bool showsFresh_ = false;  // sheet() is the fresh entry's
  std::array<std::string, kCellSlots> shown_;  // the computed cells' texts as last shown
  bool contain_ = true;
  FreshEntry fresh_;
  std::vector<CellId> stale_;
  EconomicInputs economics_;
  // The action in progress: its nesting, and what it collects.
  int depth_ = 0;
  Outcome* current_ = nullptr;
  std::array<bool, kCellSlots> changed_{};
  std::string scratch_;  // the text of a keystroke
  // The undo history: the inputs before each step, those undone, the inputs
  // after the last step and the input it was about.
  std::vector<InputsState> undo_, redo_;
  InputsState current_inputs_;
  CellId lastStepField_ = 0;
  bool restoring_ = false;
  bool trackHistory_ = false;
  // The unsaved baseline.
  std::string path_;
  std::optional<InputsState> saved_;  // none before the first file
  EconomicInputs savedEconomics_;
  // The options and their sheets.
  std::vector<SizingOption> options_;
  std::optional<std::size_t> recommended_;
  std::vector<SizingOption> savedOptions_;
  std::optional<std::size_t> savedRecommended_;
  mutable OptionSheets optionSheets_;  // a cache: computed when asked for
};

// The open lists' type-ahead: keys typed in quick succession extend the
// name searched for; a new search starts after the current item, so that
// the same letter again goes on to the next item that begins with it.
class ListTypeAhead {
 public:
  // `keys` typed into the open list of `list` whose current row is
  // `current` (-1 for none); `extends` when they follow the previous keys
  // quickly. The row to go to, or none.
  std::optional<std::size_t> Search(CellId list, std::string_view keys, bool extends, int current);
  void Clear() { typed_.clear(); }

 private:
  std::string typed_;
};

}  // namespace gh::session
