// The window bound to the engine: which user actions start which rules, the
// modal messages inside a cascade, the temperature check on leaving
// DesiredTemp, the activation rule and the tab order.
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include "gui_test.hpp"

namespace gh::ui::testing {
namespace {

using Binding = WindowTest;
using Texts = std::vector<QString>;

// Text dragged from elsewhere and dropped at the right end of a box.
void DropText(QLineEdit* box, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPointF at(box->width() - 4, box->height() / 2);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(box, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(box, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(box, &drop);
}

// Every change the user makes to an edit cell's text runs its rule once,
// with the text as it then stands.
TEST_F(Binding, EveryUserChangeOfAnEditCellRunsItsRuleOnce) {
  Type(cell::UnitConsumption, "50");
  Click(cell::Persons);
  ForgetChanges();

  // The demand rule ran with each text: DailyWater is persons × 50 litres.
  // With Persons empty the rule keeps its last value, and the window
  // shows the fresh entry's: none.
  struct Step {
    const char* what;
    std::function<void()> act;
    QString text;
    QString daily;
  };
  const Step steps[] = {
      {"type 4", [&] { QTest::keyClicks(Focus(), "4"); }, "4", "200"},
      {"type 5", [&] { QTest::keyClicks(Focus(), "5"); }, "45", "2250"},
      {"Backspace", [&] { Key(Qt::Key_Backspace); }, "4", "200"},
      {"select all, Delete", [&] { Key(Qt::Key_A, Qt::ControlModifier); Key(Qt::Key_Delete); }, "", ""},
      {"paste", [&] { QApplication::clipboard()->setText("12"); Key(Qt::Key_V, Qt::ControlModifier); }, "12", "600"},
      {"undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, "", ""},
      {"redo", [&] { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, "12", "600"},
      {"cut", [&] { Key(Qt::Key_A, Qt::ControlModifier); Key(Qt::Key_X, Qt::ControlModifier); }, "", ""},
      {"type 3", [&] { QTest::keyClicks(Focus(), "3"); }, "3", "150"},
      {"drop 7 after it", [&] { DropText(form().EditCell(cell::Persons), "7"); }, "37", "1850"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ForgetChanges();
    step.act();
    EXPECT_EQ(UserChangesOf(cell::Persons), Texts{step.text});
    EXPECT_EQ(Text(cell::Persons), step.text);
    EXPECT_EQ(Text(col::DailyWater[1]), step.daily);
    EXPECT_EQ(form().EditCell(col::DailyWater[1])->text(), step.daily);
  }
}

// "45" typed into DesiredTemp computes the table for 4, then for 45.
TEST_F(Binding, TypingADesiredTemperatureComputesEveryIntermediateText) {
  Pick(cell::City, 0);  // ADANA: January mains water 14,5 °C
  Type(cell::Persons, "3");
  Type(cell::UnitConsumption, "45");
  ASSERT_EQ(Text(col::MainsTemp[1]), "14,5");
  ASSERT_EQ(Text(col::DailyWater[1]), "135");
  ForgetChanges();
  Type(cell::DesiredTemp, "45");

  EXPECT_EQ(UserChangesOf(cell::DesiredTemp), (Texts{"4", "45"}));
  // 135 × (4 − 14,5) = −1417,5 rounds to even; 135 × (45 − 14,5) = 4117,5 likewise.
  EXPECT_EQ(RuleWritesOf(col::RequiredEnergy[1]), (Texts{"-1418", "4118"}));
}

TEST_F(Binding, PickingAListItemRunsItsRuleOnceWithTheItemsIndex) {
  Pick(cell::DesignMonth, 2);
  EXPECT_EQ(UserChangesOf(cell::DesignMonth), Texts{"MART"});
  EXPECT_EQ(Text(cell::DesignMonth), "MART");
  EXPECT_EQ(engine().Selected(cell::DesignMonth), 2);

  // The arrow key picks the next item.
  ForgetChanges();
  Key(Qt::Key_Down);
  EXPECT_EQ(UserChangesOf(cell::DesignMonth), Texts{"NİSAN"});
  EXPECT_EQ(engine().Selected(cell::DesignMonth), 3);

  // District's rule writes the antifreeze ratio of the picked entry.
  ForgetChanges();
  Pick(cell::District, 3);
  EXPECT_EQ(engine().Selected(cell::District), 3);
  EXPECT_EQ(UserChangesOf(cell::District), Texts{Q(Info(cell::District).items[3])});
  EXPECT_EQ(RuleWritesOf(cell::AntifreezeRatio).size(), 1u);
  EXPECT_FALSE(Text(cell::AntifreezeRatio).isEmpty());
}

// Typed text in a list cell runs the rule once per change, with no item
// chosen; the box neither completes the text nor inserts it as an item.
// Return on a text that names an item takes it as a pick.
TEST_F(Binding, TypingInAListRunsItsRuleWithNoItemChosen) {
  Pick(cell::City, 5);
  const QString mains = Text(col::MainsTemp[1]);
  ASSERT_FALSE(mains.isEmpty());
  CellComboBox* city = form().ListCell(cell::City);
  const QString first = city->itemText(0);

  Key(Qt::Key_A, Qt::ControlModifier);
  ForgetChanges();
  QTest::keyClicks(Focus(), first.left(2));
  EXPECT_EQ(UserChangesOf(cell::City), (Texts{first.left(1), first.left(2)}));
  EXPECT_EQ(city->currentText(), first.left(2));
  EXPECT_EQ(engine().Selected(cell::City), -1);

  QTest::keyClicks(Focus(), first.mid(2));  // now the text is item 0's
  EXPECT_EQ(Text(cell::City), first);
  EXPECT_EQ(engine().Selected(cell::City), -1);
  // Position -1 reads no row: the rule keeps the climate, and the window
  // shows the fresh entry of a province typed, not chosen: none.
  EXPECT_EQ(Text(col::MainsTemp[1]), "");
  ForgetChanges();
  Key(Qt::Key_Return);  // the text names item 0: taken as a pick
  Key(Qt::Key_Tab);
  WaitUntilIdle();
  EXPECT_EQ(engine().Selected(cell::City), 0);
  EXPECT_EQ(city->currentIndex(), 0);
  EXPECT_EQ(Text(cell::City), first);
  EXPECT_FALSE(ruleWrites_.empty());
  EXPECT_NE(Text(col::MainsTemp[1]), mains);  // item 0's climate
  EXPECT_EQ(city->count(), 81);
  EXPECT_EQ(Focus(), form().Cell(cell::Persons));
}

// The program's own writes change what a box shows and report nothing back.
TEST_F(Binding, AProgramWriteNotifiesNothing) {
  Pick(cell::City, 5);
  ForgetChanges();
  form().CellChanged(cell::Persons, "7", Origin::Rule);
  form().CellChanged(cell::City, "X", Origin::Rule);
  form().CellChanged(col::Occupancy[4], "0,5", Origin::Rule);
  QApplication::processEvents();
  EXPECT_EQ(form().EditCell(cell::Persons)->text(), "7");
  EXPECT_EQ(form().ListCell(cell::City)->currentText(), "X");
  EXPECT_EQ(Text(cell::Persons), "");  // the engine was not told
  EXPECT_EQ(Text(col::Occupancy[4]), "1");
  EXPECT_EQ(engine().Selected(cell::City), 5);
  EXPECT_TRUE(userChanges_.empty());
}

// A range message opens once the cascade has ended (October computed with
// the rejected ratio first, then reset to "1"), naming the edited field.
TEST_F(Binding, RangeMessageOpensWhenTheCascadeHasEnded) {
  Type(cell::Persons, "3");
  Type(cell::UnitConsumption, "45");
  Click(col::Occupancy[10]);
  Key(Qt::Key_A, Qt::ControlModifier);

  QString ratioWhileOpen, dailyWhileOpen;
  MessageWatcher watcher([&](const SeenBox&) {
    ratioWhileOpen = Text(col::Occupancy[10]);
    dailyWhileOpen = Text(col::DailyWater[10]);
  });
  ForgetChanges();
  QTest::keyClicks(Focus(), "2");

  ASSERT_EQ(watcher.seen().size(), 1u);
  const SeenBox& box = watcher.seen().front();
  EXPECT_EQ(box.name, "RangeMessage");
  EXPECT_EQ(box.text, "Lütfen 0-1 arası bir değer giriniz");
  EXPECT_EQ(box.title, "gunes-hesap");
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, 1);
  EXPECT_EQ(box.standardButtons, QMessageBox::Ok);
  EXPECT_TRUE(box.modal);
  const QPoint screenCentre = form().screen()->geometry().center();
  EXPECT_LE((box.frame.center() - screenCentre).manhattanLength(), 2);

  EXPECT_EQ(ratioWhileOpen, "1");
  EXPECT_EQ(dailyWhileOpen, "135");
  EXPECT_EQ(Text(col::Occupancy[10]), "1");
  EXPECT_EQ(form().EditCell(col::Occupancy[10])->text(), "1");
  EXPECT_EQ(Text(col::DailyWater[10]), "135");
  EXPECT_EQ(UserChangesOf(col::Occupancy[10]), Texts{"2"});
  EXPECT_EQ(RuleWritesOf(col::Occupancy[10]), Texts{"1"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(col::Occupancy[10]); }));
}

TEST_F(Binding, FailureShowsTheErrorBox) {
  Type(cell::UnitConsumption, "45");
  MessageWatcher watcher;
  Type(cell::Persons, "a");
  ASSERT_EQ(watcher.seen().size(), 1u);
  const SeenBox& box = watcher.seen().front();
  EXPECT_EQ(box.name, "ErrorBox");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.title, "gunes-hesap");
  EXPECT_EQ(box.text, "'a' geçerli bir kayan noktalı sayı değil");
  EXPECT_EQ(box.buttons, 1);
  EXPECT_TRUE(box.modal);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(cell::Persons); }));
}

// Leaving DesiredTemp for another control checks the range 35 to 100; after
// its message the focus is back in DesiredTemp.
TEST_F(Binding, LeavingDesiredTempChecksItsRange) {
  auto ClickArrow = [&](CellId list) {
    QWidget* box = form().Cell(list);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
  };
  struct Case {
    const char* text;
    const char* how;
    std::function<void()> leave;
    bool rejected;
    CellId landsIn;
  };
  const Case cases[] = {
      {"34,9", "Tab", [&] { Key(Qt::Key_Tab); }, true, cell::DesiredTemp},
      {"100,5", "Shift+Tab", [&] { Key(Qt::Key_Backtab, Qt::ShiftModifier); }, true, cell::DesiredTemp},
      {"34,9", "click", [&] { Click(cell::District); }, true, cell::DesiredTemp},
      {"34,9", "click on a list's arrow", [&] { ClickArrow(cell::DesignMonth); }, true, cell::DesiredTemp},
      {"35", "Tab", [&] { Key(Qt::Key_Tab); }, false, cell::DesignMonth},
      {"100", "click", [&] { Click(cell::Persons); }, false, cell::Persons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " left by " + c.how);
    Click(cell::DesiredTemp);
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Focus(), c.text);
    MessageWatcher watcher;
    c.leave();
    WaitUntilIdle();
    ASSERT_EQ(watcher.seen().size(), c.rejected ? 1u : 0u);
    if (c.rejected) {
      EXPECT_EQ(watcher.seen().front().text, "Lütfen 35 ile 100 arası bir değer giriniz");
      EXPECT_EQ(watcher.seen().front().icon, QMessageBox::NoIcon);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(c.landsIn); }))
        << "focus in " << (Focus() ? Focus()->objectName().toStdString() : "nothing");
    EXPECT_EQ(Text(cell::DesiredTemp), c.text);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no list left open
  }
}

// A message box taking the focus from DesiredTemp is not the user leaving it.
TEST_F(Binding, MessageBoxOpeningFromACascadeDoesNotRunTheCheck) {
  Pick(cell::City, 5);
  Type(cell::Persons, "3");
  Type(cell::UnitConsumption, "45");
  MessageWatcher watcher;
  Type(cell::DesiredTemp, "a");  // the temperature rule fails on "a"
  WaitUntilIdle();
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen().front().name, "ErrorBox");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(cell::DesiredTemp); }));

  // Likewise a range message shown while DesiredTemp holds a rejected value.
  Key(Qt::Key_Backspace);
  QTest::keyClicks(Focus(), "20");
  form().ShowMessage({MessageKind::Occupancy, "Lütfen 0-1 arası bir değer giriniz", {}});
  WaitUntilIdle();
  EXPECT_EQ(watcher.seen().size(), 2u);
  EXPECT_EQ(watcher.seen().back().name, "RangeMessage");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(cell::DesiredTemp); }));
}

// Another program taking the focus neither checks DesiredTemp nor, on
// coming back, runs the activation rule again.
TEST_F(Binding, SwitchingToAnotherWindowAndBackChangesNothing) {
  Pick(cell::CollectorType, 0);
  const QString model = Text(cell::CollectorType);
  const QString efficiency = Text(cell::Efficiency);
  ASSERT_FALSE(efficiency.isEmpty());
  Type(cell::DesiredTemp, "20");
  MessageWatcher watcher;

  QWidget other;
  other.setGeometry(50, 50, 200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  WaitUntilIdle();

  EXPECT_TRUE(watcher.seen().empty());
  EXPECT_EQ(Focus(), form().Cell(cell::DesiredTemp));
  EXPECT_EQ(Text(cell::CollectorType), model);
  EXPECT_EQ(Text(cell::Efficiency), efficiency);
}

// FormActivate runs once, when the window first becomes active, before the
// user can act; messages and other windows do not run it again.
TEST(Activation, RunsOnceWhenTheWindowFirstBecomesActive) {
  SizingWindow form;
  form.engine().Choose(cell::CollectorType, 0);  // before activation: fills NetArea too
  ASSERT_EQ(form.engine().Text(cell::NetArea), "1,6");
  EXPECT_EQ(form.ListCell(cell::CollectorType)->currentText(), "ARVEN QT1");
  form.Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QApplication::processEvents();
  EXPECT_EQ(form.engine().Text(cell::CollectorType), "");
  EXPECT_EQ(form.ListCell(cell::CollectorType)->currentText(), "");
  EXPECT_EQ(form.EditCell(cell::NetArea)->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), form.Cell(cell::CollectorType));

  form.engine().Choose(cell::CollectorType, 0);
  {
    MessageWatcher watcher;
    form.ShowMessage({MessageKind::Occupancy, "Lütfen 0-1 arası bir değer giriniz", {}});
    EXPECT_EQ(watcher.seen().size(), 1u);
  }
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  WaitUntilIdle();
  EXPECT_EQ(form.engine().Text(cell::CollectorType), "ARVEN QT1");
}

// Tab visits the input cells only, in the window's order, and wraps around.
TEST_F(Binding, TabVisitsTheInputCellsInOrderAndWraps) {
  Type(cell::DesiredTemp, "50");  // so that leaving it raises no message
  MessageWatcher watcher;
  Click(cell::CollectorType);
  ASSERT_EQ(Focus(), form().Cell(cell::CollectorType));

  std::vector<CellId> expected = {cell::City, cell::Persons, cell::UnitConsumption,
                                  cell::DesiredTemp, cell::DesignMonth, cell::District};
  for (int m = 1; m <= kMonths; ++m) expected.push_back(col::Occupancy[m]);
  expected.push_back(cell::CollectorType);
  for (CellId next : expected) {
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), form().Cell(next)) << "expected " << Info(next).control << ", got "
                                          << (Focus() ? Focus()->objectName().toStdString() : "none");
  }
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), form().Cell(col::Occupancy[12]));
  WaitUntilIdle();
  EXPECT_TRUE(watcher.seen().empty());
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
