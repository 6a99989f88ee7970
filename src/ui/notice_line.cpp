/*
 * Holds one notice text and paints it left-aligned over a fill, the stale cells' colour unless
 * SetBackground chose another.
 */
#include "ui/notice_line.hpp"

#include <QPainter>

#include "ui/cell_widgets.hpp"

namespace gh::ui {

void NoticeLine::SetText(const QString& text) {
  // An unchanged text skips both the accessible-name update and the repaint.
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  update();
}

void NoticeLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_.value_or(StaleBackground()));
  painter.setPen(Qt::black);
  painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace gh::ui
