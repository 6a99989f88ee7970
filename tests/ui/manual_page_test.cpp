// The window program's manual page names every command the window offers:
// each menu, each command of a menu and of the background's context menu,
// and each command's keys. A command added without a word in the page fails
// here.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <fstream>
#include <sstream>

#include "gui_test.hpp"

namespace gh::ui::testing {
namespace {

// The page as a reader sees its words: roff's font changes, escapes of the
// minus sign and zero-width guards dropped.
QString ManualPageText() {
  std::ifstream in(std::string(GH_SOURCE_DIR) + "/packaging/gunes-hesap.1");
  std::stringstream text;
  text << in.rdbuf();
  QString page = QString::fromStdString(text.str());
  page.replace(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")), QString());
  page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  page.replace(QStringLiteral("\\&"), QString());
  return page;
}

class ManualPage : public WindowTest {};

TEST_F(ManualPage, NamesEveryCommandAndItsKeys) {
  const QString page = ManualPageText();
  ASSERT_FALSE(page.isEmpty());

  QList<QAction*> commands;
  for (QAction* entry : form().menuBar()->actions()) {
    EXPECT_TRUE(page.contains(entry->text())) << "menu " << entry->text().toStdString();
    if (entry->menu()) commands += entry->menu()->actions();
  }
  commands += form().client()->actions();
  ASSERT_GE(commands.size(), 6);
  for (QAction* command : commands) {
    if (command->isSeparator()) continue;
    const std::string name = command->text().toStdString();
    EXPECT_TRUE(page.contains(command->text())) << "command " << name;
    for (const QKeySequence& keys : command->shortcuts())
      EXPECT_TRUE(page.contains(keys.toString(QKeySequence::PortableText))) << name << " keys";
  }
}

TEST_F(ManualPage, NamesTheArgumentAndEveryExitStatus) {
  const QString page = ManualPageText();
  EXPECT_TRUE(page.contains(QStringLiteral(".RI [ FILE ]")));
  const qsizetype status = page.indexOf(QStringLiteral(".SH EXIT STATUS"));
  ASSERT_GE(status, 0);
  for (const char* code : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"})
    EXPECT_GT(page.indexOf(QString::fromLatin1(code), status), status) << code;
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
