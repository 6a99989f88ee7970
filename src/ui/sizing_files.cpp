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
#include "sheet/report.hpp"
#include "report/report_page.hpp"
#include "ui/message_box.hpp"
#include "ui/sizing_window.hpp"
#include "ui/style.hpp"

namespace gh::ui {

namespace {

QString Shown(const QString& path) { return QStringLiteral("\"") + QDir::toNativeSeparators(path) + '"'; }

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
  save_ = command("Kaydet", "SaveSizing", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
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

  // A sheet with no input, as the window starts, needs no file.
  gh::Engine empty;
  empty.Activate();
  saved_ = session::InputsNow(empty);
  connect(&window, &SizingWindow::actionEnded, this, &SizingFiles::ShowTitle);
  connect(&window, &SizingWindow::economicInputsChanged, this, &SizingFiles::ShowTitle);
}

void SizingFiles::Remember(const QString& path) {
  current_ = path;
  saved_ = session::InputsNow(window_.engine());
  savedEconomics_ = window_.economicInputs();
  ShowTitle();
}

bool SizingFiles::HasUnsavedChanges() const {
  return session::InputsNow(window_.engine()) != saved_ || window_.economicInputs() != savedEconomics_;
}

// The title bar names the open file, with "*" while the sheet holds input
// the file does not; without a file it stays empty.
void SizingFiles::ShowTitle() {
  if (current_.isEmpty()) {
    window_.setWindowTitle(QString());
    return;
  }
  window_.setWindowTitle(QFileInfo(current_).fileName() + QStringLiteral("[*]"));
  window_.setWindowModified(HasUnsavedChanges());
}

void SizingFiles::ShowFailure(const QString& text) { ShowError(&window_, text, QStringLiteral("FileErrorBox")); }

bool SizingFiles::MayDiscardChanges() {
  if (!HasUnsavedChanges()) return true;
  const QString question =
      current_.isEmpty()
          ? QStringLiteral("Girilen boyutlandırma hiçbir dosyaya kaydedilmedi. Kaydedilsin mi?")
          : Shown(current_) + QStringLiteral(" dosyasındaki boyutlandırma değişti. Değişiklikler kaydedilsin mi?");
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramTitle), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window_);
  box.setObjectName(QStringLiteral("UnsavedChangesBox"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("Kaydet"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("Kaydetme"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("İptal"));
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
  if (current_.isEmpty()) return QDir::home().filePath(QStringLiteral("boyutlandirma.") + suffix);
  const QFileInfo info(current_);
  return info.dir().filePath(info.completeBaseName() + '.' + suffix);
}

void SizingFiles::Open() {
  if (!MayDiscardChanges()) return;
  const QString path = choose_(Purpose::Open, current_);
  if (!path.isEmpty()) OpenFile(path);
}

bool SizingFiles::OpenFile(const QString& path) {
  auto loaded = session::LoadSizingFile(QFile::encodeName(path).toStdString());
  if (const auto* problem = std::get_if<session::FileProblem>(&loaded)) {
    ShowFailure(Shown(path) + QStringLiteral(" açılamadı.\n\n") + QString::fromStdString(problem->message));
    return false;
  }
  const session::SizingFile& file = std::get<session::SizingFile>(loaded);
  window_.DriveEngine([&] { session::EnterSizing(window_.engine(), file); });
  window_.ShowChosenItems();
  window_.SetEconomicInputs(file.economics);
  Remember(path);
  return true;
}

bool SizingFiles::Save() { return current_.isEmpty() ? SaveAs() : SaveFile(current_); }

bool SizingFiles::SaveAs() {
  const QString path = choose_(Purpose::Save, Suggested(QString::fromUtf8(session::kSizingFileExtension)));
  return !path.isEmpty() && SaveFile(path);
}

bool SizingFiles::SaveFile(const QString& path) {
  auto inputs = session::SheetInputs(window_.engine().sheet());
  if (const auto* problem = std::get_if<session::FileProblem>(&inputs)) {
    ShowFailure(QStringLiteral("Boyutlandırma kaydedilmedi.\n\n") + QString::fromStdString(problem->message));
    return false;
  }
  session::SizingFile& file = std::get<session::SizingFile>(inputs);
  file.economics = window_.economicInputs();
  const std::string bytes = session::FormatSizingFile(file);
  const bool existed = QFileInfo::exists(path);
  if (const auto failure = session::WriteWholeFile(QFile::encodeName(path).toStdString(), bytes)) {
    QString text = Shown(path) + QStringLiteral(" kaydedilemedi: ") + QString::fromStdString(*failure) + '.';
    if (existed) text += QStringLiteral("\nDosyanın önceki hâli olduğu gibi duruyor.");
    ShowFailure(text);
    return false;
  }
  Remember(path);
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
  const std::optional<session::Quotation> quote = window_.Quotation();
  if (quote) {
    const QString tooLarge = report::QuoteFigureTooLarge(*quote, ReportDate(), !window_.staleCells().empty());
    if (!tooLarge.isEmpty()) {
      ShowFailure(QStringLiteral("Rapor yazdırılmadı: ") + report::FigureTooLargeText(tooLarge, session::Language::Turkish) +
                  '.');
      return false;
    }
  }
  try {
    if (report::PrintReport(printer, MakeReport(window_.engine().sheet()), ReportDate(), window_.staleCells(),
                            quote ? &*quote : nullptr))
      return true;
    ShowFailure(QStringLiteral("Rapor yazdırılamadı."));
  } catch (const std::bad_alloc&) {
    ShowFailure(QStringLiteral("Rapor yazdırılamadı: ") + QString::fromStdString(session::FileErrorText(ENOMEM)) + '.');
  }
  return false;
}

void SizingFiles::SavePdf() {
  if (!window_.MayReportStaleFigures()) return;
  const QString path = choose_(Purpose::Pdf, Suggested(QStringLiteral("pdf")));
  if (!path.isEmpty()) SavePdfFile(path);
}

bool SizingFiles::SavePdfFile(const QString& path) {
  if (!current_.isEmpty() &&
      session::SameFile(QFile::encodeName(path).toStdString(), QFile::encodeName(current_).toStdString())) {
    ShowFailure(Shown(path) + QStringLiteral(" yazılamadı: bu, açık boyutlandırmanın dosyası; rapor onun üzerine yazılmaz."));
    return false;
  }
  QString why;
  try {
    const std::optional<session::Quotation> quote = window_.Quotation();
    if (report::SaveReportPdf(path, MakeReport(window_.engine().sheet()), ReportDate(), why, window_.staleCells(),
                              session::Language::Turkish, quote ? &*quote : nullptr))
      return true;
  } catch (const std::bad_alloc&) {
    why = QString::fromStdString(session::FileErrorText(ENOMEM));
  }
  ShowFailure(Shown(path) + QStringLiteral(" yazılamadı: ") + why + '.');
  return false;
}

void SizingFiles::OpenWhenActivated(const QString& path) {
  connect(&window_, &SizingWindow::formActivated, this, [this, path] { OpenFile(path); },
          Qt::SingleShotConnection);
}

}  // namespace gh::ui
