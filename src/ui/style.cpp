#include "ui/style.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace gh::ui {

QColor Silver() { return QColor(192, 192, 192); }

namespace {

void SetForAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, role, colour);
  }
}

}  // namespace

void StyleCellArea(QWidget* area) {
  area->setFont(FaceFont(8, true));
  QPalette palette = area->palette();
  SetForAllGroups(palette, QPalette::Text, Navy());
  SetForAllGroups(palette, QPalette::ButtonText, Navy());
  area->setPalette(palette);
}

void StyleLabel(QLabel* label, LabelStyle style) {
  QColor text = Qt::black;
  QColor background = Silver();
  switch (style) {
    case LabelStyle::HeaderText:
      label->setFont(FaceFont(8));
      background = Qt::white;
      break;
    case LabelStyle::Table:
      label->setFont(FaceFont(9));
      break;
    case LabelStyle::TableSmall:
      label->setFont(FaceFont(8));
      break;
    case LabelStyle::BannerName:
      label->setFont(FaceFont(18, true));
      text = Navy();
      break;
    case LabelStyle::BannerLine:
      label->setFont(FaceFont(10));
      text = Navy();
      break;
  }
  QPalette palette = label->palette();
  SetForAllGroups(palette, QPalette::WindowText, text);
  SetForAllGroups(palette, QPalette::Window, background);
  label->setPalette(palette);
  // Only the header labels have a background of their own; the others
  // show the silver beneath them.
  label->setAutoFillBackground(style == LabelStyle::HeaderText);
}

namespace {

// The platform style draws a menu bar item highlighted only while its menu
// is open; an item without a menu ("ÇIKIŞ") would never show it. The item
// the bar marks as current (keyboard or mouse) is drawn as an open one.
class MenuBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && (option->state & State_Selected) && (option->state & State_Enabled)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem current = *item;
        current.state |= State_Sunken;
        QProxyStyle::drawControl(element, &current, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void HighlightActiveMenuItem(QMenuBar* bar) {
  auto* style = new MenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);
}

// The widest stretch in steps of 2 from 98 down to 70 at which the text
// fits. Every stretch tried loads a font of its own. A text's width follows
// the stretch within a pixel or so, so the search starts at the widest
// stretch that could fit by the width at 100 with 2 pixels to spare, and
// the stretch taken always fits as measured.
void FitTextToWidth(QLabel* label) {
  QFont font = label->font();
  const int room = label->width() - 2 * label->margin();
  const int width = QFontMetrics(font).horizontalAdvance(label->text());
  if (width <= room) return;
  const int widest = 100 * (room + 2) / width;
  for (int stretch = std::min(98, widest / 2 * 2); stretch >= 70; stretch -= 2) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= room) break;
  }
  label->setFont(font);
}

}  // namespace gh::ui
