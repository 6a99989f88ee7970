// The window on a 1366 × 768 screen: the monthly chart stands in view right
// of the table, narrower, and no box of the layout moves for it. Saves
// build/tests/ui/main_window_1366.png (the window as the screen shows it).
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "gui_test.hpp"
#include "ui/chart_view.hpp"
#include "ui/layout.hpp"

namespace gh::ui::testing {
namespace {

using SmallScreen = WindowTest;

TEST_F(SmallScreen, TheChartStaysInViewAndNothingMoves) {
  // On an X server (GH_UI_TEST_PLATFORM) the screen is the server's: the
  // test needs one of 1366 × 768, e.g. xvfb-run -s "-screen 0 1366x768x24".
  if (!qEnvironmentVariableIsEmpty("GH_UI_TEST_PLATFORM") && form().screen()->geometry() != QRect(0, 0, 1366, 768))
    GTEST_SKIP() << "the X server's screen is not 1366 × 768";
  ASSERT_EQ(form().screen()->geometry(), QRect(0, 0, 1366, 768));
  FillAnkara();
  QApplication::processEvents();

  MonthlyChartView* chart = form().chart();
  ASSERT_TRUE(chart->isVisible());
  const QRect viewport = form().scrollArea()->viewport()->rect();
  const QRect inView(chart->mapTo(form().scrollArea()->viewport(), QPoint(0, 0)), chart->size());
  EXPECT_TRUE(viewport.contains(inView)) << inView.x() << "," << inView.y() << " " << inView.width() << "×"
                                         << inView.height();
  EXPECT_GE(chart->width(), MonthlyChartView::kMinWidth);
  for (const CellPlace& place : CellPlaces()) {
    QWidget* box = form().Cell(place.cell);
    EXPECT_EQ(box->geometry(), QRect(place.x, place.y, place.width, place.height)) << box->objectName().toStdString();
    EXPECT_FALSE(chart->geometry().intersects(box->geometry().translated(box->parentWidget()->pos())))
        << box->objectName().toStdString();
  }
  const QString dir = QStringLiteral(GH_BINARY_DIR "/tests/ui");
  QDir().mkpath(dir);
  EXPECT_TRUE(form().grab().save(dir + "/main_window_1366.png"));
}

}  // namespace
}  // namespace gh::ui::testing

int main(int argc, char** argv) { return gh::ui::testing::RunGuiTests(argc, argv, 1366, 768); }
