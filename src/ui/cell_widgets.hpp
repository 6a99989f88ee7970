// The two kinds of cell box. They report only what the user does; the
// program's own writes go through SetCellText and report nothing.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "sheet/cells.hpp"

namespace gh::ui {

// An edit cell: a single-line text box. `edited` is emitted once for every
// change of the text the user makes (typing, Backspace/Delete, paste, cut,
// undo/redo, drag and drop), with the text as it then stands.
class CellEdit : public QLineEdit {
  Q_OBJECT
 public:
  CellEdit(CellId cell, QWidget* parent);
  CellId cell() const { return cell_; }

  // The program's write: shows `text` without emitting `edited`. A computed
  // cell shows the start of its text, as a read-only figure should.
  void SetCellText(const QString& text);

 signals:
  void edited(gh::CellId cell, const QString& text);

 private:
  CellId cell_;
  bool writing_ = false;
};

// A list cell: a drop-down list whose text can also be typed into. `picked`
// is emitted once when the user chooses an item (the text already shows it),
// `edited` once for every change the user types. The box never inserts,
// sorts or completes items on its own, and it does not treat a typed text
// that happens to match an item as a choice when the focus leaves it or
// Return is pressed.
class CellComboBox : public QComboBox {
  Q_OBJECT
 public:
  CellComboBox(CellId cell, QWidget* parent);
  CellId cell() const { return cell_; }

  void SetCellText(const QString& text);

 signals:
  void picked(gh::CellId cell, int index);
  void edited(gh::CellId cell, const QString& text);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  CellId cell_;
  bool writing_ = false;
  int matching_ = 0;  // > 0 while QComboBox may match the typed text to an item
};

}  // namespace gh::ui
