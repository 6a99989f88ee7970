#include "ui/chart_view.hpp"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "ui/accessible_text.hpp"
#include "ui/sizing_window.hpp"

namespace gh::ui {

namespace {

// Screen readers announce the view as a chart and read its figures in words
// as its text (and its description).
class ChartAccessible : public ReadOnlyTextAccessible {
 public:
  explicit ChartAccessible(QWidget* view) : ReadOnlyTextAccessible(view, QAccessible::Chart) {}

 protected:
  QString Shown() const override { return widget()->accessibleDescription(); }
};

QAccessibleInterface* ChartAccessibleFactory(const QString& key, QObject* object) {
  if (key != QLatin1String(MonthlyChartView::staticMetaObject.className())) return nullptr;
  return new ChartAccessible(static_cast<QWidget*>(object));
}

bool Charted(CellId cell) {
  return col::RequiredEnergy.Contains(cell) || col::SystemEnergy.Contains(cell) || col::Coverage.Contains(cell);
}

}  // namespace

MonthlyChartView::MonthlyChartView(SizingWindow& window) : QWidget(window.client()), window_(window) {
  static const bool installed = [] {
    QAccessible::installFactory(ChartAccessibleFactory);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("MonthlyChart"));
  setAccessibleName(QString::fromUtf8(kChartTitle));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  window.client()->installEventFilter(this);
  window.scrollArea()->viewport()->installEventFilter(this);
  // One redraw for a user action, however many cells its cascade and the
  // fresh entry change: when it has ended. A change outside any action is
  // drawn once the event loop turns.
  connect(&window, &SizingWindow::actionEnded, this, &MonthlyChartView::Refresh);
  connect(&window, &SizingWindow::cellChanged, this, [this](CellId cell) {
    if (!Charted(cell) || refreshQueued_ || window_.session().InAction()) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &MonthlyChartView::Refresh, Qt::QueuedConnection);
  });
  Refresh();
  Place();
}

void MonthlyChartView::Place() {
  QWidget* client = window_.client();
  const int width = client->width() - kLeft - kRightMargin;
  if (width < kMinWidth) {
    hide();
    return;
  }
  // The client area is at least as high as the layout; on a lower screen
  // the part in view ends with the scroll area's viewport.
  const int bottom = std::min(kBottom, window_.scrollArea()->viewport()->height() - kRightMargin);
  setGeometry(kLeft, kTop, width, std::max(bottom - kTop, kMinHeight));
  show();
}

void MonthlyChartView::Refresh() {
  refreshQueued_ = false;
  MonthlyFigures now = MonthlyFiguresOf(window_.session().sheet());
  if (now == figures_ && !accessibleDescription().isEmpty()) return;
  figures_ = std::move(now);
  const QString before = accessibleDescription();
  setAccessibleDescription(DescribeMonthlyChart(figures_));
  AnnounceTextChange(this, before, accessibleDescription());
  update();
}

bool MonthlyChartView::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == window_.client() || watched == window_.scrollArea()->viewport()) &&
      event->type() == QEvent::Resize)
    Place();
  return QWidget::eventFilter(watched, event);
}

void MonthlyChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawMonthlyChart(painter, QRectF(rect()), figures_, PointScale::Of(*this), &cache_);
}

}  // namespace gh::ui
