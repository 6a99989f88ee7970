/*
 * Gives assistive technology a read-only text interface over text that a widget paints itself. The
 * subclass's Shown() supplies the text, and its CharacterArea() supplies where each character is
 * painted. Character boxes are mapped to screen coordinates, and offsetAtPoint finds a character
 * by testing each box in turn. The selection is reported as empty at offset 0.
 */
#include "ui/accessible_text.hpp"

#include <algorithm>

#include <QWidget>

namespace gh::ui {

ReadOnlyTextAccessible::ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Hands this object out as the text interface so screen readers find the painted text; every
  // other interface type is answered by the widget's own.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReadOnlyTextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  return state;
}

void ReadOnlyTextAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

// Offsets out of range are clamped; an end before 0 stands for the end.
QString ReadOnlyTextAccessible::text(int startOffset, int endOffset) const {
  const QString whole = Shown();
  const int size = static_cast<int>(whole.size());
  // Example with the shown text "12,5" (size 4): text(1, -1) gives end 4 and start 1, so "2,5";
  // text(3, 10) clamps end to 4, so "5"; text(5, 2) gives end 2 and start clamped to 2, so an
  // empty string.
  const int end = endOffset < 0 ? size : std::min(endOffset, size);
  const int start = std::clamp(startOffset, 0, end);
  return whole.mid(start, end - start);
}

int ReadOnlyTextAccessible::characterCount() const { return static_cast<int>(Shown().size()); }

QRect ReadOnlyTextAccessible::characterRect(int offset) const {
  const QRect area = CharacterArea(offset);
  // A character with no painted area gets no screen rectangle, instead of an empty box moved to a
  // screen position.
  if (area.isEmpty()) return {};
  return QRect(widget()->mapToGlobal(area.topLeft()), area.size());
}

int ReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint at = widget()->mapFromGlobal(point);
  // Tests every character's area in order, so the first area holding the point wins; with the
  // default empty areas the result is always -1.
  for (int offset = 0, count = characterCount(); offset < count; ++offset) {
    if (CharacterArea(offset).contains(at)) return offset;
  }
  return -1;
}

// One run without attributes over the whole text.
QString ReadOnlyTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

void AnnounceTextChange(QWidget* widget, const QString& before, const QString& after) {
  // With no assistive client listening, no event is built.
  if (!QAccessible::isActive()) return;
  // Offset 0 with the whole old and whole new text: the change is reported as a replacement of the
  // entire text.
  QAccessibleTextUpdateEvent changed(widget, 0, before, after);
  QAccessible::updateAccessibility(&changed);
}

}  // namespace gh::ui
