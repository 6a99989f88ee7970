// Copying the whole sheet out as tab-separated text: the text itself, the
// window-wide Ctrl+Shift+C and the "Tabloyu kopyala" command of the
// background's context menu.
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "gui_test.hpp"
#include "sheet/report.hpp"

namespace gh::ui::testing {
namespace {

using Fields = std::vector<std::string>;

std::string TabText(const Engine& engine) { return WriteTabText(MakeReport(engine.sheet())); }

std::vector<Fields> Lines(const std::string& text) {
  std::vector<Fields> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the text does not end with a line break";
      break;
    }
    Fields fields;
    std::size_t from = start;
    for (;;) {
      const std::size_t tab = text.find('\t', from);
      if (tab == std::string::npos || tab > end) break;
      fields.push_back(text.substr(from, tab - from));
      from = tab + 1;
    }
    fields.push_back(text.substr(from, end - from));
    lines.push_back(fields);
    start = end + 1;
  }
  return lines;
}

constexpr CellId kHeaderInReadingOrder[] = {
    cell::CollectorType, cell::City,         cell::Persons,        cell::UnitConsumption,
    cell::DesiredTemp,   cell::DesignMonth,  cell::DesignCount,    cell::Efficiency,
    cell::NetArea,       cell::GrossArea,    cell::TotalNetArea,   cell::TotalGrossArea,
    cell::District,      cell::AntifreezeRatio};
constexpr CellId kFooter[] = {cell::StorageVolume, cell::PumpFlow, cell::PipeSize};

// Checks a copied sheet line by line and month by month against the cells.
void ExpectSheet(const std::string& copied, const Engine& engine) {
  const std::vector<Fields> lines = Lines(copied);
  const std::size_t header = std::size(kHeaderInReadingOrder);
  ASSERT_EQ(lines.size(), header + 1 + 1 + kMonths + 1 + 1 + std::size(kFooter));
  std::size_t at = 0;
  auto figure = [&](CellId cell) {
    SCOPED_TRACE(std::string(Info(cell).control));
    EXPECT_EQ(lines[at], (Fields{CellTitle(cell), engine.Text(cell)}));
    ++at;
  };
  auto empty = [&] { EXPECT_EQ(lines[at++], Fields{""}); };

  for (CellId cell : kHeaderInReadingOrder) figure(cell);
  empty();

  const Fields& headings = lines[at++];
  ASSERT_EQ(headings.size(), 1 + kColumns.size());
  EXPECT_EQ(headings[0], "AYLAR");
  EXPECT_EQ(headings[1], "ŞEBEKE SUYU (°C)");
  EXPECT_EQ(headings[6], "BİR KOLLEKTÖRÜN ÜRETTİĞİ ENERJİ (kcal/kollek.)");
  EXPECT_EQ(headings[7], "BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI (lt/kollek.)");
  EXPECT_EQ(headings[11], "KARŞILAMA ORANI %");

  for (int m = 1; m <= kMonths; ++m) {
    SCOPED_TRACE(kMonthNames[m - 1]);
    const Fields& row = lines[at++];
    ASSERT_EQ(row.size(), 1 + kColumns.size());
    EXPECT_EQ(row[0], kMonthNames[m - 1]);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      EXPECT_EQ(row[1 + c], engine.Text(kColumns[c].column[m])) << kColumns[c].name;
    }
  }

  Fields totals(1 + kColumns.size());
  totals[0] = "TOPLAM";
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    const CellId first = kColumns[c].column.first;
    if (first == col::SystemEnergy.first) totals[1 + c] = engine.Text(cell::SystemEnergyTotal);
    if (first == col::SystemWater.first) totals[1 + c] = engine.Text(cell::SystemWaterTotal);
  }
  EXPECT_EQ(lines[at++], totals);
  empty();

  for (CellId cell : kFooter) figure(cell);
}

void ExpectFilled(const Engine& engine) {
  for (const CellInfo& info : kCells) {
    EXPECT_FALSE(engine.Text(info.id).empty()) << info.control << " is empty";
  }
}

TEST(SheetText, HoldsEveryCellInItsPlace) {
  Engine engine;
  engine.Activate();
  FillSheet(engine);
  ExpectFilled(engine);
  const std::string copied = TabText(engine);
  ExpectSheet(copied, engine);
  // Texts as the cells hold them: decimal comma, no rounding.
  EXPECT_NE(engine.Text(cell::Efficiency).find(','), std::string::npos);
  EXPECT_NE(copied.find("KOLLEKTÖR VERİM\t" + engine.Text(cell::Efficiency) + "\n"), std::string::npos);
  EXPECT_NE(copied.find("\t0,5\t"), std::string::npos);  // August occupancy
}

TEST(SheetText, EmptySheetKeepsItsShape) {
  Engine engine;
  engine.Activate();
  ExpectSheet(TabText(engine), engine);
}

// A tab or line break typed or pasted into a box would break the table.
TEST(SheetText, TabsAndLineBreaksInsideATextBecomeBlanks) {
  Engine engine;
  engine.Activate();
  engine.Edit(cell::Persons, "4\t5");
  engine.Edit(col::Occupancy[3], "0,5\r\n1");
  const std::string copied = TabText(engine);
  const std::vector<Fields> lines = Lines(copied);
  EXPECT_NE(copied.find("KİŞİ SAYISI\t4 5\n"), std::string::npos);
  EXPECT_NE(copied.find("MART\t\t\t0,5  1\t"), std::string::npos);
  EXPECT_EQ(lines.size(), Lines(TabText(Engine())).size());
}

using Copy = WindowTest;

// Ctrl+Shift+C copies wherever the focus is; the box with the focus keeps
// its text, cursor and selection, and no rule runs.
TEST_F(Copy, ShortcutCopiesTheSheetFromAnywhereInTheWindow) {
  FillSheet(engine());
  MessageWatcher watcher;
  struct Place {
    const char* what;
    CellId cell;
    std::function<void()> prepare;
  };
  const Place places[] = {
      {"City", cell::City, [&] { Click(cell::City); }},
      {"Occupancy of March, text selected", col::Occupancy[3],
       [&] { Click(col::Occupancy[3]); Key(Qt::Key_A, Qt::ControlModifier); }},
      // Leaving DesiredTemp runs its range check. The texts typed on the
      // way ("9", "95") match no mains temperature of the chosen province,
      // so no month divides by zero.
      {"DesiredTemp, cursor inside", cell::DesiredTemp,
       [&] { Type(cell::DesiredTemp, "95"); Key(Qt::Key_Left); }},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    place.prepare();
    ASSERT_EQ(Focus(), form().Cell(place.cell));
    QLineEdit* box = form().ListCell(place.cell) ? form().ListCell(place.cell)->lineEdit()
                                                 : form().EditCell(place.cell);
    const QString text = box->text();
    const int cursor = box->cursorPosition();
    const QString selected = box->selectedText();
    QApplication::clipboard()->setText("before");
    ForgetChanges();

    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    WaitUntilIdle();

    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, TabText(engine()));
    ExpectSheet(copied, engine());
    EXPECT_EQ(Focus(), form().Cell(place.cell));
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->cursorPosition(), cursor);
    EXPECT_EQ(box->selectedText(), selected);
    EXPECT_TRUE(userChanges_.empty());
    EXPECT_TRUE(ruleWrites_.empty());
  }
  EXPECT_TRUE(watcher.seen().empty());
}

// A right-click on the window as the platform delivers it. `answer` runs
// while the context menu is open; the menu is closed afterwards.
void RightClick(SizingWindow& form, QWidget* widget, QPoint at, const std::function<void(QMenu*)>& answer) {
  bool answered = false;
  QTimer::singleShot(50, [&] {
    answer(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    answered = true;
  });
  QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, widget->mapTo(&form, at));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
  QApplication::processEvents();
}

QStringList TextsOf(QMenu* menu) {
  QStringList texts;
  if (menu) {
    for (QAction* action : menu->actions()) texts << action->text();
  }
  return texts;
}

// "Tabloyu kopyala" on the window's background, the header group, a label
// or a computed cell copies the sheet. The focus stays where it is, so
// DesiredTemp's range check does not run.
TEST_F(Copy, BackgroundMenuCopiesTheSheet) {
  FillSheet(engine());
  Type(cell::DesiredTemp, "95");  // equal to no month's mains temperature
  MessageWatcher watcher;
  QLabel* cityLabel = nullptr;
  for (QLabel* label : form().headerGroup()->findChildren<QLabel*>()) {
    if (label->text() == "ŞEHİR") cityLabel = label;
  }
  ASSERT_NE(cityLabel, nullptr);
  struct Target {
    const char* what;
    QWidget* widget;
    QPoint at;
  };
  const Target targets[] = {
      {"client area", form().client(), {1000, 700}},
      {"header group", form().headerGroup(), {500, 10}},
      {"label ŞEHİR", cityLabel, {3, 3}},
      {"computed cell", form().Cell(col::CollectorCount[4]), {5, 5}},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.what);
    QApplication::clipboard()->setText("before");
    ForgetChanges();
    QStringList shown;
    RightClick(form(), target.widget, target.at, [&](QMenu* menu) {
      shown = TextsOf(menu);
      if (shown.isEmpty()) return;
      const QList<QAction*> actions = menu->actions();
      ASSERT_TRUE(actions.contains(form().copySheetAction()));
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form().copySheetAction()).center());
    });
    QStringList expected{"Tabloyu kopyala", "", "Yeni", "Aç…", "Kaydet", "Farklı kaydet…", "Yazdır…",
                         "PDF olarak kaydet…"};
    // On a computed cell "Değeri kopyala" comes first.
    if (target.widget == form().Cell(col::CollectorCount[4])) expected = QStringList{"Değeri kopyala", ""} + expected;
    EXPECT_EQ(shown, expected);
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, TabText(engine()));
    ExpectSheet(copied, engine());
    EXPECT_EQ(Focus(), form().Cell(cell::DesiredTemp));
    EXPECT_TRUE(userChanges_.empty());
    EXPECT_TRUE(ruleWrites_.empty());
  }
  WaitUntilIdle();
  EXPECT_TRUE(watcher.seen().empty());
  EXPECT_EQ(Text(cell::DesiredTemp), "95");
}

// The input boxes keep their own editing menu.
TEST_F(Copy, InputBoxesKeepTheirOwnMenu) {
  for (QWidget* box : {static_cast<QWidget*>(form().EditCell(cell::Persons)),
                       static_cast<QWidget*>(form().ListCell(cell::City)->lineEdit())}) {
    SCOPED_TRACE(box->objectName().toStdString());
    QStringList shown;
    RightClick(form(), box, {5, 5}, [&](QMenu* menu) { shown = TextsOf(menu); });
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains("Tabloyu kopyala")) << shown.join('|').toStdString();
  }
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
