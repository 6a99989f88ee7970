// What the window does with input a user does not mean as an entry: the
// mouse wheel over a list, a text longer than any cell takes, a failure
// other than a rule's in the middle of a cascade; and the whole text of a
// computed cell that does not fit its box.
#include <QClipboard>
#include <QToolTip>

#include "gui_test.hpp"

namespace gh::ui::testing {
namespace {

using Input = WindowTest;
using Texts = std::vector<QString>;

std::vector<std::string> AllTexts(const Engine& engine) {
  std::vector<std::string> texts;
  for (const CellInfo& info : kCells) texts.push_back(std::string(info.control) + " " + engine.Text(info.id));
  return texts;
}

// Every box shows its cell's text.
void ExpectBoxesMirrorTheEngine(SizingWindow& form) {
  for (const CellInfo& info : kCells) {
    const QString shown = form.ListCell(info.id) ? form.ListCell(info.id)->currentText()
                                                 : form.EditCell(info.id)->text();
    EXPECT_EQ(shown, Q(form.engine().Text(info.id))) << info.control;
  }
}

// A wheel turned over a list without the focus picks nothing: no cell
// changes, the focus stays (so DesiredTemp's check does not run either).
TEST_F(Input, WheelOverAListWithoutTheFocusChangesNothing) {
  MessageWatcher watcher;
  Pick(cell::CollectorType, 0);
  Pick(cell::City, 5);
  Pick(cell::DesignMonth, 2);
  Type(cell::Persons, "4");
  Type(cell::UnitConsumption, "50");
  Type(cell::DesiredTemp, "300");  // out of range, no mains value: leaving the box would say so
  ASSERT_EQ(Focus(), form().Cell(cell::DesiredTemp));
  const std::vector<std::string> before = AllTexts(engine());
  ForgetChanges();

  for (CellId list : kListCells) {
    CellComboBox* box = form().ListCell(list);
    SCOPED_TRACE(box->objectName().toStdString());
    for (QPoint at : {QPoint(5, box->height() / 2), QPoint(box->width() - 8, box->height() / 2)}) {
      for (int notches : {-1, 1, -3}) Wheel(box, at, notches);
    }
    WaitUntilIdle();
    EXPECT_EQ(Focus(), form().Cell(cell::DesiredTemp));
  }
  EXPECT_TRUE(userChanges_.empty());
  EXPECT_TRUE(ruleWrites_.empty());
  EXPECT_EQ(AllTexts(engine()), before);
  EXPECT_EQ(engine().Selected(cell::City), 5);
  EXPECT_TRUE(watcher.seen().empty());
}

// A list that has the keyboard focus steps through its items with the
// wheel, each notch one choice of the user.
TEST_F(Input, WheelOverTheFocusedListStepsThroughItsItems) {
  Pick(cell::City, 5);
  ASSERT_EQ(Focus(), form().Cell(cell::City));
  const QString mains = Text(col::MainsTemp[1]);
  ForgetChanges();
  CellComboBox* city = form().ListCell(cell::City);
  Wheel(city, QPoint(5, city->height() / 2), -1);
  EXPECT_EQ(engine().Selected(cell::City), 6);
  EXPECT_EQ(UserChangesOf(cell::City), Texts{Q(Info(cell::City).items[6])});
  EXPECT_NE(Text(col::MainsTemp[1]), mains);
  Wheel(city, QPoint(5, city->height() / 2), 1);
  EXPECT_EQ(engine().Selected(cell::City), 5);
  EXPECT_EQ(Text(col::MainsTemp[1]), mains);
  EXPECT_EQ(Focus(), form().Cell(cell::City));
}

// A change that would make a text longer than a cell takes (1000 code
// points) is refused with a message, and the cell keeps its text; a text of
// exactly 1000 code points, surrogate pairs counting as one, is taken.
TEST_F(Input, TextLongerThanACellTakesIsRefused) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  struct Case {
    const char* what;
    CellId cell;
    QString pasted;
    bool taken;
  };
  const Case cases[] = {
      {"1001 digits into Persons", cell::Persons, QString(1001, '1'), false},
      {"40000 digits, beyond the text box's own limit", cell::Persons, QString(40000, '2'), false},
      {"1001 emoji into a list's text", cell::District, emoji.repeated(1001), false},
      {"500 emoji and 501 letters", col::Occupancy[4], emoji.repeated(500) + QString(501, 'a'), false},
      {"1000 emoji into a list's text", cell::District, emoji.repeated(1000), true},
  };
  Type(cell::Persons, "4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(c.cell);
    const QString before = Text(c.cell);
    QLineEdit* box = form().ListCell(c.cell) ? form().ListCell(c.cell)->lineEdit() : form().EditCell(c.cell);
    MessageWatcher watcher;
    ForgetChanges();
    QApplication::clipboard()->setText(c.pasted);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    WaitUntilIdle();
    if (c.taken) {
      EXPECT_EQ(UserChangesOf(c.cell), Texts{c.pasted});
      EXPECT_EQ(Text(c.cell), c.pasted);
      EXPECT_TRUE(watcher.seen().empty());
    } else {
      ASSERT_EQ(watcher.seen().size(), 1u);
      const SeenBox& seen = watcher.seen().front();
      EXPECT_EQ(seen.name, "TooLongMessage");
      EXPECT_EQ(seen.text, "Metin çok uzun: en çok 1000 karakter girilebilir.");
      EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
      EXPECT_TRUE(userChanges_.empty());
      EXPECT_TRUE(ruleWrites_.empty());
      EXPECT_EQ(Text(c.cell), before);
      EXPECT_EQ(box->text(), before);
      EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(c.cell); }));
    }
  }
  EXPECT_EQ(Text(cell::Persons), "4");
  EXPECT_EQ(Text(col::DailyWater[1]), "");  // no litres yet: nothing computed
}

// A computed cell whose whole text does not fit its box shows it on hover;
// one that fits shows no tooltip.
TEST_F(Input, ComputedCellShowsItsWholeTextOnHoverWhenItDoesNotFit) {
  MessageWatcher watcher;
  Type(cell::Persons, "1");
  Type(cell::UnitConsumption, "151,666666666667");
  CellEdit* daily = form().EditCell(col::DailyWater[1]);
  ASSERT_EQ(daily->text(), "151,666666666667");
  ASSERT_GT(daily->fontMetrics().horizontalAdvance(daily->text()), daily->width());
  EXPECT_EQ(daily->toolTip(), "151,666666666667");

  // Resting the mouse on it shows the tooltip.
  QTest::mouseMove(form().windowHandle(), daily->mapTo(&form(), QPoint(20, 10)));
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), "151,666666666667");
  QTest::mouseMove(form().windowHandle(), QPoint(1500, 900));
  QToolTip::hideText();

  Type(cell::UnitConsumption, "50");
  EXPECT_EQ(daily->text(), "50");
  EXPECT_EQ(daily->toolTip(), "");
  for (CellId input : {cell::UnitConsumption, col::Occupancy[1]}) {
    EXPECT_EQ(form().Cell(input)->toolTip(), "") << Info(input).control;
  }
  EXPECT_EQ(form().Cell(cell::Persons)->toolTip(), "KİŞİ SAYISI GİRİNİZ");
  EXPECT_TRUE(watcher.seen().empty());
}

// A failure other than a rule's in the middle of a cascade (here memory
// running out while the window shows a changed cell) ends that action with
// an error box; the sheet keeps the texts written so far, the boxes show
// them, and the window goes on working, deferred checks included.
TEST_F(Input, FailureOutsideTheRulesIsContainedAndShown) {
  Type(cell::UnitConsumption, "50");
  bool fail = true;
  QObject::connect(&form(), &SizingWindow::cellChanged, [&](CellId cell, const QString& text, bool) {
    if (fail && cell == col::DailyWater[3] && !text.isEmpty()) {
      fail = false;
      throw std::bad_alloc();
    }
  });
  MessageWatcher watcher;
  Type(cell::Persons, "4");
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen().front().name, "ErrorBox");
  EXPECT_EQ(watcher.seen().front().icon, QMessageBox::Critical);
  EXPECT_EQ(watcher.seen().front().text,
            "Bellek yetmedi; işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.");
  for (int m = 1; m <= kMonths; ++m) {
    EXPECT_EQ(Text(col::DailyWater[m]), m <= 3 ? "200" : "") << m;
  }
  ExpectBoxesMirrorTheEngine(form());

  // The window works on: the next keystroke recomputes, and leaving
  // DesiredTemp with a value out of range still runs its check.
  Type(cell::Persons, "45");
  for (int m = 1; m <= kMonths; ++m) EXPECT_EQ(Text(col::DailyWater[m]), "2250") << m;
  Type(cell::DesiredTemp, "20");
  Key(Qt::Key_Tab);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.seen().size() == 2; }));
  EXPECT_EQ(watcher.seen().back().text, "Lütfen 35 ile 100 arası bir değer giriniz");
  ExpectBoxesMirrorTheEngine(form());
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
