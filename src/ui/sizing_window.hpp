// The sizing window: the program's one window (object name "Form1", its
// form class known as TForm1), showing the whole sheet.
//
// The sizing session (session::Session) owns every text. A cell box shows
// its cell's text and hands the user's changes to the session; each action
// returns an outcome (the cells changed, the messages, the stale cells),
// which the window draws: the boxes then show the new texts without
// reporting anything themselves.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/economics.hpp"
#include "session/plausibility.hpp"
#include "session/session.hpp"
#include "ui/cell_widgets.hpp"
#include "ui/installer_settings.hpp"
#include "ui/notice_line.hpp"

class QAction;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QScrollArea;

namespace gh::ui {

class EconomicsWindow;
class OptionsWindow;
class MonthlyChartView;
class SizingFiles;

class SizingWindow : public QMainWindow, public gh::SheetHost {
  Q_OBJECT
 public:
  explicit SizingWindow(QWidget* parent = nullptr);
  ~SizingWindow() override;

  // Shows the window maximised and makes it the active window (a window
  // manager may do the latter by itself; without one nothing else does).
  void Start();

  // The sizing the window shows, and its engine.
  session::Session& session() { return session_; }
  const session::Session& session() const { return session_; }
  gh::Engine& engine() { return session_.engine(); }
  const gh::Engine& engine() const { return session_.engine(); }

  // The box of a cell; EditCell/ListCell return nullptr for the other kind.
  QWidget* Cell(gh::CellId cell) const { return cells_[cell]; }
  gh::ui::CellEdit* EditCell(gh::CellId cell) const { return edits_[cell]; }
  gh::ui::CellComboBox* ListCell(gh::CellId cell) const { return lists_[cell]; }

  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* client() const { return client_; }       // the scrolled client area
  QGroupBox* headerGroup() const { return header_; }
  QAction* k1() const { return k1_; }               // "ÇIKIŞ"
  // "Yeniden hesapla" (F5) in the menu "HESAP" between "DOSYA" and "ÇIKIŞ".
  QAction* recomputeAction() const { return recompute_; }
  // "Ekonomi…" (Ctrl+Shift+E) in "HESAP" after "Yeniden hesapla": opens the
  // "Ekonomi" window.
  QAction* economicsAction() const { return economics_; }
  // The "Ekonomi" window, made when first asked for.
  EconomicsWindow* economicsWindow();
  // "Seçenekler…" in "HESAP" after "Ekonomi…": opens the "Seçenekler"
  // window, made when first asked for.
  QAction* optionsAction() const { return options_; }
  OptionsWindow* optionsWindow();
  // "Tabloyu kopyala": Ctrl+Shift+C anywhere in the window, in "HESAP" and
  // the context menu of the window's background.
  QAction* copySheetAction() const { return copySheet_; }
  // "Geri al" (Ctrl+Z) and "Yinele" (Ctrl+Y) in "HESAP": the sheet's inputs
  // as they stood before the last change, and again after it
  // (session::Undo). In a text box the keys are the box's own.
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }
  // "YARDIM" after "ÇIKIŞ": "Yardım" (F1) opens the help window, "Hakkında"
  // the version, the licence and where the data comes from.
  QAction* helpAction() const { return help_; }
  QAction* aboutAction() const { return about_; }
  QDialog* helpWindow();
  // "Değeri kopyala": on a computed cell's right-click, and Ctrl+C while it
  // has the keyboard (a click gives it; Tab does not reach it): the cell's
  // text on the clipboard.
  void CopyValue(gh::CellId cell);
  // The line after a save or a written PDF, with the file's path; under the
  // installation's figures, where no box stands.
  NoticeLine* fileNotice() const { return fileNotice_; }
  void ShowFileNotice(const QString& text);
  // The "DOSYA" menu's commands (open, save, print, PDF) and the monthly
  // chart beside the table.
  SizingFiles* files() const { return files_; }
  MonthlyChartView* chart() const { return chart_; }

  // Runs `call` on the engine as the window's own actions run: deferred
  // actions (a box's exit rule) wait until it ends.
  void DriveEngine(const std::function<void()>& call);
  // Runs an action of the session and draws its outcome: the boxes take
  // their texts, an unexpected failure and the action's messages are shown,
  // the stale marks follow; the lists show their chosen items when the
  // outcome says so, and a change of the economic inputs is told.
  void Act(const std::function<session::Outcome(session::Session&)>& action);

  // gh::SheetHost
  void CellChanged(gh::CellId cell, const std::string& text, gh::Origin origin) override;
  void ShowMessage(const gh::Message& message) override;
  void ReturnFocus(gh::CellId cell) override;

  // The rules bound to the window: the menu command and the activation.
  void k1Click();
  void FormActivate();

  // Puts the whole sheet on the clipboard as tab-separated text.
  void CopySheet();

  // Before a report (print, PDF, copy) of a sheet with stale figures, asks
  // "Yeniden hesapla" (the default: recomputes first), "Olduğu gibi" (the
  // report marks them) or "İptal"; false on "İptal". True at once when no
  // figure is stale.
  bool MayReportStaleFigures();

  // Before a report of inputs that make no sense (session/plausibility),
  // asks "Olduğu gibi" or "İptal"; false on "İptal". True at once when every
  // input makes sense.
  bool MayReportImplausibleInputs();

  // Makes the sheet its fresh entry, as opening a file with the inputs now
  // on the sheet does (messages shown), and the lists show their items.
  void Recompute();

  // The computed cells whose text differs from the fresh entry of the
  // inputs now on the sheet (session::FreshEntry), after the last user action;
  // they are marked, and one line of the window counts them. The window
  // follows the inputs (session::Session::FollowInputs), so none is left
  // unless following is turned off.
  const std::vector<gh::CellId>& staleCells() const { return session_.staleCells(); }
  NoticeLine* staleNotice() const { return staleNotice_; }
  // The words of a stale cell's tooltip and accessible description.
  static QString StaleWords();
  // The inputs that make no sense, after the last user action: each box on
  // a red ground (ImplausibleBackground) with what would make sense as its
  // tooltip and accessible description.
  const std::vector<session::Implausible>& implausibleInputs() const { return implausible_; }
  // The line naming the months of surplus heat (the advice as its tooltip).
  NoticeLine* surplusNotice() const { return surplusNotice_; }

  // The economic and quote inputs of the sizing (fuel, prices, customer…),
  // as typed into the "Ekonomi" window or opened from a file.
  const session::EconomicInputs& economicInputs() const { return session_.economicInputs(); }
  void SetEconomicInputs(const session::EconomicInputs& inputs);
  void SetEconomicInput(std::size_t row, std::string text);
  // What makes the report a quotation: the economic inputs, their figures on
  // the sheet as it stands and the installer from the user's settings; none
  // when no fuel is given.
  std::optional<session::Quotation> Quotation() const;

  // The maker's banner of the window and the report's first page: the
  // build's texts, or the maker file's beside the user's settings.
  const session::Maker& maker() const { return maker_; }

  // The lists show their chosen items as chosen (after an opened file or a
  // recompute, which the person did not pick).
  void ShowChosenItems();

 signals:
  // Every change of a cell's text, as the engine reports it; `byUser` is
  // true for the user's own change, false for a rule's write.
  void cellChanged(gh::CellId cell, const QString& text, bool byUser);
  // The activation rule has run (once, at start).
  void formActivated();
  // A user action (or an opened file, a recompute) has ended: its cascade,
  // the stale marks and its message box.
  void actionEnded();
  // The economic or quote inputs have changed (typed, or a file opened).
  void economicInputsChanged();
  // The options beside the sizing were added, removed, renamed or
  // recommended (not for an action: actionEnded tells those).
  void optionsChanged();

 protected:
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildMenu();
  void BuildClient();
  void BuildLabels();
  void BuildCells();
  void BuildTabOrder();
  void BuildCopyCommand();
  void BuildRecomputeCommand();
  void BuildEconomicsCommand();
  void BuildOptionsCommand();
  void BuildStaleNotice();
  void BuildUndoCommands();
  void BuildHelpMenu();
  void ShowContextMenu(const QPoint& at);
  void UpdateStaleMarks();
  void UpdateSenseMarks();
  void ShowActionMessages(const session::Outcome& outcome);
  void TakeNamedItem(gh::CellId list);
  void FillScreenIfNotMaximised();

  void UserEdited(gh::CellId cell, const QString& text);
  void UserPicked(gh::CellId cell, int index);
  void FocusChanged(QWidget* old, QWidget* now);
  gh::CellId InputCellOf(QWidget* widget) const;  // 0 when none

  template <typename F>
  void Contain(F&& action);
  void ReportUnexpected(const QString& text) noexcept;
  void RefuseLongText(gh::CellId cell);
  void ShowText(gh::CellId cell, const QString& text);
  void ShowChangedTexts(const std::vector<gh::CellId>& cells);
  // Computed cells are repainted through the area that holds them, the
  // monthly table column by column: one rectangle over a column's changed
  // cells rather than one per cell keeps the area to repaint simple, which
  // Qt works through far faster than a hundred small pieces.
  void RepaintComputedCells(std::span<const gh::CellId> cells);
  // Runs `action` from the event loop, after the event being handled, and
  // never inside a cascade that a message box holds open.
  void Defer(std::function<void()> action);
  void RunPending();

  // Where the installer's details are kept (the user's settings), and the
  // sizing; the store outlives the session that uses it.
  SettingsInstallerStore installers_;
  session::Maker maker_;
  session::Session session_;
  std::array<QWidget*, gh::kCellSlots> cells_{};
  std::array<gh::ui::CellEdit*, gh::kCellSlots> edits_{};
  std::array<gh::ui::CellComboBox*, gh::kCellSlots> lists_{};
  QScrollArea* scroll_ = nullptr;
  QWidget* client_ = nullptr;
  QGroupBox* header_ = nullptr;
  QAction* k1_ = nullptr;
  QAction* copySheet_ = nullptr;
  QAction* recompute_ = nullptr;
  QAction* economics_ = nullptr;
  EconomicsWindow* economicsWindow_ = nullptr;
  QAction* options_ = nullptr;
  OptionsWindow* optionsWindow_ = nullptr;
  NoticeLine* staleNotice_ = nullptr;
  NoticeLine* fileNotice_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* help_ = nullptr;
  QAction* about_ = nullptr;
  QDialog* helpWindow_ = nullptr;
  NoticeLine* surplusNotice_ = nullptr;
  std::vector<session::Implausible> implausible_;
  std::vector<gh::CellId> marked_;  // the cells marked stale
  SizingFiles* files_ = nullptr;
  MonthlyChartView* chart_ = nullptr;
  QPointer<QWidget> focusBeforeMenu_;  // where the focus was when the menu bar took it
  bool activated_ = false;
  int engine_calls_ = 0;  // engine calls in progress (a message box may hold one open)
  std::vector<std::function<void()>> pending_;
  std::pair<const void*, qsizetype> preparedImage_{};  // the window image whose pages are in place
};

}  // namespace gh::ui

// The form class's name in the users' documentation.
using TForm1 = gh::ui::SizingWindow;
