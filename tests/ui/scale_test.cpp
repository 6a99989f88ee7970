// The window at 200 % scale (QT_SCALE_FACTOR=2, as on a high-dpi screen):
// the layout keeps its device-independent sizes and is drawn with twice the
// pixels. Saves build/tests/ui/main_window_scale2.png (the whole client
// area) and main_window_scale2_screen.png (the window as the screen shows
// it) for a person to look at.
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "gui_test.hpp"

namespace gh::ui::testing {
namespace {

using Scale2 = WindowTest;

QString SavePicture(const QImage& image, const QString& name) {
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  const QString path = dir + '/' + name;
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  std::printf("window picture at 200 %%: %s\n", qPrintable(path));
  return path;
}

// Pixels of a navy text on the box's background.
int NavyPixels(const QImage& image) {
  int navy = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() >= 90 && c.red() <= 60 && c.green() <= 60) ++navy;
    }
  }
  return navy;
}

TEST_F(Scale2, DrawsTheFilledWindowWithTwiceThePixels) {
  ASSERT_EQ(form().screen()->devicePixelRatio(), 2.0);
  engine().Choose(cell::CollectorType, 0);
  engine().Choose(cell::City, 5);
  engine().Edit(cell::Persons, "4");
  engine().Edit(cell::UnitConsumption, "50");
  engine().Edit(cell::DesiredTemp, "45");
  engine().Choose(cell::DesignMonth, 2);
  engine().Choose(cell::District, 10);
  QApplication::processEvents();
  ASSERT_FALSE(Text(cell::PipeSize).isEmpty());

  // Positions and sizes stay in device-independent pixels.
  EXPECT_EQ(form().Cell(col::FlowTemp[12])->geometry(), QRect(1032, 597, 80, 21));
  EXPECT_EQ(form().headerGroup()->height(), 273);

  const QPixmap client = form().client()->grab(QRect(0, 0, 1112, 733));
  EXPECT_EQ(client.devicePixelRatio(), 2.0);
  const QImage image = client.toImage();
  ASSERT_EQ(image.size(), QSize(2224, 1466));
  SavePicture(image, "main_window_scale2.png");
  const QImage screen = form().grab().toImage();
  EXPECT_EQ(screen.size(), form().size() * 2);
  SavePicture(screen, "main_window_scale2_screen.png");

  // Not blank: the silver background, and the cells' navy text drawn with
  // four pixels for each one at 100 %.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 50u);
  EXPECT_EQ(image.pixelColor(2220, 1400), QColor(192, 192, 192));
  for (CellId cell : {col::DailyWater[1], col::CollectorWater[12], cell::PipeSize}) {
    const QImage box = form().Cell(cell)->grab().toImage();
    ASSERT_EQ(box.size(), form().Cell(cell)->size() * 2) << Info(cell).control;
    EXPECT_GT(NavyPixels(box), 4 * 20) << Info(cell).control << " shows " << Text(cell).toStdString();
  }
}

TEST_F(Scale2, ComputedCellsLookAsTheStyleDrawsADisabledTextBox) {
  for (CellId cell : {col::DailyWater[1], cell::PipeSize}) ExpectPaintedAsADisabledTextBox(form(), cell);
}

TEST_F(Scale2, InputCellsLookAsTheStyleDrawsATextBox) {
  for (CellId cell : {cell::Persons, col::Occupancy[3]}) ExpectFramedAsTheStyleDrawsIt(form(), cell);
}

// At 200 % the window is larger than the screen: a wheel over a list that
// has no focus scrolls the window, as over any other place, and picks
// nothing; over the list with the focus it steps through the items.
TEST_F(Scale2, WheelScrollsTheWindowOverAListWithoutTheFocus) {
  Pick(cell::City, 5);
  Click(cell::Persons);
  QScrollBar* down = form().scrollArea()->verticalScrollBar();
  ASSERT_GT(down->maximum(), 0);
  down->setValue(0);
  CellComboBox* district = form().ListCell(cell::District);
  ASSERT_TRUE(district->visibleRegion().contains(QPoint(5, 5)));
  ForgetChanges();
  Wheel(district, QPoint(5, district->height() / 2), -1);
  EXPECT_GT(down->value(), 0);
  EXPECT_EQ(Focus(), form().Cell(cell::Persons));
  EXPECT_TRUE(userChanges_.empty());
  EXPECT_EQ(engine().Selected(cell::District), -1);

  down->setValue(0);
  Click(cell::City);
  CellComboBox* city = form().ListCell(cell::City);
  Wheel(city, QPoint(5, city->height() / 2), -1);
  EXPECT_EQ(engine().Selected(cell::City), 6);
  EXPECT_EQ(down->value(), 0);
  EXPECT_EQ(Focus(), form().Cell(cell::City));
}

// The stale marks (the cascade's own figures kept) and the line that counts
// them at 200 %: saves
// main_window_stale_scale2.png.
TEST_F(Scale2, DrawsTheStaleMarksWithTwiceThePixels) {
  KeepCascadeFigures();
  FillAnkara();
  Type(cell::UnitConsumption, "50");
  ASSERT_FALSE(form().staleCells().empty());
  QWidget* nisan = form().Cell(col::FlowTemp[4]);
  const QImage box = nisan->grab().toImage();
  EXPECT_EQ(box.width(), 2 * nisan->width());
  EXPECT_EQ(box.pixelColor(box.width() - 10, 10), StaleBackground());
  EXPECT_TRUE(form().staleNotice()->isVisible());
  SavePicture(form().client()->grab(QRect(0, 0, 1112, 733)).toImage(), "main_window_stale_scale2.png");
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  return gh::ui::testing::RunGuiTests(argc, argv);
}
