/*
 * Runs the file commands over the window's session. Each command first guards (MayDiscardChanges
 * for input, MayReportStaleFigures for reports), then asks choose_ for a path, then does its work
 * in OpenFile, SaveFile, SavePdfFile or PrintOn. Those show any failure in a box; on success they
 * update the title, the recent list and the window's notice. The path and the modified flag always
 * come from window_.session(), and the recent list is read back from QSettings on every use rather
 * than kept here. The constructor needs the window's menu bar to hold k1 and its client area to
 * exist already.
 */
#include "ui/sizing_files.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QPrinter>
#include <QPushButton>
#include <cerrno>
#include <new>

#include "session/file_writer.hpp"
#include "session/sizing_file.hpp"
#include "session/texts.hpp"
#include "report/report_page.hpp"
#include "ui/message_box.hpp"
#include "ui/sizing_window.hpp"
#include "ui/style.hpp"

namespace gh::ui {

namespace {

// Each call builds a new QSettings with the same organisation and application names, so every read
// and write reaches the same store.
QSettings UserSettings() { return QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")); }

// Quotes the path with the platform's separators; on Windows, forward slashes become backslashes.
QString Shown(const QString& path) { return QStringLiteral("\"") + QDir::toNativeSeparators(path) + '"'; }

QString Q(const std::string& text) { return QString::fromStdString(text); }
// A string_view need not end in a null, so its size is passed explicitly.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString FileDialog(QWidget* parent, SizingFiles::Purpose purpose, const QString& suggested) {
  using Purpose = SizingFiles::Purpose;
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setWindowTitle(purpose == Purpose::Open   ? QStringLiteral("Boyutlandırma aç")
                        : purpose == Purpose::Save ? QStringLiteral("Boyutlandırmayı kaydet")
                                                   : QStringLiteral("Raporu PDF olarak kaydet"));
  dialog.setAcceptMode(purpose == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(purpose == Purpose::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The extension feeds both the filter and the default suffix, so a name typed without one gets
  // it added.
  const QString extension = QString::fromUtf8(purpose == Purpose::Pdf ? std::string_view("pdf")
                                                                       : session::kSizingFileExtension);
  dialog.setNameFilters({purpose == Purpose::Pdf ? QStringLiteral("PDF belgesi (*.pdf)")
                                                 : QStringLiteral("Güneş Hesap boyutlandırması (*.") + extension + ')',
                         QStringLiteral("Tüm dosyalar (*)")});
  dialog.setDefaultSuffix(extension);
  // Opening starts in the suggested file's folder without preselecting it; saving also preselects
  // the suggested name.
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    if (purpose != Purpose::Open) dialog.selectFile(QFileInfo(suggested).fileName());
  }
  // Empty means cancelled, and every caller treats it so.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

// With the window as its QObject parent, this object is deleted along with the window.
SizingFiles::SizingFiles(SizingWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("SizingFiles"));
  // WindowShortcut lets the keys work while any child of the window has the focus.
  const auto command = [&](const char* text, const char* name, QKeySequence keys, auto slot) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  new_ = command("Yeni", "NewSizing", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { New(); });
  open_ = command("Aç…", "OpenSizing", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open(); });
  save_ = command(session::text::kSave.data(), "SaveSizing", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
  saveAs_ = command("Farklı kaydet…", "SaveSizingAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    [this] { SaveAs(); });
  print_ = command("Yazdır…", "PrintReport", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  preview_ = command("Baskı önizleme…", "PrintPreview", QKeySequence(), [this] { Preview(); });
  pdf_ = command("PDF olarak kaydet…", "SaveReportPdf", QKeySequence(), [this] { SavePdf(); });

  // "DOSYA" before "ÇIKIŞ", which stays as it is.
  menu_ = new QMenu(QStringLiteral("DOSYA"), window.menuBar());
  menu_->setObjectName(QStringLiteral("DOSYA"));
  menu_->addActions({new_, open_});
  recent_ = menu_->addMenu(QStringLiteral("Son açılanlar"));
  recent_->setObjectName(QStringLiteral("RecentFiles"));
  // The list is rebuilt each time the menu opens, because the settings may have changed since. The
  // first call sets the enabled state, since a disabled menu never opens.
  connect(recent_, &QMenu::aboutToShow, this, &SizingFiles::ShowRecent);
  ShowRecent();
  menu_->addActions({save_, saveAs_});
  menu_->addSeparator();
  menu_->addActions({preview_, print_, pdf_});
  window.menuBar()->insertMenu(window.k1(), menu_);

  // The background's context menu: after "Tabloyu kopyala".
  QWidget* client = window.client();
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  // The same QAction objects serve both menus, so each shortcut is registered once.
  client->addActions({separator, new_, open_, save_, saveAs_, print_, pdf_});

  // The default chooser; SetPathChooser replaces it.
  choose_ = [this](Purpose purpose, const QString& suggested) { return FileDialog(&window_, purpose, suggested); };
  window.installEventFilter(this);

  // Both signals can change the modified state, so the title is recomputed after each.
  connect(&window, &SizingWindow::actionEnded, this, &SizingFiles::ShowTitle);
  connect(&window, &SizingWindow::economicInputsChanged, this, &SizingFiles::ShowTitle);
}

// decodeName undoes the encodeName that OpenFile and SaveFile apply before handing a path to the
// session.
QString SizingFiles::currentPath() const { return QFile::decodeName(window_.session().path().c_str()); }

bool SizingFiles::HasUnsavedChanges() const { return window_.session().IsModified(); }

// The title bar names the open file, with "*" while the sheet holds input
// the file does not; without a file it stays empty.
void SizingFiles::ShowTitle() {
  const QString current = currentPath();
  if (current.isEmpty()) {
    window_.setWindowTitle(QString());
    return;
  }
  // Qt shows "*" at "[*]" only while windowModified is true.
  window_.setWindowTitle(QFileInfo(current).fileName() + QStringLiteral("[*]"));
  window_.setWindowModified(HasUnsavedChanges());
}

void SizingFiles::ShowFailure(const QString& text) { ShowError(&window_, text, QStringLiteral("FileErrorBox")); }

bool SizingFiles::MayDiscardChanges() {
  if (!HasUnsavedChanges()) return true;
  const QString current = currentPath();
  const QString question = Q(session::text::UnsavedQuestion(current.isEmpty() ? std::string() : Shown(current).toStdString()));
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramTitle), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window_);
  box.setObjectName(QStringLiteral("UnsavedChangesBox"));
  box.button(QMessageBox::Save)->setText(Q(session::text::kSave));
  box.button(QMessageBox::Discard)->setText(Q(session::text::kDiscard));
  box.button(QMessageBox::Cancel)->setText(Q(session::text::kCancel));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    // Save returns false when cancelled or failed, so the close, New or Open that asked is
    // abandoned.
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

bool SizingFiles::eventFilter(QObject* watched, QEvent* event) {
  // Only the window's own Close is intercepted; ignoring it and returning true keeps the window
  // open.
  if (watched == &window_ && event->type() == QEvent::Close && !MayDiscardChanges()) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// A default-constructed date_ is invalid, so the report uses today's date.
QDate SizingFiles::ReportDate() const { return date_.isValid() ? date_ : report::ReportDateToday(); }

QString SizingFiles::Suggested(const QString& suffix) const {
  const QString current = currentPath();
  const QDate today = ReportDate();
  // Without a file, the name comes from the session's default in the home folder. With one, it
  // keeps the folder and everything but the last suffix: "/d/a.b.gunes" with "pdf" gives
  // "/d/a.b.pdf".
  if (current.isEmpty())
    return QDir::home().filePath(
        Q(window_.session().DefaultFileName({today.year(), today.month(), today.day()})) + '.' + suffix);
  const QFileInfo info(current);
  return info.dir().filePath(info.completeBaseName() + '.' + suffix);
}

void SizingFiles::New() {
  if (!MayDiscardChanges()) return;
  // Through Act, so messages and marks follow; the title then reflects the session's path.
  window_.Act([](session::Session& s) { return s.New(); });
  ShowTitle();
}

QStringList SizingFiles::RecentFiles() const {
  return UserSettings().value(QStringLiteral("recent/files")).toStringList();
}

void SizingFiles::Remember(const QString& path) {
  QStringList files = RecentFiles();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Entries are compared as absolute paths. Remembering c in [a,b,c] gives [c,a,b], and a ninth
  // new file pushes the oldest off the end.
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kRecentFiles) files.removeLast();
  UserSettings().setValue(QStringLiteral("recent/files"), files);
  ShowRecent();
}

// The menu lists the files, numbered for the keyboard; a file that has gone
// says so when chosen and leaves the list.
void SizingFiles::ShowRecent() {
  recent_->clear();
  const QStringList files = RecentFiles();
  recent_->setEnabled(!files.isEmpty());
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    // "&" makes the number the entry's keyboard accelerator, counting from 1.
    QAction* entry = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    // The path is captured by value because the loop's copy dies.
    connect(entry, &QAction::triggered, this, [this, path] {
      if (!MayDiscardChanges()) return;
      if (!QFileInfo::exists(path)) {
        // Settings are read again when the entry is chosen, and only this path is removed.
        QStringList files = RecentFiles();
        files.removeAll(path);
        UserSettings().setValue(QStringLiteral("recent/files"), files);
        ShowRecent();
        ShowFailure(Q(session::text::RecentFileMissing(Shown(path).toStdString())));
        return;
      }
      OpenFile(path);
    });
  }
}

// OpenFile runs only when MayDiscardChanges allows.
bool SizingFiles::OpenDropped(const QString& path) { return MayDiscardChanges() && OpenFile(path); }

void SizingFiles::Open() {
  if (!MayDiscardChanges()) return;
  // The current path, if any, makes the dialog start in that file's folder.
  const QString path = choose_(Purpose::Open, currentPath());
  if (!path.isEmpty()) OpenFile(path);
}

bool SizingFiles::OpenFile(const QString& path) {
  // The whole file is read and checked before the session is touched, so a problem leaves the
  // sheet as it was.
  auto loaded = session::LoadSizingFile(QFile::encodeName(path).toStdString());
  if (const auto* problem = std::get_if<session::FileProblem>(&loaded)) {
    ShowFailure(Q(session::text::OpenFailed(Shown(path).toStdString(), problem->message)));
    return false;
  }
  const session::SizingFile& file = std::get<session::SizingFile>(loaded);
  const std::string at = QFile::encodeName(path).toStdString();
  // Act runs the lambda before returning, so the references to file and at stay valid.
  window_.Act([&](session::Session& s) { return s.Open(file, at); });
  ShowTitle();
  Remember(path);
  return true;
}

bool SizingFiles::Save() {
  const QString current = currentPath();
  // With no file yet, Save falls through to SaveAs and its dialog.
  return current.isEmpty() ? SaveAs() : SaveFile(current);
}

bool SizingFiles::SaveAs() {
  const QString path = choose_(Purpose::Save, Suggested(QString::fromUtf8(session::kSizingFileExtension)));
  // A cancelled dialog returns false without writing.
  return !path.isEmpty() && SaveFile(path);
}

bool SizingFiles::SaveFile(const QString& path) {
  // Taken before saving, because a successful save creates the file; the failure text depends on
  // whether an older file was there.
  const bool existed = QFileInfo::exists(path);
  const auto failure = window_.session().SaveFile(QFile::encodeName(path).toStdString());
  // NotKept is checked first, and its message carries no path.
  if (failure && failure->kind == session::SaveFailure::Kind::NotKept) {
    ShowFailure(Q(session::text::NotKept(failure->reason)));
    return false;
  }
  if (failure) {
    ShowFailure(Q(session::text::NotSaved(Shown(path).toStdString(), failure->reason, existed)));
    return false;
  }
  // Success clears the modified mark in the title, moves the file to the top of the recent list
  // and shows its absolute path.
  ShowTitle();
  Remember(path);
  window_.ShowFileNotice(Q(session::text::Saved(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString())));
  return true;
}

namespace {

// A printer set up for the report: A4 with its margins, the program's name.
void SetUpPrinter(QPrinter& printer) {
  report::SetReportPageLayout(printer);
  // The document name names the print job.
  printer.setDocName(QString::fromUtf8(kProgramTitle));
}

}  // namespace

void SizingFiles::Print() {
  // The checks run before any dialog opens, and a refusal opens none.
  if (!window_.MayReportStaleFigures()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintDialog dialog(&printer, &window_);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

bool SizingFiles::PrintOn(QPrinter& printer) {
  // Without a quotation, no figure check runs and a null pointer goes to the report.
  const std::optional<session::Quotation> quote = window_.session().QuotationNow();
  if (quote) {
    // An empty result means every figure fits; the third argument says whether stale cells remain.
    const QString tooLarge =
        report::QuoteFigureTooLarge(*quote, ReportDate(), !window_.session().staleCells().empty());
    if (!tooLarge.isEmpty()) {
      ShowFailure(Q(session::text::PrintRefused(session::text::FigureTooLarge(tooLarge.toStdString(),
                                                                               session::Language::Turkish))));
      return false;
    }
  }
  // Only running out of memory is caught here; it is reported with the ENOMEM text.
  try {
    const Report report = window_.session().ReportModel();
    if (report::PrintReport(printer, report, ReportDate(), quote ? &*quote : nullptr, window_.maker())) return true;
    // Reached when PrintReport returns false.
    ShowFailure(Q(session::text::kPrintFailed));
  } catch (const std::bad_alloc&) {
    ShowFailure(Q(session::text::PrintFailedBecause(session::FileErrorText(ENOMEM))));
  }
  return false;
}

// The pages as they print, in the print preview's window; its own button
// prints them.
void SizingFiles::Preview() {
  if (!window_.MayReportStaleFigures()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintPreviewDialog dialog(&printer, &window_);
  dialog.setObjectName(QStringLiteral("PrintPreviewDialog"));
  dialog.setWindowTitle(QStringLiteral("Baskı önizleme"));
  // The preview can ask for its pages more than once, and each request runs PrintOn again.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintOn(*p); });
  // The dialog lives on the stack, so the pointer is reset after exec and previewDialog() never
  // returns it once gone.
  previewDialog_ = &dialog;
  dialog.exec();
  previewDialog_ = nullptr;
}

void SizingFiles::SavePdf() {
  if (!window_.MayReportStaleFigures()) return;
  const QString path = choose_(Purpose::Pdf, Suggested(QStringLiteral("pdf")));
  if (!path.isEmpty()) SavePdfFile(path);
}

bool SizingFiles::SavePdfFile(const QString& path) {
  // The session decides whether this path would overwrite its opened file; if so, nothing is
  // written.
  if (window_.session().WouldOverwriteOpened(QFile::encodeName(path).toStdString())) {
    ShowFailure(Q(session::text::ReportOverOpened(Shown(path).toStdString())));
    return false;
  }
  // Filled with the reason by SaveReportPdf, or by the handler below.
  QString why;
  try {
    const std::optional<session::Quotation> quote = window_.session().QuotationNow();
    const Report report = window_.session().ReportModel();
    if (report::SaveReportPdf(path, report, ReportDate(), why, session::Language::Turkish, quote ? &*quote : nullptr,
                              window_.maker())) {
      window_.ShowFileNotice(
          Q(session::text::PdfWritten(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString())));
      return true;
    }
  } catch (const std::bad_alloc&) {
    why = QString::fromStdString(session::FileErrorText(ENOMEM));
  }
  // Reached both when SaveReportPdf returns false and after the memory failure.
  ShowFailure(Q(session::text::ReportNotWritten(Shown(path).toStdString(), why.toStdString())));
  return false;
}

void SizingFiles::OpenWhenActivated(const QString& path) {
  // SingleShotConnection drops the connection after the first formActivated, so the file opens
  // once, without asking about unsaved input.
  connect(&window_, &SizingWindow::formActivated, this, [this, path] { OpenFile(path); },
          Qt::SingleShotConnection);
}

}  // namespace gh::ui
