#include "ui/sizing_window.hpp"

#include <algorithm>
#include <exception>
#include <new>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStringListModel>
#include <QWindow>
#include <qdrawutil.h>

#include "session/texts.hpp"
#include "ui/chart_view.hpp"
#include "ui/economics_window.hpp"
#include "ui/options_window.hpp"
#include "ui/layout.hpp"
#include "ui/message_box.hpp"
#include "session/plausibility.hpp"
#include "session/surplus.hpp"
#include "ui/paint_shortcuts.hpp"
#include "ui/sizing_files.hpp"
#include "ui/startup.hpp"
#include "ui/scoped.hpp"
#include "ui/style.hpp"
#include "report/utf8.hpp"

namespace gh::ui {

namespace {

QString BannerText(BannerField field, const session::Maker& maker) {
  switch (field) {
    case BannerField::Name: return QString::fromStdString(maker.name);
    case BannerField::Address: return QString::fromStdString(maker.address);
    case BannerField::Phone: return report::FromUtf8(session::text::kPhonePrefix) + QString::fromStdString(maker.phone);
    case BannerField::Fax: return report::FromUtf8(session::text::kFaxPrefix) + QString::fromStdString(maker.fax);
    case BannerField::Email: return QString::fromStdString(maker.email);
    case BannerField::None: break;
  }
  return {};
}

// The header group: a captionless group box drawn as an etched line on the
// window's silver (the platform style would shade its inside).
class HeaderGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int top = fontMetrics().height() / 2;
    qDrawShadeRect(&painter, rect().adjusted(0, top, 0, 0), palette(), true, 1, 0);
  }
};

}  // namespace

SizingWindow::SizingWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString());  // the title bar stays empty
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Silver());
  setPalette(palette);
  setFont(FaceFont(8));

  const session::MakerBanner banner = LoadMakerBanner();
  maker_ = banner.maker;
  BuildMenu();
  BuildClient();
  BuildCells();
  BuildLabels();
  BuildTabOrder();
  BuildCopyCommand();
  // The open lists' type-ahead compares as the window takes a typed name.
  files_ = new SizingFiles(*this);
  BuildRecomputeCommand();
  BuildEconomicsCommand();
  BuildOptionsCommand();
  BuildUndoCommands();
  BuildHelpMenu();
  BuildStaleNotice();
  // A maker file that cannot be read is said, not passed over.
  if (banner.problem)
    ShowFileNotice(QString::fromStdString(session::text::BannerFileRefused(
        std::string(session::kMakerFileName), banner.problem->message, session::Language::Turkish)));
  chart_ = new MonthlyChartView(*this);

  // From here on the boxes mirror the session.
  session_.SetInstallerStore(&installers_);
  session_.TrackHistory(true);  // "Geri al" and "Yinele"
  session_.SetObserver(this);
  for (const gh::CellInfo& info : gh::kCells) {
    if (edits_[info.id]) edits_[info.id]->SetCellText(QString::fromStdString(session_.Text(info.id)));
    if (lists_[info.id]) lists_[info.id]->SetCellText(QString::fromStdString(session_.Text(info.id)));
  }

  cells_[gh::cell::CollectorType]->setFocus();  // takes effect on activation
  setAcceptDrops(true);
  connect(qApp, &QApplication::focusChanged, this, &SizingWindow::FocusChanged);
  setGeometry(kWindowLeft, kWindowTop, kWindowWidth,
              kWindowHeight);
}

SizingWindow::~SizingWindow() {
  disconnect(qApp, nullptr, this, nullptr);
  session_.SetObserver(nullptr);
}

// Without a window manager nothing acts on the maximised state, and the
// window fills the screen itself at once, so that its first frame is
// full-size. (With one, the manager maximises it; a geometry set before
// then would end the maximised state. Before showing is too early: Qt
// applies the widget's geometry when it shows the window.)
void SizingWindow::Start() {
  showMaximized();
  if (!WindowManagerRuns()) FillScreenIfNotMaximised();
  raise();
  activateWindow();
}

void SizingWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu2"));
  bar->setNativeMenuBar(false);
  HighlightActiveMenuItem(bar);
  k1_ = bar->addAction(QStringLiteral("ÇIKIŞ"));
  k1_->setObjectName(QStringLiteral("k1"));
  connect(k1_, &QAction::triggered, this, &SizingWindow::k1Click);
}

void SizingWindow::BuildClient() {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("ClientScroller"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);

  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("Client"));
  client_->setMinimumSize(kClientWidth, kClientHeight);
  client_->setAutoFillBackground(true);
  StyleCellArea(client_);  // the header group inherits it too
  client_->installEventFilter(this);  // keeps the header group at full width

  header_ = new HeaderGroupBox(client_);
  header_->setObjectName(QStringLiteral("HeaderGroup"));
  header_->setGeometry(0, 0, kClientWidth, kHeaderHeight);

  scroll_->setWidget(client_);
  setCentralWidget(scroll_);
}

void SizingWindow::BuildLabels() {
  for (const LabelPlace& place : LabelPlaces()) {
    const bool inHeader = place.area == Area::Header;
    QWidget* parent = inHeader ? static_cast<QWidget*>(header_) : client_;
    const QString text = place.banner == BannerField::None ? report::FromUtf8(place.text)
                                                                   : BannerText(place.banner, maker_);
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StyleLabel(label, place.style);
    // A label that names one cell is that cell's buddy: screen readers on
    // Linux announce a list box by the label it is labelled by.
    if (place.names != 0) label->setBuddy(cells_[place.names]);
    if (place.width > 0) {
      label->setGeometry(place.x, place.y, place.width, place.height);
      FitTextToWidth(label);
    } else {
      label->move(place.x, place.y);
      label->adjustSize();
      // A label never reaches past the extent of the controls.
      if (!inHeader && label->geometry().right() >= kClientWidth) {
        label->resize(kClientWidth - place.x, label->height());
        FitTextToWidth(label);
      }
    }
    if (place.style == LabelStyle::HeaderText) {
      label->lower();  // a white label stays under the cells beside it
    } else {
      // The headings stand on top, so that no cell box hides a descender
      // of the heading line just above it; clicks go through them.
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
}

void SizingWindow::BuildCells() {
  for (const CellPlace& place : CellPlaces()) {
    const gh::CellInfo& info = gh::Info(place.cell);
    QWidget* parent = place.area == Area::Header ? static_cast<QWidget*>(header_) : client_;
    QWidget* box = nullptr;
    if (info.kind == gh::CellKind::List) {
      auto* list = new CellComboBox(info.id, parent);
      QStringList items;
      items.reserve(static_cast<qsizetype>(info.items.size()));
      for (std::string_view item : info.items) items.append(report::FromUtf8(item));
      // A plain list of texts: a thousand items cost far less than as
      // QComboBox's own item model.
      list->setModel(new QStringListModel(items, list));
      list->setCurrentIndex(-1);  // no item chosen, empty text
      connect(list, &CellComboBox::picked, this, &SizingWindow::UserPicked);
      connect(list, &CellComboBox::edited, this, &SizingWindow::UserEdited);
      connect(list, &CellComboBox::refused, this, &SizingWindow::RefuseLongText);
      connect(list, &CellComboBox::returned, this, &SizingWindow::TakeNamedItem);
      lists_[info.id] = list;
      box = list;
    } else {
      auto* edit = new CellEdit(info.id, parent);
      connect(edit, &CellEdit::edited, this, &SizingWindow::UserEdited);
      connect(edit, &CellEdit::refused, this, &SizingWindow::RefuseLongText);
      edits_[info.id] = edit;
      box = edit;
    }
    box->setObjectName(report::FromUtf8(info.control));
    // A screen reader names the box by its label (and month), then reads
    // its text: "ŞUBAT GEREKLİ ENERJİ 4118".
    const QString title = QString::fromStdString(gh::CellTitle(info.id));
    box->setAccessibleName(title);
    if (auto* list = lists_[info.id]) list->lineEdit()->setAccessibleName(title);
    box->setGeometry(place.x, place.y, place.width, place.height);
    // Computed cells take no typing, and the focus only from a left click
    // (to copy their value: CellEdit), never from Tab.
    if (info.entry != gh::Entry::Input) {
      auto* edit = static_cast<CellEdit*>(box);
      edit->setReadOnly(true);
      connect(edit, &CellEdit::copyAsked, this, [this, cell = info.id] { CopyValue(cell); });
    }
    cells_[info.id] = box;
  }
  edits_[gh::cell::Persons]->setToolTip(QStringLiteral("KİŞİ SAYISI GİRİNİZ"));
}

void SizingWindow::BuildTabOrder() {
  const auto& order = TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(cells_[order[i - 1]], cells_[order[i]]);
  // Out of the tab order, the computed cells take no focus by policy (a
  // left click gives it: CellEdit); set after the order, which Qt arranges
  // around the widgets that take the focus.
  for (CellEdit* edit : edits_)
    if (edit && edit->computed()) edit->setFocusPolicy(Qt::NoFocus);
}

// The copy command is an action of the client area: its shortcut works in
// the whole window, also while a box has the focus (no box uses
// Ctrl+Shift+C), and a right click on the background, the header group, a
// label or a computed cell (a disabled box passes the click on) offers it.
// The input boxes keep their own editing menus.
void SizingWindow::BuildCopyCommand() {
  copySheet_ = new QAction(QStringLiteral("Tabloyu kopyala"), this);
  copySheet_->setObjectName(QStringLiteral("CopySheet"));
  copySheet_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  copySheet_->setShortcutContext(Qt::WindowShortcut);
  connect(copySheet_, &QAction::triggered, this, &SizingWindow::CopySheet);
  client_->addAction(copySheet_);
  client_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(client_, &QWidget::customContextMenuRequested, this, &SizingWindow::ShowContextMenu);
}

// The background's menu: its commands; on a computed cell "Değeri kopyala"
// first.
void SizingWindow::ShowContextMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("ContextMenu"));
  CellEdit* computed = nullptr;
  for (QWidget* w = client_->childAt(at); w != nullptr && w != client_; w = w->parentWidget())
    if (auto* edit = qobject_cast<CellEdit*>(w); edit && edit->computed()) computed = edit;
  if (computed) {
    const CellId cell = computed->cell();
    QAction* copy = menu.addAction(QStringLiteral("Değeri kopyala"), [this, cell] { CopyValue(cell); });
    copy->setObjectName(QStringLiteral("CopyValue"));
    copy->setShortcut(QKeySequence::Copy);
    menu.addSeparator();
  }
  menu.addActions(client_->actions());
  menu.exec(client_->mapToGlobal(at));
}

void SizingWindow::CopyValue(CellId cell) {
  QApplication::clipboard()->setText(QString::fromStdString(session_.Text(cell)));
}

// "Geri al" and "Yinele" in "HESAP", after "Ekonomi…", with "Tabloyu
// kopyala". The keys reach the window outside a text box: a box takes them
// for its own undo.
void SizingWindow::BuildUndoCommands() {
  const auto command = [this](const char* text, const char* name, QKeySequence keys, auto run) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    return action;
  };
  undo_ = command("Geri al", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z),
                  [this] { Act([](session::Session& s) { return s.Undo(); }); });
  redo_ = command("Yinele", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y),
                  [this] { Act([](session::Session& s) { return s.Redo(); }); });
  const auto enable = [this] {
    undo_->setEnabled(session_.CanUndo());
    redo_->setEnabled(session_.CanRedo());
  };
  enable();
  connect(this, &SizingWindow::actionEnded, this, enable);
  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("HESAP"));
  menu->addSeparator();
  menu->addActions({undo_, redo_});
  menu->addSeparator();
  menu->addAction(copySheet_);
}

void SizingWindow::BuildHelpMenu() {
  auto* menu = new QMenu(QStringLiteral("YARDIM"), menuBar());
  menu->setObjectName(QStringLiteral("YARDIM"));
  help_ = menu->addAction(QStringLiteral("Yardım"), this, [this] {
    helpWindow()->show();
    helpWindow()->raise();
    helpWindow()->activateWindow();
  });
  help_->setObjectName(QStringLiteral("Help"));
  help_->setShortcut(QKeySequence(Qt::Key_F1));
  help_->setShortcutContext(Qt::WindowShortcut);
  addAction(help_);
  about_ = menu->addAction(QStringLiteral("Hakkında"), this, [this] {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Hakkında"), QString::fromStdString(session::text::About(GH_VERSION)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
  });
  about_->setObjectName(QStringLiteral("About"));
  menuBar()->addMenu(menu);
}

QDialog* SizingWindow::helpWindow() {
  if (helpWindow_) return helpWindow_;
  helpWindow_ = new QDialog(this, Qt::Window);
  helpWindow_->setObjectName(QStringLiteral("HelpWindow"));
  helpWindow_->setWindowTitle(QStringLiteral("Yardım"));
  auto* text = new QTextBrowser(helpWindow_);
  text->setObjectName(QStringLiteral("HelpText"));
  text->setOpenLinks(false);
  text->setMarkdown(QString::fromStdString(session::text::HelpPage()));
  auto* layout = new QVBoxLayout(helpWindow_);
  layout->addWidget(text);
  helpWindow_->resize(720, 640);
  return helpWindow_;
}

void SizingWindow::ShowFileNotice(const QString& text) {
  fileNotice_->SetText(text);
  fileNotice_->setToolTip(text);
  fileNotice_->show();
}

// A file dropped on the window opens as with "Aç…" (the first, when
// several are dropped).
void SizingWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void SizingWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  const QString path = urls.front().toLocalFile();
  // After the drop has ended: a question or a box would hold it open.
  Defer([this, path] { files_->OpenDropped(path); });
}

// "HESAP" after "DOSYA", before "ÇIKIŞ"; F5 anywhere in the window.
void SizingWindow::BuildRecomputeCommand() {
  recompute_ = new QAction(report::FromUtf8(session::text::kRecompute), this);
  recompute_->setObjectName(QStringLiteral("Recompute"));
  recompute_->setShortcut(QKeySequence(Qt::Key_F5));
  recompute_->setShortcutContext(Qt::WindowShortcut);
  connect(recompute_, &QAction::triggered, this, &SizingWindow::Recompute);
  auto* menu = new QMenu(QStringLiteral("HESAP"), menuBar());
  menu->setObjectName(QStringLiteral("HESAP"));
  menu->addAction(recompute_);
  menuBar()->insertMenu(k1_, menu);
  addAction(recompute_);  // the shortcut works while the menu is closed
}

// "Ekonomi…" after "Yeniden hesapla"; Ctrl+Shift+E anywhere in the window
// (Ctrl+E alone would not reach it from a box: on X11 a text box takes it
// as "to the end of the line").
void SizingWindow::BuildEconomicsCommand() {
  economics_ = new QAction(QStringLiteral("Ekonomi…"), this);
  economics_->setObjectName(QStringLiteral("Economics"));
  economics_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  economics_->setShortcutContext(Qt::WindowShortcut);
  connect(economics_, &QAction::triggered, this, [this] { economicsWindow()->Open(); });
  menuBar()->findChild<QMenu*>(QStringLiteral("HESAP"))->addAction(economics_);
  addAction(economics_);
}

void SizingWindow::BuildOptionsCommand() {
  options_ = new QAction(report::FromUtf8(session::text::kOptionsTitle) + QStringLiteral("…"), this);
  options_->setObjectName(QStringLiteral("Options"));
  connect(options_, &QAction::triggered, this, [this] { optionsWindow()->Open(); });
  menuBar()->findChild<QMenu*>(QStringLiteral("HESAP"))->addAction(options_);
}

OptionsWindow* SizingWindow::optionsWindow() {
  if (!optionsWindow_) optionsWindow_ = new OptionsWindow(*this);
  return optionsWindow_;
}

EconomicsWindow* SizingWindow::economicsWindow() {
  if (!economicsWindow_) economicsWindow_ = new EconomicsWindow(*this);
  return economicsWindow_;
}

void SizingWindow::SetEconomicInputs(const session::EconomicInputs& inputs) {
  if (session_.SetEconomicInputs(inputs)) emit economicInputsChanged();
}

void SizingWindow::SetEconomicInput(std::size_t row, std::string text) {
  if (session_.SetEconomicInput(row, std::move(text))) emit economicInputsChanged();
}

std::optional<session::Quotation> SizingWindow::Quotation() const { return session_.QuotationNow(); }

// The line that counts the stale figures: in the header group under the
// maker's banner, where no box stands; on the stale cells' background.
void SizingWindow::BuildStaleNotice() {
  staleNotice_ = new NoticeLine(header_);
  staleNotice_->setObjectName(QStringLiteral("StaleNotice"));
  staleNotice_->setFont(FaceFont(8, true));
  staleNotice_->setGeometry(kStaleNoticeX, kStaleNoticeY, kStaleNoticeWidth, kStaleNoticeHeight);
  staleNotice_->hide();
  fileNotice_ = new NoticeLine(client_);
  fileNotice_->setObjectName(QStringLiteral("FileNotice"));
  fileNotice_->setFont(FaceFont(8));
  fileNotice_->setGeometry(kFileNoticeX, kFileNoticeY, kFileNoticeWidth, kFileNoticeHeight);
  fileNotice_->hide();
  surplusNotice_ = new NoticeLine(header_);
  surplusNotice_->setObjectName(QStringLiteral("SurplusNotice"));
  surplusNotice_->setFont(FaceFont(8, true));
  surplusNotice_->SetBackground(QColor(214, 232, 255));
  surplusNotice_->setGeometry(kStaleNoticeX, kSurplusNoticeY, kStaleNoticeWidth, kStaleNoticeHeight);
  surplusNotice_->hide();
}

// After each user action: the inputs that make no sense marked, the district
// list opened at the chosen province's entry, the months of surplus heat
// named.
void SizingWindow::UpdateSenseMarks() {
  if (!activated_) return;
  implausible_ = session_.ImplausibleInputsNow();
  std::array<QString, session::kInputCount> words;
  for (const session::Implausible& bad : implausible_) words[bad.row] = QString::fromStdString(bad.message);
  for (std::size_t row = 0; row < session::kInputCount; ++row) MarkImplausible(cells_[session::kInputs[row].cell], words[row]);
  const std::optional<std::size_t> offer = session_.DistrictToOffer();
  lists_[gh::cell::District]->SetFirstOffered(offer ? static_cast<int>(*offer) : -1);
  const std::vector<int> months = session_.SurplusMonthsNow();
  surplusNotice_->SetText(QString::fromStdString(session::SurplusNotice(months)));
  surplusNotice_->setToolTip(QString::fromStdString(session::SurplusSentence(months)));
  surplusNotice_->setAccessibleDescription(surplusNotice_->toolTip());
  surplusNotice_->setVisible(!months.empty());
}

QString SizingWindow::StaleWords() { return QString::fromStdString(session::Session::StaleWords()); }

// After each user action the cells the session finds stale are marked, and
// one line counts them.
void SizingWindow::UpdateStaleMarks() {
  const std::vector<CellId>& now = session_.staleCells();
  if (now == marked_) return;
  std::array<bool, gh::kCellSlots> marked{};
  for (CellId cell : now) marked[cell] = true;
  const QString words = StaleWords();
  for (CellId cell : marked_)
    if (!marked[cell] && edits_[cell]) edits_[cell]->SetStale(QString());
  for (CellId cell : now)
    if (edits_[cell]) edits_[cell]->SetStale(words);
  marked_ = now;
  if (marked_.empty()) {
    staleNotice_->hide();
  } else {
    staleNotice_->SetText(QString::fromStdString(session_.StaleNotice()));
    staleNotice_->show();
  }
}

void SizingWindow::Recompute() {
  Act([](session::Session& s) { return s.Recompute(); });
}

void SizingWindow::ShowChosenItems() {
  for (const CellId list : kListCells) {
    CellComboBox* box = lists_[list];
    const int chosen = session_.Selected(list);
    if (box->currentIndex() != chosen) box->setCurrentIndex(chosen);  // no pick: only the person picks
    box->SetCellText(QString::fromStdString(session_.Text(list)));
  }
}

// A copied table that keeps stale figures says which, in a last line.
void SizingWindow::CopySheet() {
  if (!MayReportStaleFigures()) return;
  Contain([this] { QApplication::clipboard()->setText(QString::fromStdString(session_.CopiedTable())); });
}

bool SizingWindow::MayReportImplausibleInputs() {
  if (implausible_.empty()) return true;
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramTitle),
                  QString::fromStdString(session::ImplausibleQuestion(implausible_)), QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("ImplausibleReportBox"));
  QPushButton* asIs = box.addButton(QString::fromStdString(std::string(session::text::kAsIs)), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QString::fromStdString(std::string(session::text::kCancel)), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == asIs;
}

// A report first asks about inputs that make no sense, then about stale
// figures.
bool SizingWindow::MayReportStaleFigures() {
  if (!MayReportImplausibleInputs()) return false;
  const std::optional<session::StaleReportQuestion> question = session_.StaleReportQuestionNow();
  if (!question) return true;
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramTitle), QString::fromStdString(question->text),
                  QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("StaleReportBox"));
  QPushButton* recompute = box.addButton(QString::fromStdString(question->recompute), QMessageBox::AcceptRole);
  QPushButton* asIs = box.addButton(QString::fromStdString(question->asIs), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QString::fromStdString(question->cancel), QMessageBox::RejectRole);
  box.setDefaultButton(recompute);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == recompute) {
    Recompute();
    return true;
  }
  return box.clickedButton() == asIs;
}

bool SizingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    header_->setGeometry(0, 0, client_->width(), kHeaderHeight);
  }
  return QMainWindow::eventFilter(watched, event);
}

// The window is painted whole into a fresh image (8 MB at 1920 x 1080)
// whenever it takes a new size, and the kernel would fault its pages in one
// by one as the painting first reaches each; asked for all at once, it puts
// them in place in a fraction of that time. The window paints before any
// box in it, once the image has its size.
void SizingWindow::paintEvent(QPaintEvent* event) {
  PutWindowImageInPlace(backingStore(), preparedImage_);
  QMainWindow::paintEvent(event);
}

bool SizingWindow::event(QEvent* event) {
  // FormActivate: once, when the window first becomes the active window.
  // Coming back from a message box or another program does not run it.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    // From here on every figure follows the inputs: what a cascade leaves
    // stale takes the fresh entry's text in the same action.
    session_.FollowInputs(true);
    session_.TrackStale(true);  // and what a failure leaves is marked
    Defer([this] {
      FillScreenIfNotMaximised();
      FormActivate();
    });
  }
  return QMainWindow::event(event);
}

// A window manager maximises the window before it first becomes active.
// Without one (a bare X server) nothing acts on the maximised state, and the
// window fills the screen itself.
void SizingWindow::FillScreenIfNotMaximised() {
  if (isMaximized() && geometry() == normalGeometry() && screen() && windowHandle()) {
    // Through the platform window: QWidget::setGeometry would end the
    // maximised state and forget the restored geometry.
    windowHandle()->setGeometry(screen()->availableGeometry());
  }
}

// Every action of the session goes through here. While one runs (a message
// box may hold it open), deferred actions wait; they run once it has ended,
// however it ends.
//
// The session batches the messages of a cascade; they are shown in one box
// when the outermost action has ended (no input is possible while a box is
// open, so the sheet ends as with one box per message), after the boxes
// took their texts and before the stale marks are brought up to date.
void SizingWindow::Act(const std::function<session::Outcome(session::Session&)>& action) {
  const bool outermost = engine_calls_ == 0;
  const session::EconomicInputs economicsBefore = session_.economicInputs();
  bool chosenItems = false;
  {
    const Raise busy(engine_calls_);
    session::Outcome outcome;
    Contain([&] { outcome = action(session_); });
    chosenItems = outcome.showChosenItems;
    Contain([&] { ShowChangedTexts(outcome.changed); });
    if (outcome.failure) ReportUnexpected(QString::fromStdString(*outcome.failure));
    if (outcome.refusal) ShowNotice(this, QStringLiteral("TooLongMessage"), QString::fromStdString(*outcome.refusal));
    if (outermost) {
      Contain([this] { UpdateStaleMarks(); });
      Contain([this] { UpdateSenseMarks(); });
      Contain([&] { ShowActionMessages(outcome); });
    }
  }
  if (outermost) emit actionEnded();
  RunPending();
  if (chosenItems) ShowChosenItems();
  if (session_.economicInputs() != economicsBefore) emit economicInputsChanged();
}

void SizingWindow::ShowActionMessages(const session::Outcome& outcome) {
  if (outcome.messages.empty()) return;
  QList<ActionMessage> messages;
  for (const session::OutcomeMessage& m : outcome.messages)
    messages.append({m.kind, QString::fromStdString(m.text), QString::fromStdString(m.details), m.count});
  const QString field = outcome.field != 0 ? QString::fromStdString(gh::CellTitle(outcome.field)) : QString();
  gh::ui::ShowActionMessages(this, field, messages);
}

// Nothing escapes into Qt's event loop: a failure of the window's own
// drawing (the session contains those of an action and tells them in its
// outcome), such as memory running out, is shown in an error box.
template <typename F>
void SizingWindow::Contain(F&& action) {
  try {
    action();
  } catch (const std::bad_alloc&) {
    ReportUnexpected(QString::fromStdString(session::Session::OutOfMemoryText()));
  } catch (const std::exception& failure) {
    ReportUnexpected(QString::fromStdString(session::Session::UnexpectedFailureText(failure.what())));
  } catch (...) {
    ReportUnexpected(QString::fromStdString(session::Session::UnexpectedFailureText(nullptr)));
  }
}

void SizingWindow::ReportUnexpected(const QString& text) noexcept {
  try {
    const Raise busy(engine_calls_);
    ShowError(this, text);
  } catch (...) {
    // Not even the box could be shown; the window goes on as it is.
  }
}

// A text longer than a cell takes is refused by its box, which keeps its
// text; the session is not called.
void SizingWindow::RefuseLongText(CellId /*cell*/) {
  Contain([this] {
    const Raise busy(engine_calls_);
    ShowNotice(this, QStringLiteral("TooLongMessage"), QString::fromStdString(session::Session::TooLongText()));
  });
  RunPending();
}

void SizingWindow::FormActivate() {
  Act([](session::Session& s) { return s.Activate(); });
  emit formActivated();
}

void SizingWindow::DriveEngine(const std::function<void()>& call) {
  Act([&](session::Session& s) { return s.Run([&](Engine&) { call(); }); });
}

void SizingWindow::k1Click() { close(); }

void SizingWindow::UserEdited(CellId cell, const QString& text) {
  const std::string typed = text.toStdString();
  Act([&](session::Session& s) { return s.Edit(cell, typed); });
}

void SizingWindow::UserPicked(CellId cell, int index) {
  Act([&](session::Session& s) { return s.Choose(cell, index); });
}

// Return in a list's text: the item the text names is taken, as on leaving.
void SizingWindow::TakeNamedItem(CellId list) {
  Act([&](session::Session& s) { return s.TakeNamedItem(list); });
}

CellId SizingWindow::InputCellOf(QWidget* widget) const {
  for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (auto* edit = qobject_cast<CellEdit*>(w)) return edit->computed() ? 0 : edit->cell();
    if (auto* list = qobject_cast<CellComboBox*>(w)) return list->cell();
  }
  return 0;
}

// The focus leaving an input cell for another control of this window runs
// the cell's exit rule (Edit5Exit for DesiredTemp). A message box taking the
// focus, or another program, is not another control of the window. The
// rule runs from the event loop, so that the key or click that moved the
// focus is handled completely before a message can open.
//
// The menu bar takes the focus only from the keyboard (Alt), and gives it
// back on Escape; that is no move to another control. The check waits until
// the focus goes from the menu bar to a control other than the one it came
// from.
void SizingWindow::FocusChanged(QWidget* old, QWidget* now) {
  if (!old || !now || old->window() != this || now->window() != this) return;
  if (now == menuBar()) {
    focusBeforeMenu_ = old;
    return;
  }
  if (old == menuBar()) {
    old = focusBeforeMenu_;
    focusBeforeMenu_ = nullptr;
    if (!old) return;
  }
  const CellId left = InputCellOf(old);
  if (left == 0 || left == InputCellOf(now)) return;
  Defer([this, left] { Act([&](session::Session& s) { return s.Leave(left); }); });
}

void SizingWindow::Defer(std::function<void()> action) {
  QMetaObject::invokeMethod(
      this,
      [this, action = std::move(action)] {
        if (engine_calls_ > 0) {
          pending_.push_back(action);
        } else {
          Contain(action);
        }
      },
      Qt::QueuedConnection);
}

void SizingWindow::RunPending() {
  while (engine_calls_ == 0 && !pending_.empty()) {
    auto action = std::move(pending_.front());
    pending_.erase(pending_.begin());
    Contain(action);
  }
}

// Inside an action a box takes its cell's text once, when the action ends
// (a cascade rewrites many cells several times; the outcome lists each
// once); a change made outside one is shown at once.
void SizingWindow::CellChanged(CellId cell, const std::string& text, Origin origin) {
  const QString shown = QString::fromStdString(text);
  if (!session_.InAction()) {
    ShowText(cell, shown);
    RepaintComputedCells({&cell, 1});
  }
  emit cellChanged(cell, shown, origin == Origin::User);
}

void SizingWindow::ShowText(CellId cell, const QString& text) {
  if (CellEdit* edit = edits_[cell]) {
    edit->SetCellText(text);
  } else if (CellComboBox* list = lists_[cell]) {
    list->SetCellText(text);
  }
}

void SizingWindow::RepaintComputedCells(std::span<const CellId> cells) {
  std::vector<std::pair<QWidget*, QRect>> areas;  // (area, rectangle in it)
  for (CellId cell : cells) {
    QWidget* box = cells_[cell];
    if (!edits_[cell] || !edits_[cell]->computed()) continue;  // an input box repaints itself
    QWidget* area = box->parentWidget();
    const QRect at = box->geometry();
    const auto same = [&](const auto& a) { return a.first == area && (area != client_ || a.second.left() == at.left()); };
    const auto column = std::find_if(areas.begin(), areas.end(), same);
    if (column == areas.end() || area != client_) {
      areas.emplace_back(area, at);
    } else {
      column->second |= at;
    }
  }
  for (const auto& [area, rect] : areas) area->update(rect);
}

void SizingWindow::ShowChangedTexts(const std::vector<CellId>& cells) {
  for (const CellId cell : cells) ShowText(cell, QString::fromStdString(session_.Text(cell)));
  RepaintComputedCells(cells);
}

// A message inside an action comes in its outcome; one outside any action
// is shown at once.
void SizingWindow::ShowMessage(const gh::Message& message) {
  if (!session_.InAction()) ShowSheetMessage(this, message);
}

void SizingWindow::ReturnFocus(CellId cell) {
  activateWindow();
  cells_[cell]->setFocus(Qt::OtherFocusReason);
}

}  // namespace gh::ui
