// The two kinds of cell box. They report only what the user does; the
// program's own writes go through SetCellText and report nothing.
//
// A box refuses a change of the user that would make its text longer than
// kMaxCellText code points: it keeps the text it had and emits `refused`
// instead of `edited`, so the engine never sees such a text (nor a text cut
// short by the box's own limit, nor half a character).
#pragma once

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "sheet/cells.hpp"

namespace gh::ui {

// Sets `box`'s accessible description to `state`; assistive technology
// hears of the change.
void SetBoxStateText(QWidget* box, const QString& state);

// True when `text` holds more than kMaxCellText code points.
bool TooLongForACell(const QString& text);

// An edit cell: a single-line text box. `edited` is emitted once for every
// change of the text the user makes (typing, Backspace/Delete, paste, cut,
// undo/redo, drag and drop), with the text as it then stands.
//
// A computed cell (read-only; the window gives it the focus from a click,
// never from Tab) shows the start of its text; when the whole
// text does not fit, its tooltip is the whole text. A table of them takes
// new texts and repaints in a fraction of QLineEdit's time: the box keeps
// its text itself (QLineEdit's own stays empty, so it never lays it out),
// it paints itself the way the style paints a disabled text box, from a
// frame the style drew once for all boxes of its size, with its text on
// top, and it leaves repainting to the window, which repaints the changed
// cells of a column at once. Screen readers read its text as a read-only
// text box's text (and value), and hear of each change as a text change.
//
// Any box's accessible description carries the state of its figure, when
// the window gives it one (SetStateText).
class CellEdit : public QLineEdit {
  Q_OBJECT
 public:
  CellEdit(CellId cell, QWidget* parent);
  CellId cell() const { return cell_; }
  bool computed() const { return computed_; }

  // The program's write: shows `text` without emitting `edited`. A computed
  // cell is repainted by the window (or by update()).
  void SetCellText(const QString& text);

  // The text the box shows (QLineEdit::text() for an input cell).
  QString text() const { return computed_ ? shown_ : QLineEdit::text(); }

  // A computed cell whose text does not follow the current inputs: drawn on
  // a background of its own (StaleBackground), with `words` as its tooltip
  // and its accessible description, so that screen readers say it too.
  // An empty `words` takes the mark away.
  void SetStale(const QString& words);
  bool stale() const { return !staleWords_.isEmpty(); }

  // Where a computed cell paints the character at `offset` of its text, in
  // its own coordinates, clipped to its text area; empty for an input cell
  // or an offset out of the text.
  QRect CharacterArea(int offset) const;

  // A word or two on the state of the box's figure for screen readers (read
  // as its description, after its name and text); empty for none.
  void SetStateText(const QString& state) { SetBoxStateText(this, state); }

 signals:
  void edited(gh::CellId cell, const QString& text);
  void refused(gh::CellId cell);
  // Ctrl+C in a computed cell with the keyboard: its value is to be copied.
  void copyAsked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A computed cell leaves its right-click to the window (whose menu offers
  // "Değeri kopyala") and takes no keys but Ctrl+C.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A left click gives a computed cell the keyboard (its focus policy keeps
  // it out of the tab order, and a right click leaves the focus where it is).
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void UpdateToolTip();
  QRect TextArea() const;

  CellId cell_;
  bool computed_;
  int writing_ = 0;  // > 0 during the program's own write
  QString accepted_;  // the text before the user's change
  QString shown_;     // a computed cell's text
  QString staleWords_;  // why the text is not current; empty when it is
  mutable QRect textArea_;
  mutable QSize textAreaFor_;
};

// The background of a computed cell whose text is stale; no other box or
// label uses it, apart from the window's line that counts those cells.
QColor StaleBackground();

// An input box whose value makes no sense: on a red ground (its own ground
// back when `words` is empty), with `words` (what would make sense) as its
// tooltip and accessible description instead of its own tooltip.
QColor ImplausibleBackground();
void MarkImplausible(QWidget* box, const QString& words);

// A list cell: a drop-down list whose text can also be typed into. `picked`
// is emitted once when the user chooses an item (the text already shows it),
// `edited` once for every change the user types, `returned` when Return is
// pressed in its text. The box never inserts, sorts or completes items on
// its own, and it does not take a typed text as a choice by itself when the
// focus leaves it or Return is pressed: the window decides that, as the
// tool's `leave` does. The type-ahead of the open list compares names as
// the session does (session::ListTypeAhead).
//
// The mouse wheel steps through the items only while the list has the
// keyboard focus; over a list without it, the wheel scrolls the window and
// the focus stays where it is.
class CellComboBox : public QComboBox {
  Q_OBJECT
 public:
  CellComboBox(CellId cell, QWidget* parent);
  CellId cell() const { return cell_; }

  void SetCellText(const QString& text);

  // As CellEdit::SetStateText.
  void SetStateText(const QString& state) { SetBoxStateText(this, state); }

  // The item an open list shows first and marks (the district list, while
  // no place of the chosen province is chosen: the province's own entry,
  // its districts under it); -1 for the list as it opens by itself.
  void SetFirstOffered(int item) { firstOffered_ = item; }
  void showPopup() override;

 signals:
  void picked(gh::CellId cell, int index);
  void edited(gh::CellId cell, const QString& text);
  void refused(gh::CellId cell);
  void returned(gh::CellId cell);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  CellId cell_;
  int writing_ = 0;  // > 0 during the program's own write
  int matching_ = 0;  // > 0 while QComboBox may match the typed text to an item
  int firstOffered_ = -1;
  QString accepted_;
};

}  // namespace gh::ui
