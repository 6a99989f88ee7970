// The monthly chart in the window: in the free area right of the monthly
// table and below the header group, as wide as the client area allows, and
// no lower than the visible part of the window, so that on a small screen
// (1366 × 768) it stays in view without scrolling. It
// is redrawn after each user action from the cell texts, covers no control,
// and is hidden when the client area has no room for it (it never widens
// what the window scrolls over). Screen readers get its title as its name
// and the months in words, with the figures as the cells show them, as its
// text and its description; a change of them is announced as a change of
// the text.
#pragma once

#include <QWidget>

#include "report/monthly_chart.hpp"

namespace gh::ui {

// The window draws with the report library (the chart, the page).
using namespace gh::report;

class SizingWindow;

class MonthlyChartView : public QWidget {
  Q_OBJECT
 public:
  // Where the chart stands in the client area: from x kLeft (the table ends
  // at 1112) to kRightMargin before the right edge, from y kTop (the table's
  // headings) down to kBottom (the footer's last line).
  static constexpr int kLeft = 1120;
  static constexpr int kTop = 280;
  static constexpr int kBottom = 733;
  static constexpr int kRightMargin = 8;
  // Narrow enough for a 1366-pixel screen, where 238 pixels are free.
  static constexpr int kMinWidth = 200;
  static constexpr int kMinHeight = 240;

  explicit MonthlyChartView(SizingWindow& window);

  const MonthlyFigures& figures() const { return figures_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  void Refresh();

  SizingWindow& window_;
  MonthlyFigures figures_;
  MonthlyChartCache cache_;
  bool refreshQueued_ = false;
};

}  // namespace gh::ui
