// The window's file commands, in the "DOSYA" menu before "ÇIKIŞ" and in the
// context menu of the window's background:
//
//   "Yeni"                Ctrl+N        a new sizing: no input, no file
//   "Aç…"                 Ctrl+O        opens a sizing file (.gunes)
//   "Son açılanlar"                     the last eight files opened or saved
//   "Kaydet"              Ctrl+S        saves the inputs to the current file
//   "Farklı kaydet…"      Ctrl+Shift+S  saves them to a file chosen anew
//   "Baskı önizleme…"                   the report's pages as they print
//   "Yazdır…"             Ctrl+P        prints the report (print dialog)
//   "PDF olarak kaydet…"                writes the report as a PDF
//
// A file dropped on the window opens as with "Aç…". A new file is offered
// under the customer's name and the date (session::DefaultFileName). After
// a save and after a PDF is written, a line of the window says so, with the
// file's path (the window's notice).
//
// Opening checks the whole file first: a faulty one is refused with a
// message and the sheet stays as it was. Otherwise the sheet starts afresh
// and the file's inputs are entered as a person enters them, so every
// result is computed again; the "Ekonomi" window takes the file's economic
// and quote inputs (none, when it has none). Saving writes a temporary file and renames it
// over the old one (session::WriteWholeFile). Whenever the sheet holds input
// that no file holds, "ÇIKIŞ", closing the window and "Aç…" ask before it is
// lost; a sheet with no input, or just saved or opened, closes at once. The
// title bar names the open file, with "*" for unsaved input.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/economics.hpp"
#include "session/inputs.hpp"

class QAction;
class QDialog;
class QMenu;
class QPrinter;

namespace gh::ui {

class SizingWindow;

class SizingFiles : public QObject {
  Q_OBJECT
 public:
  explicit SizingFiles(SizingWindow& window);

  QMenu* menu() const { return menu_; }  // "DOSYA"
  QAction* newAction() const { return new_; }
  QAction* openAction() const { return open_; }
  QMenu* recentMenu() const { return recent_; }
  QAction* previewAction() const { return preview_; }
  QAction* saveAction() const { return save_; }
  QAction* saveAsAction() const { return saveAs_; }
  QAction* printAction() const { return print_; }
  QAction* pdfAction() const { return pdf_; }

  // What a file dialog is asked for, with the name it suggests; the chosen
  // path, or empty when the person cancels. A file dialog by default.
  enum class Purpose { Open, Save, Pdf };
  using PathChooser = std::function<QString(Purpose purpose, const QString& suggested)>;
  void SetPathChooser(PathChooser chooser) { choose_ = std::move(chooser); }
  // The date on the report; today when not set.
  void SetReportDate(const QDate& date) { date_ = date; }

  // The commands as the menu runs them.
  void New();
  void Open();
  bool Save();
  bool SaveAs();
  void Print();
  void Preview();
  void SavePdf();

  // The work of the commands after their dialog. False when it failed; the
  // person has been told why in a message box.
  bool OpenFile(const QString& path);
  bool SaveFile(const QString& path);
  bool SavePdfFile(const QString& path);
  bool PrintOn(QPrinter& printer);

  // The files of "Son açılanlar", the last opened or saved first: at most
  // kRecentFiles, kept in the user's settings ("recent/files").
  static constexpr int kRecentFiles = 8;
  QStringList RecentFiles() const;
  // A file dropped on the window: asks about unsaved input, then opens it.
  bool OpenDropped(const QString& path);
  // The print preview's dialog while it is open (nullptr otherwise).
  QDialog* previewDialog() const { return previewDialog_; }

  // Opens `path` right after the window's activation (the program's
  // argument from the desktop).
  void OpenWhenActivated(const QString& path);

  // The file last saved or opened (the session's); empty before the first.
  QString currentPath() const;
  // True when the sheet holds input that no file holds: the inputs (the
  // economic and quote inputs too) differ from the file last saved or
  // opened, or, before the first, from a sheet with no input.
  bool HasUnsavedChanges() const;
  // With unsaved changes, asks "Kaydet" / "Kaydetme" / "İptal"; true when
  // the caller may go on (saved, or the changes are to be dropped).
  bool MayDiscardChanges();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;  // the window's close

 private:
  void ShowTitle();
  void Remember(const QString& path);
  void ShowRecent();
  void ShowFailure(const QString& text);
  QDate ReportDate() const;
  QString Suggested(const QString& suffix) const;

  SizingWindow& window_;
  QMenu* menu_ = nullptr;
  QAction* new_ = nullptr;
  QAction* open_ = nullptr;
  QMenu* recent_ = nullptr;
  QAction* preview_ = nullptr;
  QDialog* previewDialog_ = nullptr;
  QAction* save_ = nullptr;
  QAction* saveAs_ = nullptr;
  QAction* print_ = nullptr;
  QAction* pdf_ = nullptr;
  PathChooser choose_;
  QDate date_;
};

}  // namespace gh::ui
