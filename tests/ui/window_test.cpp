// The main window as the user first sees it: start state, placement of every
// control, fonts and colours, menu, scrolling, and a picture of the whole
// client area for a person to look at.
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <set>

#include "gui_test.hpp"
#include "ui/style.hpp"

namespace gh::ui::testing {
namespace {

// The cells' text colour and the banner lines' text colour. The tests compare them with EXPECT_EQ,
// so only an exact RGB match passes and a nearby shade fails.
const QColor kNavy(0, 0, 128);
// The form's window colour and the client labels' background. It is also the colour expected at
// pixel (1110, 700) of the saved picture, right of the footer and below the columns, where only
// background shows.
const QColor kSilver(192, 192, 192);

// The expected geometry of one header cell. EveryCellStandsAtItsPlace fixes the height at 21, so
// only x, y and width are listed.
struct Place {
  CellId cell;
  int x, y, width;
};

// The header group's cells, relative to the group box; all 21 high.
constexpr Place kHeaderCells[] = {
    {cell::CollectorType, 160, 25, 289}, {cell::City, 160, 65, 289},
    {cell::Persons, 160, 105, 287},      {cell::UnitConsumption, 160, 144, 288},
    {cell::DesiredTemp, 160, 184, 290},  {cell::DesignMonth, 160, 224, 290},
    {cell::DesignCount, 612, 40, 121},   {cell::Efficiency, 612, 67, 121},
    {cell::NetArea, 612, 94, 121},       {cell::GrossArea, 612, 120, 121},
    {cell::TotalNetArea, 612, 147, 121}, {cell::TotalGrossArea, 612, 174, 121},
    {cell::District, 611, 214, 145},     {cell::AntifreezeRatio, 611, 241, 146},
};

// The monthly columns, left to right, and the x of their cells.
constexpr std::pair<Column, int> kColumnX[] = {
    {col::MainsTemp, 65},       {col::SolarEnergy, 153},    {col::Occupancy, 241},
    {col::DailyWater, 329},     {col::RequiredEnergy, 417}, {col::CollectorEnergy, 505},
    {col::CollectorWater, 593}, {col::CollectorCount, 681}, {col::SystemEnergy, 769},
    {col::SystemWater, 857},    {col::Coverage, 944},       {col::FlowTemp, 1032},
};

// Gives the y of a monthly cell. Rows are 24 apart from 333 in month 1, so month 3 sits at 333 +
// 48 = 381. Two columns break the pattern: the Occupancy cell of month 2 stands at 358 instead of
// 357, and SystemEnergy starts at 332 and then runs 335 + 24 * (m - 1), so its month 2 is at 359.
int RowY(Column column, int month) {
  if (column.first == col::Occupancy.first && month == 2) return 358;
  if (column.first == col::SystemEnergy.first) return month == 1 ? 332 : 335 + 24 * (month - 1);
  return 333 + 24 * (month - 1);
}

// One expected label in either the header group or the client area. FindLabel matches the text
// exactly, so the trailing blanks in some texts belong to the match.
struct LabelAt {
  const char* text;
  bool inHeader;
  int x, y;
  int width = 0;  // 0: not fixed
};

// Every label but the month names and the banner.
const LabelAt kLabels[] = {
    {"KOLLEKTÖR   TİPİ", true, 5, 25}, {"ŞEHİR", true, 5, 66}, {"KİŞİ SAYISI", true, 5, 108},
    {"BİRİM SU TÜKETİMİ (lt)", true, 5, 149}, {"İSTENİLEN SU SICAKLIĞI (°C)", true, 5, 191},
    {"HESAP YAPILAN AY       ", true, 5, 232}, {"KOLLEKTÖR", true, 636, 16},
    {"ADET", true, 473, 40}, {"VERİM", true, 473, 68}, {"NET ALAN", true, 473, 97},
    {"BRÜT ALAN", true, 473, 125}, {"TOPLAM NET ALAN", true, 473, 154},
    {"TOPLAM BRÜT ALAN", true, 473, 182}, {"İL/İLÇE", true, 473, 221},
    {"ANTİFİRİZ ORAN %", true, 473, 249},
    {"AYLAR", false, 6, 280},
    {"ŞEBEKE ", false, 84, 280}, {"SUYU", false, 90, 299}, {"(°C)", false, 95, 315},
    {"SOLAR", false, 168, 280}, {"ENERJİ", false, 169, 298}, {"(kcal/m²)", false, 169, 315},
    {"DOLULUK ", false, 252, 280}, {"ORANI", false, 259, 300}, {"0-1", false, 270, 318},
    {"GÜNLÜK SU ", false, 340, 280}, {"TÜKETİMİ", false, 345, 301}, {"(lt/gün)", false, 348, 317},
    {"GEREKLİ ", false, 430, 280}, {"ENERJİ", false, 435, 300}, {"(kcal/gün)", false, 430, 318},
    {"BİR KOLLEKTÖRÜN ÜRETTİĞİ", false, 504, 280, 155}, {"      ENERJİ", false, 497, 296},
    {"(kcal/kollek.)", false, 504, 316},
    {"SU MİKTARI", false, 602, 298}, {"(lt/kollek.)", false, 605, 317},
    {"KOLLEKTÖR", false, 692, 280}, {"SAYISI", false, 699, 300}, {"Adet", false, 705, 318},
    {"SİSTEMİN TOPLAM ÜRETTİĞİ", false, 774, 281, 152}, {"ENERJİ", false, 785, 301},
    {"kcal/gün", false, 785, 319},
    {"SU MiKTARI", false, 865, 300}, {"(lt)", false, 881, 316},
    {"KARŞILAMA ", false, 952, 280}, {"ORANI", false, 960, 296}, {"%", false, 976, 316},
    {"SABİT DEBİDE", false, 1032, 280}, {"SU SICAKLIĞI", false, 1032, 296}, {"°C", false, 1056, 312},
    {"TOPLAM", false, 707, 628},
    {"DEPOLAMA HACMİ (m³)", false, 3, 673}, {"POMPA DEBİSİ (m³/saat)", false, 3, 694},
    {"ANA GİDİŞ-DÖNÜŞ BORU ÇAPI", false, 3, 716},
};

// The fixture every test below uses. Its helper fills the sheet the way a user would, for the
// screen and picture tests.
class Window : public WindowTest {
 protected:
  // A sizing as a user makes it: every column and figure filled.
  void FillThroughTheWindow() {
    // These inputs must carry the whole calculation through to the footer:
    // ScreenShowsEveryCellsTextAfterEachAction asserts that SystemEnergy month 12 has text after
    // this call.
    Pick(cell::CollectorType, 0);
    Pick(cell::City, 5);
    Type(cell::Persons, "4");
    Type(cell::UnitConsumption, "50");
    Type(cell::DesiredTemp, "45");
    Pick(cell::DesignMonth, 0);
    Pick(cell::District, 10);
  }
};

// Looks only at direct children, so a label nested inside another child widget is never found. If
// two labels share a text and position, the first in child order is returned.
QLabel* FindLabel(QWidget* parent, const QString& text, QPoint at) {
  for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->text() == text && label->pos() == at) return label;
  }
  return nullptr;
}

TEST_F(Window, StartsMaximisedWithEmptyTitleAndStartTexts) {
  EXPECT_TRUE(form().isMaximized());
  EXPECT_TRUE(form().windowTitle().isEmpty());
  // The frame geometry, title bar included, must equal the screen's available area exactly, not
  // merely fit inside it.
  EXPECT_EQ(form().frameGeometry(), form().screen()->availableGeometry());  // a title bar included
  // The restored geometry is 798×570, smaller than the client's 1112×733 minimum.
  // ScrollsToTheRightColumnsAndTheFooterOnASmallWindow relies on this to get scroll bars in both
  // directions.
  EXPECT_EQ(form().normalGeometry(), QRect(211, 102, 798, 570));
  EXPECT_EQ(form().palette().color(QPalette::Window), kSilver);

  // Every cell starts empty except the Occupancy column, which starts at "1". Both the sheet's
  // text and the widget's shown text are checked, so the two cannot disagree at start.
  for (const CellInfo& info : kCells) {
    const QString expected = col::Occupancy.Contains(info.id) ? "1" : "";
    EXPECT_EQ(Text(info.id), expected) << info.control;
    QWidget* box = form().Cell(info.id);
    ASSERT_NE(box, nullptr) << info.control;
    // A list cell shows its combo's current text and any other cell shows its edit's text.
    const QString shown = form().ListCell(info.id) ? form().ListCell(info.id)->currentText()
                                                   : form().EditCell(info.id)->text();
    EXPECT_EQ(shown, expected) << info.control;
    EXPECT_EQ(box->objectName(), Q(info.control));
  }
  // Focus starts on the first header cell. This is also where the focus-chain walk in
  // FocusChainListsEveryCellInTheWindowsOrder begins and ends.
  EXPECT_EQ(Focus(), form().Cell(cell::CollectorType));
}

TEST_F(Window, EveryCellStandsAtItsPlace) {
  QWidget* header = form().headerGroup();
  std::set<CellId> placed;
  // Records every cell it checks in a set. A cell listed twice or left out makes the set's size
  // fall short of kCellCount at the end.
  auto check = [&](CellId cell, QWidget* parent, QRect expected) {
    QWidget* box = form().Cell(cell);
    EXPECT_EQ(box->parentWidget(), parent) << Info(cell).control;
    EXPECT_EQ(box->geometry(), expected) << Info(cell).control;
    placed.insert(cell);
  };
  for (const Place& p : kHeaderCells) check(p.cell, header, QRect(p.x, p.y, p.width, 21));
  for (const auto& [column, x] : kColumnX) {
    // Each of the 12 columns gives kMonths cells, each 80×21 and a direct child of the client
    // area, not of the header group.
    for (int m = 1; m <= kMonths; ++m) check(column[m], form().client(), QRect(x, RowY(column, m), 80, 21));
  }
  check(cell::SystemEnergyTotal, form().client(), QRect(769, 624, 80, 21));
  check(cell::SystemWaterTotal, form().client(), QRect(857, 624, 80, 21));
  check(cell::StorageVolume, form().client(), QRect(195, 669, 170, 21));
  check(cell::PumpFlow, form().client(), QRect(195, 690, 170, 21));
  check(cell::PipeSize, form().client(), QRect(195, 712, 170, 21));
  // The distinct cells checked are 14 header cells, 12 × kMonths monthly cells and 5 footer cells.
  EXPECT_EQ(placed.size(), static_cast<std::size_t>(kCellCount));

  // The header group spans the client area's width, 273 high, at its top.
  EXPECT_TRUE(form().headerGroup()->title().isEmpty());
  // The header's width follows the client's width, so it stretches past 1112 when the maximised
  // window is wider.
  EXPECT_EQ(header->geometry(), QRect(0, 0, form().client()->width(), 273));
  EXPECT_GE(form().client()->width(), 1112);
  // The minimum size is the rectangle the label check requires all text to fit in, and the area
  // RendersTheClientAreaReadably grabs.
  EXPECT_EQ(form().client()->minimumSize(), QSize(1112, 733));
}

TEST_F(Window, EveryLabelStandsAtItsPlaceAndShowsItsWholeText) {
  QWidget* header = form().headerGroup();
  QWidget* client = form().client();
  std::vector<std::pair<QLabel*, QWidget*>> found;
  for (const LabelAt& l : kLabels) {
    QWidget* parent = l.inHeader ? header : client;
    QLabel* label = FindLabel(parent, QString::fromUtf8(l.text), QPoint(l.x, l.y));
    ASSERT_NE(label, nullptr) << l.text << " at " << l.x << ", " << l.y;
    if (l.width) {
      EXPECT_EQ(label->width(), l.width) << l.text;
    }
    found.push_back({label, parent});
  }
  for (int m = 1; m <= kMonths; ++m) {
    // Month labels stand at x 6, except month 10 at x 9. They start at y 337, 4 below the cells of
    // the same month at 333, and step by 24.
    const QPoint at(m == 10 ? 9 : 6, 337 + 24 * (m - 1));
    QLabel* label = FindLabel(client, Q(kMonthNames[m - 1]), at);
    ASSERT_NE(label, nullptr) << kMonthNames[m - 1];
    found.push_back({label, client});
  }
  struct Banner {
    QPoint at;
    QSize size;
  };
  // Banner lines are found by exact geometry rather than text. Their text is only required to be
  // non-empty.
  const Banner banner[] = {{{757, 40}, {345, 29}}, {{773, 136}, {292, 16}}, {{773, 165}, {123, 16}},
                           {{773, 195}, {120, 16}}, {{773, 224}, {138, 16}}};
  for (const Banner& b : banner) {
    QLabel* line = nullptr;
    // Searches the header recursively. If two labels share one geometry, the last one found is
    // kept.
    for (QLabel* label : header->findChildren<QLabel*>()) {
      if (label->geometry() == QRect(b.at, b.size)) line = label;
    }
    ASSERT_NE(line, nullptr) << "banner line at " << b.at.x() << ", " << b.at.y();
    EXPECT_FALSE(line->text().isEmpty());
    found.push_back({line, header});
  }
  // Ties the lists to the real widgets. Any label not in kLabels, the month names or the banner
  // leaves found shorter than the count. The header is searched recursively and the client by
  // direct children only, as above.
  EXPECT_EQ(found.size(), header->findChildren<QLabel*>().size() +
                              client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size());

  // Nothing clipped: each text fits its label and the controls' extent, and
  // no cell box stacked above a label covers the ink of its text.
  for (const auto& [label, parent] : found) {
    const std::string text = label->text().toStdString();
    const QFontMetrics metrics(label->font());
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << text;
    EXPECT_LE(metrics.height(), label->height()) << text;
    // Assumes the text is centred vertically. For example, a label 16 high with a metrics height
    // of 14 and ascent 11 puts the baseline at y + 1 + 11.
    const int baseline = label->y() + (label->height() - metrics.height()) / 2 + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(label->text()).translated(label->x(), baseline);
    // ink is in the parent's coordinates. Subtracting the label's position makes it label-local,
    // and mapTo then carries it into client coordinates, which also accounts for the header
    // group's offset.
    const QRect inClient(label->mapTo(client, ink.topLeft() - label->pos()), ink.size());
    EXPECT_TRUE(QRect(0, 0, 1112, 733).contains(inClient)) << text;
    const auto siblings = parent->children();
    for (QWidget* box : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!box->inherits("QLineEdit") && !box->inherits("QComboBox")) continue;
      // Later siblings paint above earlier ones. Only an edit or combo created after the label can
      // hide its text, so earlier ones are skipped.
      if (siblings.indexOf(box) < siblings.indexOf(label)) continue;  // under the label
      // The box geometry and the ink rectangle are both in the parent's coordinates, so they
      // compare directly.
      EXPECT_FALSE(box->geometry().intersects(ink)) << text << " under " << box->objectName().toStdString();
    }
  }
}

// The focus chain holds every cell, computed ones included, in the window's
// order: the header group, then the columns and the footer.
TEST_F(Window, FocusChainListsEveryCellInTheWindowsOrder) {
  // The header order is the window's order, not top to bottom: Efficiency and NetArea follow
  // CollectorType, and DesignCount comes last.
  std::vector<CellId> expected = {cell::CollectorType, cell::Efficiency, cell::NetArea,
                                  cell::City, cell::Persons, cell::UnitConsumption,
                                  cell::DesiredTemp, cell::DesignMonth, cell::GrossArea,
                                  cell::TotalNetArea, cell::TotalGrossArea, cell::District,
                                  cell::AntifreezeRatio, cell::DesignCount};
  auto column = [&](Column c) {
    for (int m = 1; m <= kMonths; ++m) expected.push_back(c[m]);
  };
  // MainsTemp, though leftmost on screen, follows FlowTemp. The three footer inputs come before
  // the SystemWater and SystemEnergy columns, and the two totals come last.
  for (Column c : {col::SolarEnergy, col::Occupancy, col::DailyWater, col::RequiredEnergy,
                   col::CollectorEnergy, col::CollectorWater, col::CollectorCount, col::Coverage,
                   col::FlowTemp, col::MainsTemp}) {
    column(c);
  }
  for (CellId c : {cell::StorageVolume, cell::PumpFlow, cell::PipeSize}) expected.push_back(c);
  column(col::SystemWater);
  column(col::SystemEnergy);
  expected.push_back(cell::SystemEnergyTotal);
  expected.push_back(cell::SystemWaterTotal);

  std::vector<CellId> chain;
  QWidget* first = form().Cell(cell::CollectorType);
  QWidget* w = first;
  // nextInFocusChain visits every widget whatever its focus policy, so NoFocus computed cells
  // still show up. Widgets that are not cells match nothing in kCells and are skipped.
  do {
    for (const CellInfo& info : kCells) {
      if (form().Cell(info.id) == w) chain.push_back(info.id);
    }
    w = w->nextInFocusChain();
  } while (w != first);
  EXPECT_EQ(chain, expected);
}

TEST_F(Window, CellsAreNavyBoldAndComputedCellsAreReadOnly) {
  for (const CellInfo& info : kCells) {
    QWidget* box = form().Cell(info.id);
    const QFontInfo font(box->font());
    // QFontInfo reports the family actually resolved. A missing font replaced by another fails
    // here even when the requested family is right.
    EXPECT_EQ(font.family(), "Liberation Sans") << info.control;
    EXPECT_EQ(box->font().pointSize(), 8) << info.control;
    EXPECT_TRUE(box->font().bold()) << info.control;
    // All three colour groups are checked, so the text stays navy when the window is inactive or
    // the box is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      EXPECT_EQ(box->palette().color(group, QPalette::Text), kNavy) << info.control;
    }
    // A computed cell takes the focus only from a left click (to copy its
    // value), never from Tab, and no typing.
    EXPECT_TRUE(box->isEnabled()) << info.control;
    if (info.entry == Entry::Computed) {
      // A computed cell must be an edit: EditCell is dereferenced here without a null check.
      EXPECT_TRUE(form().EditCell(info.id)->isReadOnly()) << info.control;
      EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << info.control;
    }
    EXPECT_EQ(box->toolTip(), info.id == cell::Persons ? "KİŞİ SAYISI GİRİNİZ" : "") << info.control;
  }
  // Goes beyond the cells: no widget in the whole form other than the Persons cell may carry a
  // tooltip.
  for (QWidget* widget : form().findChildren<QWidget*>()) {
    if (widget != form().Cell(cell::Persons)) {
      EXPECT_TRUE(widget->toolTip().isEmpty()) << widget->objectName().toStdString();
    }
  }
}

TEST_F(Window, ListsKeepTheirItemsInStoredOrderAndNeverInsert) {
  for (CellId list : {cell::CollectorType, cell::City, cell::DesignMonth, cell::District}) {
    const CellInfo& info = Info(list);
    CellComboBox* box = form().ListCell(list);
    ASSERT_EQ(box->count(), static_cast<int>(info.items.size())) << info.control;
    for (int i = 0; i < box->count(); ++i) EXPECT_EQ(box->itemText(i), Q(info.items[i]));
    // Nothing is selected at start, which matches the empty start text checked in the first test.
    EXPECT_EQ(box->currentIndex(), -1);
    // The box is editable, yet with no completer and NoInsert, so typing neither completes a
    // stored item nor adds a new one.
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->completer(), nullptr);
    EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(box->maxVisibleItems(), 8);
    QStyleOptionViewItem option;
    option.initFrom(box->view());
    // The delegate sizes an item with the view's own style options, and each row must come out 13
    // pixels high.
    EXPECT_EQ(box->itemDelegate()->sizeHint(option, box->model()->index(0, 0)).height(), 13);
  }
  // These counts also bound the items compared one by one above.
  EXPECT_EQ(form().ListCell(cell::City)->count(), 81);
  EXPECT_EQ(form().ListCell(cell::District)->count(), 932);
}

TEST_F(Window, LabelsAndBannerHaveTheirFontsAndColours) {
  for (QLabel* label : form().headerGroup()->findChildren<QLabel*>()) {
    // The banner is told apart by x alone. Every other header label in kLabels stands at x 636 or
    // less, and the banner starts at 757.
    const bool banner = label->x() >= 757;
    const QColor text = label->palette().color(QPalette::WindowText);
    EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans");
    if (!banner) {
      EXPECT_EQ(text, QColor(Qt::black)) << label->text().toStdString();
      EXPECT_EQ(label->font().pointSize(), 8);
      EXPECT_FALSE(label->font().bold());
      EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
      EXPECT_TRUE(label->autoFillBackground());
    } else {
      EXPECT_EQ(text, kNavy);
      // The first banner line, at y 40, is 18-point bold; the other lines are 10-point and not
      // bold.
      EXPECT_EQ(label->font().pointSize(), label->y() == 40 ? 18 : 10);
      EXPECT_EQ(label->font().bold(), label->y() == 40);
    }
  }
  for (QLabel* label : form().client()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(label->palette().color(QPalette::Window), kSilver);
    // In the client area only the "%" label is 8-point; every other label is 9-point.
    EXPECT_EQ(label->font().pointSize(), label->text() == "%" ? 8 : 9) << label->text().toStdString();
    EXPECT_FALSE(label->font().bold());
  }
}

// "ÇIKIŞ" as it is, after the "DOSYA" menu of the file commands and the
// "HESAP" menu; "YARDIM" last.
TEST_F(Window, MenuHoldsTheFileMenuThenTheExitCommand) {
  QMenuBar* bar = form().menuBar();
  // The bar must hold exactly four entries. The third is a plain action with no menu, so a click
  // on it in the bar triggers it directly.
  ASSERT_EQ(bar->actions().size(), 4);
  EXPECT_EQ(bar->actions().front()->text(), "DOSYA");
  EXPECT_EQ(bar->actions()[1]->text(), "HESAP");
  EXPECT_EQ(bar->actions()[3]->text(), "YARDIM");
  QAction* exit = bar->actions()[2];
  EXPECT_EQ(exit, form().k1());
  EXPECT_EQ(exit->text(), "ÇIKIŞ");
  EXPECT_EQ(exit->objectName(), "k1");
  EXPECT_EQ(exit->menu(), nullptr);
  EXPECT_TRUE(exit->shortcut().isEmpty());
  EXPECT_TRUE(bar->isVisible());
}

// "ÇIKIŞ" ends the program with code 0, unfinished entries and all, once
// the person has declined to keep them.
TEST_F(Window, ExitCommandClosesTheWindowAndEndsTheEventLoopWithCodeZero) {
  Type(cell::Persons, "4");
  Type(col::Occupancy[3], "0,");
  // Created before the event loop starts, because the click and any message box it raises happen
  // inside exec.
  MessageWatcher discard({}, "Kaydetme");
  QMenuBar* bar = form().menuBar();
  // A zero timer fires only once exec runs the loop, so the click happens inside the loop whose
  // exit code is checked.
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form().k1()).center());
  });
  // Exit code 99 tells a window that never closed apart from a proper exit with 0.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // not closed: fail, don't hang
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form().isVisible());
}

TEST_F(Window, ClosingTheWindowEndsTheEventLoopWithCodeZero) {
  // Closing the last window must end the loop on its own with code 0; the same 99 timer guards
  // against a hang.
  QTimer::singleShot(0, [&] { form().close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(Window, ScrollsToTheRightColumnsAndTheFooterOnASmallWindow) {
  const QRect restored = form().normalGeometry();
  form().showNormal();
  // Sets the geometry again after showNormal, in case no window manager restores it.
  form().setGeometry(restored);  // also where no window manager restores it
  // The window state changes asynchronously, so the test waits for it instead of checking at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form().isMaximized(); }));
  QScrollArea* scroller = form().scrollArea();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroller->horizontalScrollBar()->isVisible(); }));
  // 798×570 is below the client's 1112×733 minimum, which is why both bars get a range above zero.
  EXPECT_EQ(form().size(), QSize(798, 570));
  EXPECT_EQ(scroller->focusPolicy(), Qt::NoFocus);
  ASSERT_GT(scroller->horizontalScrollBar()->maximum(), 0);
  ASSERT_GT(scroller->verticalScrollBar()->maximum(), 0);

  // Viewport coordinates; inSight passes only when the whole box lies inside this rectangle.
  const QRect visible(QPoint(0, 0), scroller->viewport()->size());
  auto inSight = [&](CellId cell) {
    QWidget* box = form().Cell(cell);
    return visible.contains(QRect(box->mapTo(scroller->viewport(), QPoint(0, 0)), box->size()));
  };
  QScrollBar* across = scroller->horizontalScrollBar();
  QScrollBar* down = scroller->verticalScrollBar();
  // With both bars at 0, the bottom-right cell of the last column and the footer are out of sight.
  EXPECT_FALSE(inSight(col::FlowTemp[12]));
  EXPECT_FALSE(inSight(cell::PipeSize));
  across->setValue(across->maximum());
  down->setValue(down->maximum());
  EXPECT_TRUE(inSight(col::FlowTemp[12]));
  EXPECT_TRUE(inSight(cell::SystemWaterTotal));
  // The footer cells start at x 195, so with the vertical bar still at its maximum and the
  // horizontal bar back at 0, PipeSize comes into view.
  across->setValue(0);
  EXPECT_TRUE(inSight(cell::PipeSize));

  // Tab to a cell out of sight scrolls it into view.
  form().Cell(col::Occupancy[11])->setFocus();
  // The scroll is reset after focusing, so Tab's target, the next cell in the Occupancy column, is
  // out of sight. The scroll area must move it into view.
  scroller->horizontalScrollBar()->setValue(0);
  scroller->verticalScrollBar()->setValue(0);
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form().Cell(col::Occupancy[12]));
  EXPECT_TRUE(inSight(col::Occupancy[12]));
}

// A computed cell paints itself; it looks exactly as the style draws a
// disabled text box of its size, font and colours holding the same text.
TEST_F(Window, ComputedCellsLookAsTheStyleDrawsADisabledTextBox) {
  // The four cells come from a column, the footer, the header and the SystemEnergy column, whose
  // row offsets differ.
  for (CellId cell : {col::DailyWater[1], cell::PipeSize, cell::AntifreezeRatio, col::SystemEnergy[2]}) {
    ExpectPaintedAsADisabledTextBox(form(), cell);
  }
}

TEST_F(Window, InputCellsLookAsTheStyleDrawsATextBox) {
  for (CellId cell : {cell::Persons, cell::UnitConsumption, col::Occupancy[3]}) ExpectFramedAsTheStyleDrawsIt(form(), cell);
}

// What reaches the screen after the user's actions: every cell shows its
// text there, as the cell draws itself (the screen holds the window's
// repainted pixels; a cell's own drawing is its grab).
TEST_F(Window, ScreenShowsEveryCellsTextAfterEachAction) {
  // Catches message boxes the actions raise, such as the range message triggered by the Occupancy
  // entry below.
  MessageWatcher watcher;
  // The cells whose pixels on the screen differ from their own drawing.
  auto differing = [&] {
    std::vector<std::string> cells;
    // Takes the real pixels on the screen rather than the widget's own rendering.
    const QImage screen = form().screen()->grabWindow(form().winId()).toImage();
    for (const CellInfo& info : kCells) {
      CellEdit* box = form().EditCell(info.id);
      // Only computed edit cells are compared. Combos have no EditCell and input edits are
      // skipped.
      if (!box || !box->computed()) continue;
      const QRect inner = box->rect().adjusted(3, 3, -3, -3);  // inside the frame's rounded corners
      const QRect onScreen = inner.translated(box->mapTo(&form(), QPoint(0, 0)));
      // Converting both images to RGB32 removes alpha and format differences, so only the colours
      // are compared.
      const auto rgb = [](const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); };
      if (rgb(screen.copy(onScreen)) != rgb(box->grab(inner).toImage())) {
        cells.push_back(std::string(info.control) + " should show " + Text(info.id).toStdString());
      }
    }
    return cells;
  };
  // An X server may take a moment to expose the window again after a
  // message box.
  auto screenMatchesCells = [&](const char* after) {
    SCOPED_TRACE(after);
    (void)QTest::qWaitFor([&] { return differing().empty(); }, 2000);
    EXPECT_EQ(differing(), std::vector<std::string>{});
  };
  FillThroughTheWindow();
  // Guards that the filling reached the last SystemEnergy cell before comparing the screen.
  ASSERT_FALSE(Text(col::SystemEnergy[12]).isEmpty());
  screenMatchesCells("filling the sheet");
  Pick(cell::City, 6);
  screenMatchesCells("another province");
  Type(cell::Persons, "45");
  screenMatchesCells("more persons");
  Type(col::Occupancy[10], "2");  // a range message in the middle of the cascade
  screenMatchesCells("a rejected ratio");
}

// Fills the sheet through the window and saves the client area as a picture
// for a person to look at: build/tests/ui/main_window.png.
TEST_F(Window, RendersTheClientAreaReadably) {
  MessageWatcher watcher;
  FillThroughTheWindow();
  Type(col::Occupancy[7], "0,5");
  // Lets pending updates from the typed entries run before grabbing.
  QApplication::processEvents();
  ASSERT_FALSE(Text(col::DailyWater[1]).isEmpty());

  // Grabs exactly the minimum rectangle, so the picture is 1112×733 whatever the window's current
  // size.
  const QImage image = form().client()->grab(QRect(0, 0, 1112, 733)).toImage();
  ASSERT_EQ(image.size(), QSize(1112, 733));
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  // The result of mkpath is not checked; a failed save is caught by the assertion below.
  QDir().mkpath(dir);
  const QString path = dir + "/main_window.png";
  ASSERT_TRUE(image.save(path)) << path.toStdString();
  std::printf("window picture: %s\n", qPrintable(path));

  // A computed cell's number is drawn in navy, not greyed out.
  const QImage cell = form().Cell(col::DailyWater[1])->grab().toImage();
  int navy = 0;
  for (int y = 0; y < cell.height(); ++y) {
    for (int x = 0; x < cell.width(); ++x) {
      const QColor c = cell.pixelColor(x, y);
      // Counts dark-blue pixels: blue at least 90 with red and green at most 60. Navy (0, 0, 128)
      // qualifies, while grey, with equal channels, never does.
      if (c.blue() >= 90 && c.red() <= 60 && c.green() <= 60) ++navy;
    }
  }
  // More than 20 such pixels are required, so a greyed-out number fails the test.
  EXPECT_GT(navy, 20) << "DailyWater[1] shows " << Text(col::DailyWater[1]).toStdString();
  EXPECT_EQ(image.pixelColor(1110, 700), kSilver);
}

}  // namespace
}  // namespace gh::ui::testing

// Every test in this file runs through RunGuiTests with the command-line arguments.
int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv); }
