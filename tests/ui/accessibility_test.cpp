// Screen readers and keyboard use: what every box is called and what it
// reads, the chart in words, a sizing filled with the keyboard alone, and
// the menu reached from the keyboard. (tests/ui/screen_reader_test.py reads
// the running program through AT-SPI, as a screen reader does.)
#include <QAccessible>
#include <QImage>
#include <QMenuBar>
#include <set>

#include "ui/chart_view.hpp"

// Qt's private interface of the platform: switches accessibility on as a
// screen reader's arrival does.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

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

// The box whose text a screen reader reads: a list cell's line edit.
QWidget* TextBoxOf(SizingWindow& form, CellId cell) {
  if (CellComboBox* list = form.ListCell(cell)) return list->lineEdit();
  return form.Cell(cell);
}

// Every box, input or computed, reads exactly the text it shows, through
// the text interface and as its value; computed boxes are read-only text
// boxes.
TEST_F(Accessibility, EveryBoxReadsTheTextItShows) {
  MessageWatcher watcher;
  const std::pair<const char*, std::function<void()>> sheets[] = {
      {"at start", [] {}},
      {"filled", [&] { FillSheet(engine()); }},
      {"a long result", [&] { form().CellChanged(col::DailyWater[3], "151,666666666667 1234567890", Origin::Rule); }},
      {"emptied again", [&] { form().CellChanged(col::DailyWater[3], "", Origin::Rule); }},
  };
  for (const auto& [what, fill] : sheets) {
    SCOPED_TRACE(what);
    fill();
    QApplication::processEvents();
    int nonEmpty = 0;
    for (const CellInfo& info : kCells) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(TextBoxOf(form(), info.id));
      ASSERT_TRUE(face) << info.control;
      QAccessibleTextInterface* text = face->textInterface();
      ASSERT_TRUE(text) << info.control;
      const QString shown = info.kind == CellKind::List ? form().ListCell(info.id)->currentText()
                                                        : form().EditCell(info.id)->text();
      EXPECT_EQ(text->text(0, text->characterCount()), shown) << info.control;
      EXPECT_EQ(face->text(QAccessible::Value), shown) << info.control;
      EXPECT_EQ(face->text(QAccessible::Name), Q(CellTitle(info.id))) << info.control;
      if (info.id != col::DailyWater[3]) {
        EXPECT_EQ(shown, Text(info.id)) << info.control;
      }
      if (info.entry == Entry::Computed) {
        EXPECT_EQ(face->role(), QAccessible::EditableText) << info.control;
        EXPECT_TRUE(face->state().readOnly) << info.control;
        EXPECT_FALSE(face->state().disabled) << info.control;  // it takes a click, to copy its value
        EXPECT_EQ(face->editableTextInterface(), nullptr) << info.control;
      }
      nonEmpty += !shown.isEmpty();
    }
    if (std::string_view(what) == "filled") {
      EXPECT_EQ(nonEmpty, static_cast<int>(std::size(kCells)));
    }
  }
  EXPECT_TRUE(watcher.seen().empty());
}

// A screen reader moves through a computed cell's text by character and
// word, and finds where each character stands on the screen.
TEST_F(Accessibility, ComputedCellTextIsNavigableAndPlaced) {
  form().CellChanged(col::DailyWater[1], "151,5 kcal", Origin::Rule);
  CellEdit* box = form().EditCell(col::DailyWater[1]);
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->characterCount(), 10);
  EXPECT_EQ(text->text(2, 5), "1,5");
  EXPECT_EQ(text->text(7, 99), "cal");
  int start = -1, end = -1;
  EXPECT_EQ(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), "kcal");
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 10);
  EXPECT_EQ(text->selectionCount(), 0);
  // Characters stand left to right inside the box, each found again at its
  // own place; a place outside the text is no character.
  QRect previous;
  for (int offset = 0; offset < 5; ++offset) {
    const QRect at = text->characterRect(offset);
    ASSERT_FALSE(at.isEmpty()) << offset;
    EXPECT_TRUE(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).contains(at)) << offset;
    if (offset > 0) {
      EXPECT_EQ(at.left(), previous.right() + 1) << offset;
    }
    EXPECT_EQ(text->offsetAtPoint(at.center()), offset);
    previous = at;
  }
  EXPECT_EQ(text->offsetAtPoint(box->mapToGlobal(QPoint(box->width() + 5, 5))), -1);
  EXPECT_TRUE(text->characterRect(10).isEmpty());
}

// Records what the window tells assistive technology while one is active.
class AccessibilityEvents {
 public:
  struct Seen {
    QObject* object;
    QAccessible::Event type;
    QString removed, inserted;
  };
  AccessibilityEvents() {
    seen_.clear();
    QAccessible::installUpdateHandler(&Record);
    Platform()->setActive(true);
  }
  ~AccessibilityEvents() {
    Platform()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
  }
  static const std::vector<Seen>& seen() { return seen_; }
  static std::vector<Seen> Of(QObject* object, QAccessible::Event type) {
    std::vector<Seen> found;
    for (const Seen& s : seen_) {
      if (s.object == object && s.type == type) found.push_back(s);
    }
    return found;
  }

 private:
  // What a screen reader switches on: the platform's accessibility.
  static QPlatformAccessibility* Platform() {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    EXPECT_TRUE(platform);
    return platform;
  }
  static void Record(QAccessibleEvent* event) {
    Seen s{event->object(), event->type(), {}, {}};
    if (event->type() == QAccessible::TextUpdated) {
      const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
      s.removed = update->textRemoved();
      s.inserted = update->textInserted();
    }
    seen_.push_back(s);
  }
  static inline std::vector<Seen> seen_;
};

// A computed cell's new text is announced as a text change of the whole
// text, as a line edit announces one; an unchanged text is not. The chart
// announces its new figures the same way.
TEST_F(Accessibility, TextChangesAreAnnounced) {
  FillSheet(engine());
  QApplication::processEvents();
  const QString daily = Text(col::DailyWater[1]);
  const QString required = Text(col::RequiredEnergy[1]);
  const QString chartBefore = form().chart()->accessibleDescription();
  AccessibilityEvents events;
  Type(cell::Persons, "6");
  QApplication::processEvents();
  ASSERT_NE(Text(col::DailyWater[1]), daily);
  struct Case {
    QObject* box;
    QString removed, inserted;
  };
  const Case cases[] = {
      {form().Cell(col::DailyWater[1]), daily, Text(col::DailyWater[1])},
      {form().Cell(col::RequiredEnergy[1]), required, Text(col::RequiredEnergy[1])},
      {form().chart(), chartBefore, form().chart()->accessibleDescription()},
  };
  for (const Case& c : cases) {
    const auto updates = AccessibilityEvents::Of(c.box, QAccessible::TextUpdated);
    ASSERT_EQ(updates.size(), 1u) << c.box->objectName().toStdString();
    EXPECT_EQ(updates[0].removed, c.removed);
    EXPECT_EQ(updates[0].inserted, c.inserted);
  }
  // The box typed into is announced by Qt's line edit, key by key.
  EXPECT_FALSE(AccessibilityEvents::Of(form().Cell(cell::Persons), QAccessible::TextInserted).empty());
  // The efficiency did not change: nothing is said of it.
  EXPECT_TRUE(AccessibilityEvents::Of(form().Cell(cell::Efficiency), QAccessible::TextUpdated).empty());
}

// The window may give a box a state for screen readers (e.g. that its
// figure no longer follows its inputs): it is read as the box's
// description and its change is announced; taking it away leaves the
// description as it was.
TEST_F(Accessibility, StateTextIsReadAsTheDescription) {
  const QString state = QStringLiteral("güncel değil");
  FillSheet(engine());
  AccessibilityEvents events;
  for (CellId cell : {col::RequiredEnergy[2], cell::Persons, cell::City}) {
    SCOPED_TRACE(Info(cell).control);
    QWidget* box = form().Cell(cell);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(TextBoxOf(form(), cell));
    const QString before = face->text(QAccessible::Description);
    if (auto* edit = form().EditCell(cell)) edit->SetStateText(state);
    if (auto* list = form().ListCell(cell)) list->SetStateText(state);
    EXPECT_EQ(face->text(QAccessible::Description), state);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description), state);
    EXPECT_EQ(face->text(QAccessible::Value), Text(cell));
    EXPECT_FALSE(AccessibilityEvents::Of(TextBoxOf(form(), cell), QAccessible::DescriptionChanged).empty());
    SetBoxStateText(box, {});
    EXPECT_EQ(face->text(QAccessible::Description), before);
  }
}

// The chart reads as a chart whose text is its title and, month by month,
// the required energy, the system's energy and the coverage as the cells
// show them, with their units; with no figures, it says so for each month.
TEST_F(Accessibility, ChartReadsItsFiguresAsText) {
  MonthlyChartView* chart = form().chart();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chart);
  ASSERT_EQ(face->role(), QAccessible::Chart);
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_TRUE(text);
  const auto whole = [&] { return text->text(0, text->characterCount()); };
  EXPECT_TRUE(whole().startsWith("AYLIK ENERJİ VE KARŞILAMA. OCAK: GEREKLİ ENERJİ değer yok, "
                                 "SİSTEMİN ÜRETTİĞİ ENERJİ değer yok, KARŞILAMA değer yok."))
      << whole().toStdString();
  FillSheet(engine());
  QApplication::processEvents();
  EXPECT_EQ(whole(), chart->accessibleDescription());
  for (int m = 1; m <= kMonths; ++m) {
    const QString month = Q(kMonthNames[static_cast<std::size_t>(m - 1)]) + ": GEREKLİ ENERJİ " +
                          Text(col::RequiredEnergy[m]) + " kcal/gün, SİSTEMİN ÜRETTİĞİ ENERJİ " +
                          Text(col::SystemEnergy[m]) + " kcal/gün, KARŞILAMA " + Text(col::Coverage[m]) + " %.";
    EXPECT_TRUE(whole().contains(month)) << month.toStdString();
  }
  EXPECT_TRUE(face->state().readOnly);
}

// A screen reader listening changes nothing on the screen: the window
// looks the same, pixel for pixel, with and without one, after the same
// keys.
TEST_F(Accessibility, ScreenReaderChangesNothingOnScreen) {
  const int flash = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);  // a steady cursor
  FillSheet(engine());
  const auto typeAndGrab = [&] {
    Type(cell::Persons, "6");
    Type(cell::Persons, "4");
    QApplication::processEvents();
    return form().grab().toImage();
  };
  const QImage without = typeAndGrab();
  QImage with;
  {
    AccessibilityEvents events;
    with = typeAndGrab();
    for (const CellInfo& info : kCells) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(TextBoxOf(form(), info.id));
      QAccessibleTextInterface* text = face->textInterface();
      EXPECT_EQ(text->text(0, text->characterCount()), Text(info.id)) << info.control;
    }
    EXPECT_FALSE(AccessibilityEvents::Of(form().Cell(col::DailyWater[1]), QAccessible::TextUpdated).empty());
    QApplication::processEvents();
    EXPECT_EQ(form().grab().toImage(), with);
  }
  QApplication::setCursorFlashTime(flash);
  EXPECT_EQ(with, without);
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
  WaitUntilIdle();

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
    WaitUntilIdle();
    EXPECT_EQ(watcher.seen().size(), messages);
    c.leaveMenu();
    WaitUntilIdle();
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
