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

QString Shown(const QString& path) { return QStringLiteral("\"") + QDir::toNativeSeparators(path) + '"'; }

QString Q(const std::string& text) { return QString::fromStdString(text); }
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
  const QString extension = QString::fromUtf8(purpose == Purpose::Pdf ? std::string_view("pdf")
                                                                       : session::kSizingFileExtension);
  dialog.setNameFilters({purpose == Purpose::Pdf ? QStringLiteral("PDF belgesi (*.pdf)")
                                                 : QStringLiteral("Güneş Hesap boyutlandırması (*.") + extension + ')',
                         QStringLiteral("Tüm dosyalar (*)")});
  dialog.setDefaultSuffix(extension);
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    if (purpose != Purpose::Open) dialog.selectFile(QFileInfo(suggested).fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

SizingFiles::SizingFiles(SizingWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("SizingFiles"));
  const auto command = [&](const char* text, const char* name, QKeySequence keys, auto slot) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  open_ = command("Aç…", "OpenSizing", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open(); });
  save_ = command(session::text::kSave.data(), "SaveSizing", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
  saveAs_ = command("Farklı kaydet…", "SaveSizingAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    [this] { SaveAs(); });
  print_ = command("Yazdır…", "PrintReport", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  pdf_ = command("PDF olarak kaydet…", "SaveReportPdf", QKeySequence(), [this] { SavePdf(); });

  // "DOSYA" before "ÇIKIŞ", which stays as it is.
  menu_ = new QMenu(QStringLiteral("DOSYA"), window.menuBar());
  menu_->setObjectName(QStringLiteral("DOSYA"));
  menu_->addActions({open_, save_, saveAs_});
  menu_->addSeparator();
  menu_->addActions({print_, pdf_});
  window.menuBar()->insertMenu(window.k1(), menu_);

  // The background's context menu: after "Tabloyu kopyala".
  QWidget* client = window.client();
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  client->addActions({separator, open_, save_, saveAs_, print_, pdf_});

  choose_ = [this](Purpose purpose, const QString& suggested) { return FileDialog(&window_, purpose, suggested); };
  window.installEventFilter(this);

  connect(&window, &SizingWindow::actionEnded, this, &SizingFiles::ShowTitle);
  connect(&window, &SizingWindow::economicInputsChanged, this, &SizingFiles::ShowTitle);
}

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
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

bool SizingFiles::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close && !MayDiscardChanges()) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

QDate SizingFiles::ReportDate() const { return date_.isValid() ? date_ : report::ReportDateToday(); }

QString SizingFiles::Suggested(const QString& suffix) const {
  const QString current = currentPath();
  if (current.isEmpty()) return QDir::home().filePath(QStringLiteral("boyutlandirma.") + suffix);
  const QFileInfo info(current);
  return info.dir().filePath(info.completeBaseName() + '.' + suffix);
}

void SizingFiles::Open() {
  if (!MayDiscardChanges()) return;
  const QString path = choose_(Purpose::Open, currentPath());
  if (!path.isEmpty()) OpenFile(path);
}

bool SizingFiles::OpenFile(const QString& path) {
  auto loaded = session::LoadSizingFile(QFile::encodeName(path).toStdString());
  if (const auto* problem = std::get_if<session::FileProblem>(&loaded)) {
    ShowFailure(Q(session::text::OpenFailed(Shown(path).toStdString(), problem->message)));
    return false;
  }
  const session::SizingFile& file = std::get<session::SizingFile>(loaded);
  const std::string at = QFile::encodeName(path).toStdString();
  window_.Act([&](session::Session& s) { return s.Open(file, at); });
  ShowTitle();
  return true;
}

bool SizingFiles::Save() {
  const QString current = currentPath();
  return current.isEmpty() ? SaveAs() : SaveFile(current);
}

bool SizingFiles::SaveAs() {
  const QString path = choose_(Purpose::Save, Suggested(QString::fromUtf8(session::kSizingFileExtension)));
  return !path.isEmpty() && SaveFile(path);
}

bool SizingFiles::SaveFile(const QString& path) {
  const bool existed = QFileInfo::exists(path);
  const auto failure = window_.session().SaveFile(QFile::encodeName(path).toStdString());
  if (failure && failure->kind == session::SaveFailure::Kind::NotKept) {
    ShowFailure(Q(session::text::NotKept(failure->reason)));
    return false;
  }
  if (failure) {
    ShowFailure(Q(session::text::NotSaved(Shown(path).toStdString(), failure->reason, existed)));
    return false;
  }
  ShowTitle();
  return true;
}

void SizingFiles::Print() {
  if (!window_.MayReportStaleFigures()) return;
  QPrinter printer(QPrinter::HighResolution);
  report::SetReportPageLayout(printer);
  printer.setDocName(QString::fromUtf8(kProgramTitle));
  QPrintDialog dialog(&printer, &window_);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

bool SizingFiles::PrintOn(QPrinter& printer) {
  const std::optional<session::Quotation> quote = window_.session().QuotationNow();
  if (quote) {
    const QString tooLarge =
        report::QuoteFigureTooLarge(*quote, ReportDate(), !window_.session().staleCells().empty());
    if (!tooLarge.isEmpty()) {
      ShowFailure(Q(session::text::PrintRefused(session::text::FigureTooLarge(tooLarge.toStdString(),
                                                                               session::Language::Turkish))));
      return false;
    }
  }
  try {
    const Report report = window_.session().ReportModel();
    if (report::PrintReport(printer, report, ReportDate(), quote ? &*quote : nullptr)) return true;
    ShowFailure(Q(session::text::kPrintFailed));
  } catch (const std::bad_alloc&) {
    ShowFailure(Q(session::text::PrintFailedBecause(session::FileErrorText(ENOMEM))));
  }
  return false;
}

void SizingFiles::SavePdf() {
  if (!window_.MayReportStaleFigures()) return;
  const QString path = choose_(Purpose::Pdf, Suggested(QStringLiteral("pdf")));
  if (!path.isEmpty()) SavePdfFile(path);
}

bool SizingFiles::SavePdfFile(const QString& path) {
  if (window_.session().WouldOverwriteOpened(QFile::encodeName(path).toStdString())) {
    ShowFailure(Q(session::text::ReportOverOpened(Shown(path).toStdString())));
    return false;
  }
  QString why;
  try {
    const std::optional<session::Quotation> quote = window_.session().QuotationNow();
    const Report report = window_.session().ReportModel();
    if (report::SaveReportPdf(path, report, ReportDate(), why, session::Language::Turkish, quote ? &*quote : nullptr))
      return true;
  } catch (const std::bad_alloc&) {
    why = QString::fromStdString(session::FileErrorText(ENOMEM));
  }
  ShowFailure(Q(session::text::ReportNotWritten(Shown(path).toStdString(), why.toStdString())));
  return false;
}

void SizingFiles::OpenWhenActivated(const QString& path) {
  connect(&window_, &SizingWindow::formActivated, this, [this, path] { OpenFile(path); },
          Qt::SingleShotConnection);
}

}  // namespace gh::ui
