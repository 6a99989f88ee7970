#include "ui/cell_widgets.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QApplication>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "session/session.hpp"
#include "ui/accessible_text.hpp"
#include "ui/layout.hpp"
#include "ui/paint_shortcuts.hpp"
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

void SetBoxStateText(QWidget* box, const QString& state) {
  box->setAccessibleDescription(state);
  // A list cell's text is read from its line edit.
  if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit()) {
    list->lineEdit()->setAccessibleDescription(state);
  }
}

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

namespace {

// What a screen reader reads of a computed cell: its name and its text, as
// the box's text and as its value, in the role of any text box, read-only.
class ComputedCellAccessible : public ReadOnlyTextAccessible {
 public:
  explicit ComputedCellAccessible(CellEdit* box) : ReadOnlyTextAccessible(box, QAccessible::EditableText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return ReadOnlyTextAccessible::text(t);
  }
  using ReadOnlyTextAccessible::text;

 protected:
  QString Shown() const override { return box()->text(); }
  QRect CharacterArea(int offset) const override { return box()->CharacterArea(offset); }

 private:
  const CellEdit* box() const { return static_cast<const CellEdit*>(widget()); }
};

QAccessibleInterface* ComputedCellAccessibleFactory(const QString& className, QObject* object) {
  auto* box = qobject_cast<CellEdit*>(object);
  if (box && box->computed() && className == QLatin1String(CellEdit::staticMetaObject.className())) {
    return new ComputedCellAccessible(box);
  }
  return nullptr;
}

}  // namespace

CellEdit::CellEdit(CellId cell, QWidget* parent)
    : QLineEdit(parent), cell_(cell), computed_(Info(cell).entry == Entry::Computed) {
  static const bool factory = (QAccessible::installFactory(ComputedCellAccessibleFactory), true);
  (void)factory;
  ReportUserText<CellEdit>(this, this, writing_, accepted_, &QLineEdit::setText);
  if (!computed_) setStyle(InputCellStyle());
  if (computed_) setCursor(Qt::ArrowCursor);
}

void CellEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (computed_) {
    event->ignore();  // to the window's background, which knows the cell under it
    return;
  }
  QLineEdit::contextMenuEvent(event);
}

void CellEdit::mousePressEvent(QMouseEvent* event) {
  if (!computed_) {
    QLineEdit::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
  event->accept();
}

void CellEdit::keyPressEvent(QKeyEvent* event) {
  if (!computed_) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    emit copyAsked();
    event->accept();
    return;
  }
  event->ignore();
}

QColor StaleBackground() { return QColor(255, 214, 120); }

QColor ImplausibleBackground() { return QColor(255, 190, 190); }

void MarkImplausible(QWidget* box, const QString& words) {
  const bool marked = box->property("implausible").toBool();
  if (!marked && words.isEmpty()) return;
  if (!marked) {
    box->setProperty("plainToolTip", box->toolTip());
    box->setProperty("plainBase", box->palette().color(QPalette::Base));
  }
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base,
                   words.isEmpty() ? box->property("plainBase").value<QColor>() : ImplausibleBackground());
  box->setPalette(palette);
  box->setToolTip(words.isEmpty() ? box->property("plainToolTip").toString() : words);
  box->setProperty("implausible", !words.isEmpty());
  SetBoxStateText(box, words);
}

void CellEdit::SetStale(const QString& words) {
  if (words == staleWords_) return;
  staleWords_ = words;
  SetStateText(words);
  UpdateToolTip();
  update();
}

void CellEdit::SetCellText(const QString& text) {
  accepted_ = text;
  if (computed_) {
    if (shown_ == text) return;
    const QString before = std::exchange(shown_, text);
    UpdateToolTip();
    AnnounceTextChange(this, before, shown_);
    return;
  }
  if (QLineEdit::text() == text) return;  // keeps the cursor and the undo history
  const Raise writing(writing_);
  setText(text);
}

// Where QLineEdit puts its text: inside the style's contents rectangle,
// less the text box's own margins. Kept for the box's size.
QRect CellEdit::TextArea() const {
  if (textAreaFor_ != size()) {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    textArea_ = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    textAreaFor_ = size();
  }
  return textArea_;
}

QRect CellEdit::CharacterArea(int offset) const {
  const QString shown = text();
  if (!computed_ || offset < 0 || offset >= shown.size()) return {};
  const QRect area = TextArea();
  const QFontMetrics metrics = fontMetrics();
  const int left = area.x() + kTextMargin + metrics.horizontalAdvance(shown.left(offset));
  const QRect character(left, area.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), area.height());
  return character.intersected(area);
}

// A computed cell's text that does not fit its box shows whole on hover;
// every other box keeps the tooltip it was given.
void CellEdit::UpdateToolTip() {
  const QString shown = text();
  const int room = TextArea().width() - 2 * kTextMargin;
  const QFontMetrics metrics = fontMetrics();
  const bool fits = metrics.maxWidth() * shown.size() <= room || metrics.horizontalAdvance(shown) <= room;
  if (stale()) {
    setToolTip(fits ? staleWords_ : shown + QStringLiteral("\n\n") + staleWords_);
  } else {
    setToolTip(fits ? QString() : shown);
  }
}

// A computed cell is drawn as QLineEdit draws a disabled box whose cursor
// stands at the start: the style's frame, then the text, vertically centred
// and clipped to the text area.
void CellEdit::paintEvent(QPaintEvent* event) {
  if (!computed_) {
    QLineEdit::paintEvent(event);
    return;
  }
  // As a disabled box, also while it has the focus for copying.
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  panel.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_ReadOnly);
  panel.palette.setCurrentColorGroup(QPalette::Disabled);
  QPainter painter(this);
  painter.drawPixmap(0, 0, CellFrame(this, panel, style()));
  if (stale()) {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    painter.fillRect(rect().adjusted(frame, frame, -frame, -frame), StaleBackground());
  }
  const QString shown = text();
  if (shown.isEmpty()) return;
  const QRect area = TextArea();
  painter.setClipRect(area);
  const QFontMetrics metrics = fontMetrics();
  // QLineEdit centres the taller of the font's line and the text's ink; the
  // ink of plain ASCII (every number) stays within the line, so only other
  // texts are measured.
  const bool ascii = std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x80; });
  const int lineHeight = ascii ? metrics.height() : std::max(metrics.boundingRect(shown).height(), metrics.height());
  const int top = area.y() + (area.height() - lineHeight + 1) / 2;
  const int left = area.x() + kTextMargin;
  painter.setPen(panel.palette.color(QPalette::Text));
  const QPoint baseline(left, top + metrics.ascent());
  if (!DrawNumber(painter, baseline, font(), shown)) painter.drawText(baseline, shown);
}

namespace {

// The open list of a list cell: its type-ahead compares names as the
// window does, so that "i" finds İSTANBUL and not IĞDIR. Keys typed in
// quick succession extend the text searched for, as in Qt's own search.
class TypeAheadListView : public QListView {
 public:
  TypeAheadListView(CellId cell, QWidget* parent) : QListView(parent), cell_(cell) {}

  void keyboardSearch(const QString& search) override {
    if (search.isEmpty()) {
      typeAhead_.Clear();
      return;
    }
    const bool extends = last_.isValid() && last_.elapsed() <= QApplication::keyboardInputInterval();
    last_.restart();
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const std::optional<std::size_t> row = typeAhead_.Search(cell_, search.toStdString(), extends, current);
    if (!row) return;
    const QModelIndex found = model()->index(static_cast<int>(*row), 0, rootIndex());
    selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    scrollTo(found);
  }

 private:
  CellId cell_;
  session::ListTypeAhead typeAhead_;
  QElapsedTimer last_;
};

}  // namespace

CellComboBox::CellComboBox(CellId cell, QWidget* parent) : QComboBox(parent), cell_(cell) {
  setView(new TypeAheadListView(cell, this));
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
void CellComboBox::showPopup() {
  QComboBox::showPopup();
  if (firstOffered_ < 0 || firstOffered_ >= count()) return;
  const QModelIndex first = model()->index(firstOffered_, modelColumn(), rootModelIndex());
  view()->setCurrentIndex(first);
  view()->scrollTo(first, QAbstractItemView::PositionAtTop);
}

void CellComboBox::focusOutEvent(QFocusEvent* event) {
  Raise raise(matching_);
  QComboBox::focusOutEvent(event);
}

void CellComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    {
      Raise raise(matching_);
      QComboBox::keyPressEvent(event);
    }
    emit returned(cell_);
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
