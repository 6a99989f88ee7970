// The message boxes on a small screen (1366 × 768): a long quoted text
// keeps the box within the screen, the whole text stands in the box's
// details; and Qt's own texts (the OK button, a text box's menu) are Turkish.
#include <QMenu>

#include "gui_test.hpp"

namespace gh::ui::testing {
namespace {

using MessageBoxes = WindowTest;

// What a long pasted text makes of a failure: the quote shortened in the
// box's text, the whole text in its details; and, where nothing shortened
// the quote, a text of a thousand characters without a blank.
TEST_F(MessageBoxes, LongTextsKeepTheBoxWithinTheScreen) {
  // 1366 × 768 on the offscreen platform; on an X server, its screen.
  const QRect screen = form().screen()->availableGeometry();
  if (qEnvironmentVariableIsEmpty("GH_UI_TEST_PLATFORM")) {
    ASSERT_EQ(screen, QRect(0, 0, 1366, 768));
  }
  const std::string whole(1000, '7');
  const std::string shortened = "'" + whole.substr(0, 40) + "…' geçerli bir kayan noktalı sayı değil";
  const std::string unbroken = "'" + whole + "' geçerli bir kayan noktalı sayı değil";
  const std::string spaced = [] {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "1.5 1.5 1.";
    return "'" + text + "' geçerli bir kayan noktalı sayı değil";
  }();
  struct Case {
    const char* what;
    Message message;
    bool error;
  };
  const Case cases[] = {
      {"shortened quote with details", {MessageKind::Conversion, shortened, whole}, true},
      {"a thousand characters without a blank", {MessageKind::Conversion, unbroken, {}}, true},
      {"a thousand characters with blanks", {MessageKind::Conversion, spaced, {}}, true},
      {"a range message", {MessageKind::Occupancy, "Lütfen 0-1 arası bir değer giriniz", {}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QRect detailsFrame;
    MessageWatcher watcher([&](const SeenBox&) {
      // Opening the details keeps the box within the screen as well.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole) QTest::mouseClick(button, Qt::LeftButton);
      }
      QApplication::processEvents();
      detailsFrame = box->frameGeometry();
    });
    form().ShowMessage(c.message);
    ASSERT_EQ(watcher.seen().size(), 1u);
    const SeenBox& box = watcher.seen().front();
    EXPECT_EQ(box.name, c.error ? "ErrorBox" : "RangeMessage");
    EXPECT_EQ(box.text, Q(c.message.text));
    EXPECT_EQ(box.details, Q(c.message.details));
    EXPECT_EQ(box.okText, "Tamam");
    EXPECT_TRUE(screen.contains(box.frame)) << box.frame.width() << " × " << box.frame.height();
    EXPECT_TRUE(screen.contains(detailsFrame)) << detailsFrame.width() << " × " << detailsFrame.height();
  }
}

// A text box's editing menu is Qt's own, in Turkish.
TEST_F(MessageBoxes, TextBoxMenuIsTurkish) {
  QLineEdit* persons = form().EditCell(cell::Persons);
  QStringList shown;
  QTimer::singleShot(50, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) shown << action->text().section('\t', 0, 0);  // without the shortcut
      }
      menu->close();
    }
  });
  QTest::mouseClick(form().windowHandle(), Qt::RightButton, {}, persons->mapTo(&form(), QPoint(5, 5)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, (QStringList{"&Geri al", "&Yinele", "Ke&s", "&Kopyala", "Ya&pıştır", "Sil", "Tümünü Seç"}));
}

// Without Qt's translation files the program goes on, in English where Qt
// speaks for itself.
TEST(QtTurkish, MissingTranslationIsNoFailure) {
  EXPECT_FALSE(InstallQtTurkish(*QCoreApplication::instance(), QStringLiteral("/nonexistent")));
  EXPECT_TRUE(InstallQtTurkish(*QCoreApplication::instance()));
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv, 1366, 768); }
