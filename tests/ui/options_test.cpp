// The "Seçenekler" window: opened from "HESAP", its table the session's
// comparison, following the sheet; adding the current sizing, applying,
// removing, renaming and recommending an option; nothing of the main form
// moves. Saves build/tests/ui/options_window.png for a person to look at.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include "gui_test.hpp"
#include "session/session.hpp"
#include "support/readme_sizing.hpp"
#include "ui/options_window.hpp"

namespace gh::ui::testing {
namespace {

// A README sizing plus economic inputs and three options A, B and C, with B (index 1) recommended;
// the window's table then has five columns at most, the current sizing in column 0 and option i in
// column i + 1.
const std::string kSizing = std::string(gh::test::kReadmeFile) +
                            "fuel = \"dogalgaz\"\nfuel-price = \"12,5\"\nprice = \"45.000\"\n"
                            "option.A.name = \"Seçenek A\"\noption.A.model = \"ARVEN QT1\"\n"
                            "option.A.persons = \"4\"\noption.A.litres = \"50\"\noption.A.temp = \"45\"\n"
                            "option.A.month = \"TEMMUZ\"\noption.A.price = \"52.000\"\n"
                            "option.B.name = \"Büyük aile\"\noption.B.model = \"TORVANA S QT2\"\n"
                            "option.B.persons = \"6\"\noption.B.litres = \"50\"\noption.B.temp = \"45\"\n"
                            "option.B.month = \"ŞUBAT\"\noption.B.price = \"61.000\"\n"
                            "option.C.name = \"Sıcak su\"\noption.C.model = \"TORVANA S QT2\"\n"
                            "option.C.persons = \"4\"\noption.C.litres = \"50\"\noption.C.temp = \"55\"\n"
                            "option.C.month = \"MART\"\noption.C.price = \"48.000\"\n"
                            "recommended-option = \"B\"\n";

class Options : public WindowTest {
 protected:
  void OpenSizing() {
    // Act wants an Outcome back; when OpenBytes yields anything else the expectation fails and an
    // empty Outcome is handed over, so the test goes on and fails where it checks.
    form().Act([](session::Session& s) {
      auto opened = s.OpenBytes(kSizing);
      EXPECT_TRUE(std::holds_alternative<session::Outcome>(opened));
      return std::holds_alternative<session::Outcome>(opened) ? std::get<session::Outcome>(opened)
                                                               : session::Outcome{};
    });
  }
  // Triggers the menu command only while the window is hidden, so calling this again in a test
  // returns the open window without reopening it.
  OptionsWindow& Window() {
    OptionsWindow* window = form().optionsWindow();
    if (!window->isVisible()) {
      form().optionsAction()->trigger();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return *window;
  }
  // The table's texts, a row a line, against the session's comparison.
  void ExpectTableIsTheComparison() {
    const session::Comparison comparison = form().session().ComparisonNow();
    QTableWidget* table = Window().table();
    // The sizes are asserted before any cell is read, so the loop below never indexes past the
    // comparison's rows or texts.
    ASSERT_EQ(table->columnCount(), static_cast<int>(comparison.columns.size()));
    ASSERT_EQ(table->rowCount(), static_cast<int>(comparison.rows.size()));
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c) {
        const auto& row = comparison.rows[static_cast<std::size_t>(r)];
        QString expected = QString::fromStdString(row.texts[static_cast<std::size_t>(c)]);
        // A cell the comparison marks best in its row shows " ★" after its text; e.g. "52.000" is
        // expected as "52.000 ★".
        if (row.best[static_cast<std::size_t>(c)]) expected += QStringLiteral(" ★");
        EXPECT_EQ(table->item(r, c)->text(), expected) << row.caption << " " << c;
      }
  }
};

TEST_F(Options, TheTableIsTheComparisonAndTheFormStays) {
  OpenSizing();
  std::vector<QRect> before;
  // Geometries are kept in kCells order, so the check at the end compares each cell with its own
  // earlier rectangle.
  for (const CellInfo& info : kCells) before.push_back(form().Cell(info.id)->geometry());

  QMenu* menu = form().menuBar()->findChild<QMenu*>(QStringLiteral("HESAP"));
  ASSERT_TRUE(menu->actions().contains(form().optionsAction()));
  EXPECT_EQ(form().optionsAction()->text(), QStringLiteral("Seçenekler…"));
  OptionsWindow& window = Window();
  ExpectTableIsTheComparison();
  // Header 2 is option B, the file's recommended option, one column after the current sizing.
  EXPECT_TRUE(window.table()->horizontalHeaderItem(2)->text().contains(QStringLiteral("önerilen")));
  EXPECT_FALSE(window.notes()->isVisible());

  // The comparison follows the sheet: a province changes every column.
  const QString demandBefore = window.table()->item(6, 1)->text();
  // Choosing province item 0 must change row 6 of column 1, so the file's province is taken to be
  // another one.
  form().Act([](session::Session& s) { return s.Choose(cell::City, 0); });
  ExpectTableIsTheComparison();
  EXPECT_NE(window.table()->item(6, 1)->text(), demandBefore);

  for (std::size_t i = 0; i < kCells.size(); ++i) EXPECT_EQ(form().Cell(kCells[i].id)->geometry(), before[i]);
}

TEST_F(Options, AddApplyRemoveRenameRecommend) {
  OpenSizing();
  OptionsWindow& window = Window();
  // Apply stays disabled while the current sizing's column is the chosen one.
  EXPECT_FALSE(window.applyButton()->isEnabled());  // the current sizing chosen: nothing to apply
  QTest::mouseClick(window.addButton(), Qt::LeftButton);
  EXPECT_EQ(window.table()->columnCount(), 5);
  // The added option takes the next free letter after A, B and C; with four options the add button
  // turns off.
  EXPECT_EQ(window.table()->horizontalHeaderItem(4)->text(), QStringLiteral("Seçenek D"));
  EXPECT_FALSE(window.addButton()->isEnabled());  // four options
  EXPECT_TRUE(form().session().IsModified());

  // Option index 1 is column 2, so after applying it columns 0 and 2 must match cell for cell once
  // the stars are stripped.
  window.ChooseOption(1);  // "Büyük aile"
  ASSERT_TRUE(window.applyButton()->isEnabled());
  QTest::mouseClick(window.applyButton(), Qt::LeftButton);
  EXPECT_EQ(Text(cell::Persons), QStringLiteral("6"));
  EXPECT_EQ(form().session().economicInputs().texts[session::econ::Price], "61.000");
  ExpectTableIsTheComparison();
  // The current sizing is now the option: the same figures in both columns.
  for (int r = 0; r < window.table()->rowCount(); ++r)
    EXPECT_EQ(window.table()->item(r, 0)->text().remove(QStringLiteral(" ★")),
              window.table()->item(r, 2)->text().remove(QStringLiteral(" ★")));

  // Option index 0 is column 1, which is why the renamed header is read at column 1.
  window.ChooseOption(0);
  window.RenameChosen(QStringLiteral("Ekonomik"));
  EXPECT_EQ(window.table()->horizontalHeaderItem(1)->text(), QStringLiteral("Ekonomik"));
  // The recommendation moves from B to the chosen A.
  QTest::mouseClick(window.recommendButton(), Qt::LeftButton);
  EXPECT_EQ(form().session().recommendedOption(), 0u);
  // Removing A, the option just recommended, leaves no recommendation and three options, so adding
  // is possible again.
  QTest::mouseClick(window.removeButton(), Qt::LeftButton);
  EXPECT_EQ(window.table()->columnCount(), 4);
  EXPECT_FALSE(form().session().recommendedOption());
  EXPECT_TRUE(window.addButton()->isEnabled());
}

TEST_F(Options, Picture) {
  OpenSizing();
  OptionsWindow& window = Window();
  window.ChooseOption(1);
  // Lets the window repaint after the choice before it is grabbed.
  QApplication::processEvents();
  const QString dir = QString::fromUtf8(GH_BINARY_DIR) + "/tests/ui";
  // The picture's directory under the build tree may not exist yet.
  QDir().mkpath(dir);
  EXPECT_TRUE(window.grab().toImage().save(dir + "/options_window.png"));
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
