// Text that assistive technology reads from a widget that paints it itself
// rather than holding it in a Qt text widget: a computed cell's number, the
// chart's figures. Screen readers (AT-SPI on Linux) read a box's text
// through Qt's text interface; this gives them the painted text, read-only,
// with no cursor and no selection.
#pragma once

#include <QAccessibleWidget>
#include <QString>

namespace gh::ui {

class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
  using QAccessibleWidget::text;

 protected:
  // The whole text as it is shown.
  virtual QString Shown() const = 0;
  // Where the character at `offset` is painted, in the widget's
  // coordinates; empty when it is not painted as a line of text.
  virtual QRect CharacterArea(int /*offset*/) const { return {}; }
};

// Tells assistive technology that `widget`'s text changed from `before` to
// `after`, as a line edit does (a text update of the whole text), when any
// is listening.
void AnnounceTextChange(QWidget* widget, const QString& before, const QString& after);

}  // namespace gh::ui
