// Shared pieces of the window tests: the program's main() on the offscreen
// platform with a 1920 × 1080 screen, a fixture with a started window, and
// helpers that act as the user would (keys, clicks, closing message boxes).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/sizing_window.hpp"
#include "ui/translation.hpp"

// Qt's private interface of the platform: the only way to deliver a wheel
// event as the platform does (spontaneous, giving the focus by policy).
#include <qpa/qwindowsysteminterface.h>

namespace gh::ui::testing {

// The offscreen platform's screen is 800 × 800 unless configured; the
// window is drawn for a 1920 × 1080 screen at 96 dpi. Each test process
// writes a configuration of its own (test programs run in parallel, and a
// file shared by all of them was once missing while another rewrote it);
// it is removed when the process's tests have run.
inline std::string WriteScreenConfig(int width, int height) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(GH_BINARY_DIR) / "tests" / "ui";
  fs::create_directories(dir);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const fs::path file = dir / ("offscreen-" + size + "-" + std::to_string(::getpid()) + ".json");
  std::ofstream out(file);
  out << R"({ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,)"
      << R"( "screens": [ { "name": "screen-)" << size << R"(", "x": 0, "y": 0,)"
      << R"( "width": )" << width << R"(, "height": )" << height
      << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
  return file.string();
}

// Lets the event loop run until it is idle: every event waiting, and those
// their handling posts in turn, delivered (a message box they open is
// answered by a MessageWatcher meanwhile). Before a check that something did
// NOT happen; no time passes for it, so the check cannot pass or fail by
// how fast the machine is.
inline void WaitUntilIdle() {
  for (int round = 0; round < 4; ++round) {
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    while (!reached) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
  }
}

// The offscreen platform warns about every window feature it lacks.
inline void QuietPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The program's main() as the window program sets it up, on a screen of
// the given size.
inline int RunGuiTests(int argc, char** argv, int screenWidth = 1920, int screenHeight = 1080) {
  qInstallMessageHandler(QuietPlatformWarnings);
  const std::string config = WriteScreenConfig(screenWidth, screenHeight);
  // GH_UI_TEST_PLATFORM=xcb runs the tests on an X server instead, e.g.
  // under xvfb-run -s "-screen 0 1920x1080x24".
  const QByteArray platform = qgetenv("GH_UI_TEST_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen:configfile=") + config.c_str() : platform);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("gunes-hesap"));
  // The user's own settings (the installer's details) are never read or
  // written: every test program keeps its settings in a directory of its own.
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  if (!InstallQtTurkish(app)) std::fprintf(stderr, "Qt's Turkish translation is not installed\n");
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::filesystem::remove(config);
  return status;
}

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs a program and returns its standard output; fails the test when it
// does not end with code 0.
inline QString RunProgram(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// What a message box showed.
struct SeenBox {
  QString name;  // "ErrorBox", "RangeMessage" or "TooLongMessage"
  QString title;
  QString text;
  QString details;
  QString okText;  // the OK button's text
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QMessageBox::StandardButtons standardButtons;
  bool modal = false;
  QRect frame;
  QWidget* focusBefore = nullptr;  // the focus widget of the window below
};

// Answers every modal message box with OK, as a user would, and records it.
// `whileOpen` runs before OK is pressed, while the cascade waits. A box
// with a button labelled `press` ("Kaydetme") is answered with that button.
class MessageWatcher {
 public:
  explicit MessageWatcher(std::function<void(const SeenBox&)> whileOpen = {}, QString press = {})
      : whileOpen_(std::move(whileOpen)), press_(std::move(press)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }

  const std::vector<SeenBox>& seen() const { return seen_; }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box is marked once answered: the next box may have the same address.
    if (!box || !box->isVisible() || box->property("ghAnswered").toBool()) return;
    box->setProperty("ghAnswered", true);
    SeenBox seen;
    seen.name = box->objectName();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.details = box->detailedText();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) seen.okText = ok->text();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    seen.standardButtons = box->standardButtons();
    seen.modal = box->isModal();
    seen.frame = box->frameGeometry();
    seen_.push_back(seen);
    if (whileOpen_) whileOpen_(seen);
    for (QAbstractButton* button : box->buttons()) {
      if (!press_.isEmpty() && button->text() == press_) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      box->reject();
    }
  }

  QTimer timer_;
  std::vector<SeenBox> seen_;
  std::function<void(const SeenBox&)> whileOpen_;
  QString press_;
};

// A sized installation, entered straight into the engine: every column and
// figure filled.
inline void FillSheet(Engine& engine) {
  engine.Choose(cell::CollectorType, 0);
  engine.Choose(cell::City, 5);
  engine.Edit(cell::Persons, "4");
  engine.Edit(cell::UnitConsumption, "50");
  engine.Edit(cell::DesiredTemp, "45");
  engine.Edit(col::Occupancy[8], "0,5");
  engine.Choose(cell::DesignMonth, 2);
  engine.Choose(cell::District, 58);  // Gümüşhacıköy, under AMASYA
}

// A started window: maximised, active, the activation rule has run.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<SizingWindow>();
    form_->Start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QApplication::processEvents();
    QObject::connect(form_.get(), &SizingWindow::cellChanged,
                     [this](CellId cell, const QString& text, bool byUser) {
                       if (byUser) userChanges_.push_back({cell, text});
                       else ruleWrites_.push_back({cell, text});
                     });
  }
  void TearDown() override {
    form_.reset();
    QApplication::processEvents();
  }

  SizingWindow& form() { return *form_; }
  Engine& engine() { return form_->engine(); }
  // A cell's text as the window shows it: the session's sheet (while the
  // window follows the inputs, their fresh entry; engine() keeps the
  // cascade's own figures).
  QString Text(CellId cell) const { return Q(form_->session().Text(cell)); }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  // The user's keys and clicks. Type replaces the box's text, key by key.
  void Type(CellId cell, const QString& text) {
    QWidget* box = form_->Cell(cell);
    if (QApplication::focusWidget() != box) Click(cell);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }
  void Click(CellId cell) {
    QWidget* box = form_->Cell(cell);
    QWidget* target = box;
    if (auto* list = form_->ListCell(cell)) target = list->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
    QApplication::processEvents();
  }
  // One notch of the mouse wheel at `at` in `widget`, delivered as the
  // platform delivers it; `notches` > 0 turns it away from the user (up).
  void Wheel(QWidget* widget, QPoint at, int notches = -1) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint global = widget->mapToGlobal(at);
    const QPointF local = window->mapFromGlobal(global);
    // The platform speaks in device pixels (twice as many at 200 %).
    const qreal scale = window->devicePixelRatio();
    QWindowSystemInterface::handleWheelEvent(window, local * scale, QPointF(global) * scale, QPoint(),
                                             QPoint(0, 120 * notches));
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
  }
  // Opens the list and clicks item `index`.
  void Pick(CellId cell, int index) {
    CellComboBox* list = form_->ListCell(cell);
    if (QApplication::focusWidget() != list) Click(cell);
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release this early only closes the list
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
    QApplication::processEvents();
  }

  // The window keeps the cascade's own figures, as it does after an
  // unexpected failure: what no longer follows the inputs is marked stale
  // (the window otherwise brings it to the fresh entry in every action).
  void KeepCascadeFigures() { form_->session().FollowInputs(false); }

  // TORVANA S QT2, ANKARA, 4 persons, 50 l, 45 °C, MART, as a person enters
  // it through the window.
  void FillAnkara() {
    Pick(cell::CollectorType, 6);
    Pick(cell::City, 6);
    Type(cell::Persons, "4");
    Type(cell::UnitConsumption, "50");
    Type(cell::DesiredTemp, "45");
    Pick(cell::DesignMonth, 2);
  }

  // The user-origin changes reported for `cell`, in order.
  std::vector<QString> UserChangesOf(CellId cell) const {
    std::vector<QString> texts;
    for (const auto& [c, text] : userChanges_) {
      if (c == cell) texts.push_back(text);
    }
    return texts;
  }
  std::vector<QString> RuleWritesOf(CellId cell) const {
    std::vector<QString> texts;
    for (const auto& [c, text] : ruleWrites_) {
      if (c == cell) texts.push_back(text);
    }
    return texts;
  }
  void ForgetChanges() {
    userChanges_.clear();
    ruleWrites_.clear();
  }

  std::unique_ptr<SizingWindow> form_;
  std::vector<std::pair<CellId, QString>> userChanges_;
  std::vector<std::pair<CellId, QString>> ruleWrites_;
};

// `image` as it shows on the window's silver.
inline QImage OnSilver(const QImage& image) {
  QImage shown(image.size(), QImage::Format_RGB32);
  shown.setDevicePixelRatio(image.devicePixelRatio());
  shown.fill(QColor(192, 192, 192));
  QPainter painter(&shown);
  painter.drawImage(QPoint(0, 0), image);
  painter.end();
  return shown;
}

// A computed cell, which paints itself, looks exactly as the style draws a
// disabled text box of its size, font and colours holding the same text,
// on the window's silver.
inline void ExpectPaintedAsADisabledTextBox(SizingWindow& form, CellId cell) {
  const QString texts[] = {"", "1", "0,60", "-716", "4820", "151,666666666667", "3/4\"", "1E15", "ŞĞİ"};
  CellEdit* box = form.EditCell(cell);
  QLineEdit plain(box->parentWidget());
  plain.setGeometry(box->geometry());
  plain.setFont(box->font());
  plain.setPalette(box->palette());
  plain.setEnabled(false);
  plain.show();
  for (const QString& text : texts) {
    form.CellChanged(cell, text.toStdString(), Origin::Rule);
    plain.setText(text);
    plain.setCursorPosition(0);
    EXPECT_EQ(OnSilver(box->grab().toImage()), OnSilver(plain.grab().toImage()))
        << Info(cell).control << " showing " << text.toStdString();
  }
}

// An input cell looks exactly as the style draws its text box, with and
// without the keyboard focus (its frame is copied from a kept picture).
inline void ExpectFramedAsTheStyleDrawsIt(SizingWindow& form, CellId cell) {
  CellEdit* box = form.EditCell(cell);
  QStyle* own = box->style();
  const auto compare = [&](const char* state) {
    const QImage kept = OnSilver(box->grab().toImage());
    box->setStyle(QApplication::style());
    const QImage drawn = OnSilver(box->grab().toImage());
    box->setStyle(own);
    EXPECT_EQ(kept, drawn) << Info(cell).control << " " << state;
  };
  form.Cell(cell::CollectorType)->setFocus();
  QApplication::processEvents();
  compare("without the focus");
  box->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(box->hasFocus());
  compare("with the focus");
}

}  // namespace gh::ui::testing
