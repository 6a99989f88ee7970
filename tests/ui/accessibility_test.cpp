// Screen readers and keyboard use: what every box is called, a sizing filled
// with the keyboard alone, and the menu reached from the keyboard.
#include <QAccessible>
#include <QImage>
#include <QMenuBar>
#include <set>

#include "gui_test.hpp"
#include "ui/sizing_files.hpp"
#include "sheet/report.hpp"

namespace gh::ui::testing {
namespace {

TEST(CellTitles, NameTheLabelAndForTableCellsTheMonthAndColumn) {
  const std::pair<CellId, const char*> cases[] = {
      {cell::CollectorType, "KOLLEKTÖR TİPİ"},  // runs of blanks count as one
      {cell::DesignMonth, "HESAP YAPILAN AY"},
      {cell::DesiredTemp, "İSTENİLEN SU SICAKLIĞI (°C)"},
      {cell::DesignCount, "KOLLEKTÖR ADET"},  // under the collector block's heading
      {cell::TotalGrossArea, "KOLLEKTÖR TOPLAM BRÜT ALAN"},
      {cell::AntifreezeRatio, "ANTİFİRİZ ORAN %"},
      {col::RequiredEnergy[2], "ŞUBAT GEREKLİ ENERJİ"},
      {col::MainsTemp[1], "OCAK ŞEBEKE SUYU"},
      {col::Occupancy[12], "ARALIK DOLULUK ORANI"},
      {col::CollectorEnergy[10], "EKİM BİR KOLLEKTÖRÜN ÜRETTİĞİ ENERJİ"},
      // Headings shared with the column to the left.
      {col::CollectorWater[5], "MAYIS BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI"},
      {col::SystemWater[7], "TEMMUZ SİSTEMİN TOPLAM ÜRETTİĞİ SU MiKTARI"},
      {cell::SystemEnergyTotal, "TOPLAM SİSTEMİN TOPLAM ÜRETTİĞİ ENERJİ"},
      {cell::SystemWaterTotal, "TOPLAM SİSTEMİN TOPLAM ÜRETTİĞİ SU MiKTARI"},
      {cell::PipeSize, "ANA GİDİŞ-DÖNÜŞ BORU ÇAPI"},
  };
  for (const auto& [cell, title] : cases) EXPECT_EQ(CellTitle(cell), title) << Info(cell).control;
}

using Accessibility = WindowTest;

// What a screen reader reads for a box: its name, then its value. On Linux
// a list box's name is its text, and the label it is labelled by names it.
QString Spoken(QWidget* box) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
  if (!face) return {};
  QString name = face->text(QAccessible::Name);
  if (face->role() == QAccessible::ComboBox) {
    const auto labels = face->relations(QAccessible::Label);
    name = labels.empty() ? QString() : labels.front().first->text(QAccessible::Name);
  }
  return name + ' ' + face->text(QAccessible::Value);
}

TEST_F(Accessibility, EveryCellBoxHasItsOwnName) {
  std::set<QString> names;
  for (const CellInfo& info : kCells) {
    QWidget* box = form().Cell(info.id);
    const QString name = box->accessibleName();
    EXPECT_FALSE(name.trimmed().isEmpty()) << info.control;
    EXPECT_EQ(name, Q(CellTitle(info.id))) << info.control;
    EXPECT_TRUE(names.insert(name).second) << info.control << " shares its name " << name.toStdString();
    if (CellComboBox* list = form().ListCell(info.id)) {
      EXPECT_EQ(list->lineEdit()->accessibleName(), name) << info.control;
    }
  }
}

// A screen reader says "ŞUBAT GEREKLİ ENERJİ 4118": the name, then the
// box's own text, for computed cells as for input cells.
TEST_F(Accessibility, ScreenReaderReadsNameThenText) {
  engine().Choose(cell::City, 5);
  engine().Edit(cell::Persons, "4");
  engine().Edit(cell::UnitConsumption, "50");
  engine().Edit(cell::DesiredTemp, "45");
  ASSERT_FALSE(Text(col::RequiredEnergy[2]).isEmpty());
  const std::pair<CellId, QString> cases[] = {
      {col::RequiredEnergy[2], "ŞUBAT GEREKLİ ENERJİ " + Text(col::RequiredEnergy[2])},
      {col::Occupancy[2], "ŞUBAT DOLULUK ORANI 1"},
      {cell::Persons, "KİŞİ SAYISI 4"},
      {cell::City, "ŞEHİR " + Text(cell::City)},
      {cell::CollectorType, "KOLLEKTÖR   TİPİ "},
      {cell::PipeSize, "ANA GİDİŞ-DÖNÜŞ BORU ÇAPI "},
  };
  for (const auto& [cell, spoken] : cases) {
    EXPECT_EQ(Spoken(form().Cell(cell)), spoken) << Info(cell).control;
  }
}

// The user's actions, once through the window's keys and once straight
// through an engine of its own, give the same sheet.
TEST_F(Accessibility, KeyboardAloneFillsASizing) {
  MessageWatcher watcher;
  Engine replay;
  replay.Activate();
  ASSERT_EQ(Focus(), form().Cell(cell::CollectorType));
  auto typeInto = [&](CellId cell, const QString& text) {
    ASSERT_EQ(Focus(), form().Cell(cell)) << Info(cell).control;
    QTest::keyClicks(Focus(), text);
    for (qsizetype n = 1; n <= text.size(); ++n) replay.Edit(cell, text.left(n).toStdString());
  };
  auto tab = [&](CellId from) {
    ASSERT_EQ(Focus(), form().Cell(from)) << Info(from).control;
    Key(Qt::Key_Tab);
    replay.Leave(from);
  };

  // F4 opens the list; Home and Down move in it, Return picks.
  const int model = 3;
  Key(Qt::Key_F4);
  QAbstractItemView* models = form().ListCell(cell::CollectorType)->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return models->isVisible(); }));
  QTest::keyClick(models, Qt::Key_Home);
  for (int i = 0; i < model; ++i) QTest::keyClick(models, Qt::Key_Down);
  QTest::keyClick(models, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !models->isVisible(); }));
  replay.Choose(cell::CollectorType, model);
  EXPECT_EQ(UserChangesOf(cell::CollectorType),
            std::vector<QString>{Q(Info(cell::CollectorType).items[model])});
  tab(cell::CollectorType);

  // Alt+Down opens the list; typing a name finds it, Return picks.
  const auto& provinces = Info(cell::City).items;
  const int ankara =
      static_cast<int>(std::find(provinces.begin(), provinces.end(), "ANKARA") - provinces.begin());
  ASSERT_LT(ankara, static_cast<int>(provinces.size()));
  Key(Qt::Key_Down, Qt::AltModifier);
  QAbstractItemView* cities = form().ListCell(cell::City)->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cities->isVisible(); }));
  QTest::keyClicks(cities, "ANKARA");
  QTest::keyClick(cities, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cities->isVisible(); }));
  replay.Choose(cell::City, ankara);
  EXPECT_EQ(engine().Selected(cell::City), ankara);
  tab(cell::City);

  typeInto(cell::Persons, "4");
  tab(cell::Persons);
  typeInto(cell::UnitConsumption, "50");
  tab(cell::UnitConsumption);
  typeInto(cell::DesiredTemp, "45");
  tab(cell::DesiredTemp);

  // Past the design month for now: the district, then the occupancy of
  // January and August (Tab selects the "1"; typing replaces it).
  tab(cell::DesignMonth);
  for (int district = 0; district < 2; ++district) {
    Key(Qt::Key_Down);  // on a closed list: picks the next item
    replay.Choose(cell::District, district);
  }
  tab(cell::District);
  typeInto(col::Occupancy[1], "0,8");
  for (int m = 1; m < 8; ++m) tab(col::Occupancy[m]);
  typeInto(col::Occupancy[8], "0,5");

  // Shift+Tab back to the design month, and pick MART.
  const std::vector<CellId> back = {col::Occupancy[8], col::Occupancy[7], col::Occupancy[6],
                                    col::Occupancy[5], col::Occupancy[4], col::Occupancy[3],
                                    col::Occupancy[2], col::Occupancy[1], cell::District};
  for (CellId from : back) {
    ASSERT_EQ(Focus(), form().Cell(from));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    replay.Leave(from);
  }
  ASSERT_EQ(Focus(), form().Cell(cell::DesignMonth));
  for (int month = 0; month < 3; ++month) {
    Key(Qt::Key_Down);
    replay.Choose(cell::DesignMonth, month);
  }
  EXPECT_EQ(Text(cell::DesignMonth), "MART");
  QTest::qWait(20);

  EXPECT_TRUE(watcher.seen().empty());
  EXPECT_FALSE(Text(cell::StorageVolume).isEmpty());
  EXPECT_FALSE(Text(cell::SystemEnergyTotal).isEmpty());
  for (const CellInfo& info : kCells) {
    EXPECT_EQ(engine().Text(info.id), replay.Text(info.id)) << info.control;
    if (info.kind == CellKind::List) {
      EXPECT_EQ(engine().Selected(info.id), replay.Selected(info.id)) << info.control;
    }
  }
}

// Alt gives the keyboard to the menu bar and Escape gives it back. That is
// no move to another control: leaving DesiredTemp for the menu does not run
// its range check; going on from the menu to another box does.
TEST_F(Accessibility, AltReachesTheMenuWithoutLeavingTheBox) {
  Type(cell::DesiredTemp, "20");
  MessageWatcher watcher;
  QMenuBar* bar = form().menuBar();
  struct Case {
    const char* how;
    std::function<void()> leaveMenu;
    CellId landsIn;
    bool checked;
  };
  const Case cases[] = {
      {"Escape", [&] { Key(Qt::Key_Escape); }, cell::DesiredTemp, false},
      {"Alt again", [&] { Key(Qt::Key_Alt, Qt::AltModifier); }, cell::DesiredTemp, false},
      {"click on Persons", [&] { Click(cell::Persons); }, cell::DesiredTemp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_EQ(Focus(), form().Cell(cell::DesiredTemp));
    const std::size_t messages = watcher.seen().size();
    Key(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(Focus(), bar);
    EXPECT_EQ(bar->activeAction(), form().files()->menu()->menuAction());  // "DOSYA", the first
    QTest::qWait(20);
    EXPECT_EQ(watcher.seen().size(), messages);
    c.leaveMenu();
    QTest::qWait(50);
    EXPECT_EQ(watcher.seen().size(), messages + (c.checked ? 1 : 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(c.landsIn); }));
  }
}

// The menu bar shows where the keyboard is: after Alt the first menu
// ("DOSYA") is drawn highlighted, Right moves the highlight to "ÇIKIŞ", as
// the mouse resting on it does; otherwise it is plain.
TEST_F(Accessibility, ExitCommandIsHighlightedWhereTheKeyboardOrTheMouseIs) {
  Type(cell::DesiredTemp, "50");
  QMenuBar* bar = form().menuBar();
  const QRect item = bar->actionGeometry(form().k1());
  const QRect first = bar->actionGeometry(bar->actions().front());
  ASSERT_NE(first, item);
  const QColor highlight = bar->palette().color(QPalette::Active, QPalette::Highlight);
  auto lit = [&](QRect area) {
    const QImage image = bar->grab(area).toImage();
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) pixels += image.pixelColor(x, y) == highlight;
    }
    return pixels > image.width() * image.height() / 3;
  };
  auto moveMouse = [&](QPoint inWindow) {
    QTest::mouseMove(form().windowHandle(), inWindow);
    QApplication::processEvents();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool firstLit, exitLit;
  };
  const Step steps[] = {
      {"at start", [] {}, false, false},
      {"Alt", [&] { Key(Qt::Key_Alt, Qt::AltModifier); }, true, false},
      {"Right", [&] { Key(Qt::Key_Right); }, false, false},  // "HESAP"
      {"Right again", [&] { Key(Qt::Key_Right); }, false, true},
      {"Escape", [&] { Key(Qt::Key_Escape); }, false, false},
      {"mouse on the item", [&] { moveMouse(bar->mapTo(&form(), item.center())); }, false, true},
      {"mouse away", [&] { moveMouse(QPoint(1500, 900)); }, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(lit(first), step.firstLit);
    EXPECT_EQ(lit(item), step.exitLit);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == form().Cell(cell::DesiredTemp); }));
}

TEST_F(Accessibility, AltRightThenReturnRunsTheExitCommand) {
  Type(cell::DesiredTemp, "20");
  MessageWatcher watcher({}, "Kaydetme");
  QTimer::singleShot(0, [&] {
    Key(Qt::Key_Alt, Qt::AltModifier);
    Key(Qt::Key_Right);  // from "DOSYA" to "HESAP"
    Key(Qt::Key_Right);  // to "ÇIKIŞ"
    Key(Qt::Key_Return);
  });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form().isVisible());
  // Only the question about the unsaved input; no temperature check.
  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].name, "UnsavedChangesBox");
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
