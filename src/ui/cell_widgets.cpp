#include "ui/cell_widgets.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "ui/layout.hpp"
#include "ui/scoped.hpp"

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

// QLineEdit's horizontal margin around its text, inside the frame.
constexpr int kTextMargin = 2;

}  // namespace

bool TooLongForACell(const QString& text) {
  // UTF-16 units are at least as many as code points.
  if (static_cast<std::size_t>(text.size()) <= kMaxCellText) return false;
  std::size_t points = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++points;
  }
  return points > kMaxCellText;
}

// Reports the user's changes of `line`'s text (textEdited: every change the
// user makes, never the program's) as `edited`; a text too long for a cell
// is put back to the last one taken (`restore`) and reported as `refused`.
template <typename Box>
void ReportUserText(Box* box, QLineEdit* line, int& writing, QString& accepted,
                    void (Box::*restore)(const QString&)) {
  QObject::connect(line, &QLineEdit::textEdited, box, [box, &writing, &accepted, restore](const QString& text) {
    if (writing > 0) return;
    if (TooLongForACell(text)) {
      const Raise putBack(writing);
      (box->*restore)(accepted);
      emit box->refused(box->cell());
      return;
    }
    accepted = text;
    emit box->edited(box->cell(), text);
  });
}

CellEdit::CellEdit(CellId cell, QWidget* parent) : QLineEdit(parent), cell_(cell) {
  ReportUserText<CellEdit>(this, this, writing_, accepted_, &QLineEdit::setText);
}

void CellEdit::SetCellText(const QString& text) {
  accepted_ = text;
  if (this->text() == text) return;  // keeps the cursor and the undo history
  const Raise writing(writing_);
  setText(text);
  if (!isEnabled()) {
    setCursorPosition(0);
    UpdateToolTip();
  }
}

// A computed cell's text that does not fit its box shows whole on hover;
// every other box keeps the tooltip it was given.
void CellEdit::UpdateToolTip() {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  const int room = contents.width() - 2 * kTextMargin;
  const bool fits = fontMetrics().horizontalAdvance(text()) <= room;
  setToolTip(fits ? QString() : text());
}

CellComboBox::CellComboBox(CellId cell, QWidget* parent) : QComboBox(parent), cell_(cell) {
  setEditable(true);
  setCompleter(nullptr);                 // no inline completion of typed text
  setInsertPolicy(QComboBox::NoInsert);  // Return adds no item
  setDuplicatesEnabled(true);
  setMaxVisibleItems(kListVisibleItems);
  setItemDelegate(new ListItemDelegate(this));
  // Not Qt::WheelFocus: a wheel turned over the list gives it no focus.
  setFocusPolicy(Qt::StrongFocus);

  connect(this, &QComboBox::activated, this, [this](int index) {
    if (matching_ == 0 && writing_ == 0) emit picked(cell_, index);
  });
  ReportUserText<CellComboBox>(this, lineEdit(), writing_, accepted_, &QComboBox::setEditText);
}

void CellComboBox::SetCellText(const QString& text) {
  accepted_ = text;
  if (currentText() == text) return;
  const Raise writing(writing_);
  setEditText(text);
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

// The wheel steps through the items only while the list has the focus;
// otherwise the event goes on to the window, which scrolls.
void CellComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

}  // namespace gh::ui
