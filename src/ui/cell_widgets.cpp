#include "ui/cell_widgets.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "ui/layout.hpp"

namespace gh::ui {

namespace {

// The open list shows its items at a fixed height.
class ListItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kListItemHeight);
    return size;
  }
};

// Marks a stretch of code during which a flag counter is raised.
class Raise {
 public:
  explicit Raise(int& counter) : counter_(counter) { ++counter_; }
  ~Raise() { --counter_; }
  Raise(const Raise&) = delete;
  Raise& operator=(const Raise&) = delete;

 private:
  int& counter_;
};

}  // namespace

CellEdit::CellEdit(CellId cell, QWidget* parent) : QLineEdit(parent), cell_(cell) {
  // textEdited: every change the user makes, never setText.
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!writing_) emit edited(cell_, text);
  });
}

void CellEdit::SetCellText(const QString& text) {
  if (this->text() == text) return;  // keeps the cursor and the undo history
  writing_ = true;
  setText(text);
  if (!isEnabled()) setCursorPosition(0);
  writing_ = false;
}

CellComboBox::CellComboBox(CellId cell, QWidget* parent) : QComboBox(parent), cell_(cell) {
  setEditable(true);
  setCompleter(nullptr);                 // no inline completion of typed text
  setInsertPolicy(QComboBox::NoInsert);  // Return adds no item
  setDuplicatesEnabled(true);
  setMaxVisibleItems(kListVisibleItems);
  setItemDelegate(new ListItemDelegate(this));

  connect(this, &QComboBox::activated, this, [this](int index) {
    if (matching_ == 0 && !writing_) emit picked(cell_, index);
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!writing_) emit edited(cell_, text);
  });
}

void CellComboBox::SetCellText(const QString& text) {
  if (currentText() == text) return;
  writing_ = true;
  setEditText(text);
  writing_ = false;
}

// QComboBox looks the typed text up among the items when the focus leaves
// and emits activated() for a match; that is no choice of the user.
void CellComboBox::focusOutEvent(QFocusEvent* event) {
  Raise raise(matching_);
  QComboBox::focusOutEvent(event);
}

void CellComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Raise raise(matching_);
    QComboBox::keyPressEvent(event);
    return;
  }
  QComboBox::keyPressEvent(event);
}

// The wheel scrolls the window unless the list has the focus.
void CellComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

}  // namespace gh::ui
