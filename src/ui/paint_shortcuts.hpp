// The window's drawing beyond plain Qt use, all of it here. Each shortcut
// says why it is taken and what it gained, measured through the window
// (bench/ui_province_bench, bench/window_startup.sh; docs/performance.md).
// Without any of them the window looks the same: the window tests compare
// what each draws with what Qt draws.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <utility>

class QBackingStore;
class QFont;
class QPainter;
class QString;
class QStyle;
class QStyleOptionFrame;
class QWidget;

namespace gh::ui {

// Puts every page of the window's image in place with one call the first
// time it is painted after taking a new size (`prepared` remembers the
// image last prepared). Why: the image is 8 MB at 1920 x 1080, and the
// kernel otherwise faults its 2 000 pages in one at a time as the painting
// first reaches each. Gain: 4 230 -> 2 290 page faults up to the first
// frame, about a fifth of start-up (some 30 ms) on a virtual machine.
void PutWindowImageInPlace(QBackingStore* store, std::pair<const void*, qsizetype>& prepared);

// The style's frame and background of a text box of `box`'s size, drawn
// by `style` once for each size, pixel ratio, state and pair of colours it
// is drawn with, and kept (the window has a handful of them). Why: the
// style's anti-aliased frame of some 130 boxes was most of a repaint.
// Gain, with DrawNumber and the repaint by columns: a province change
// through the window 35 M -> 7.5 M instructions (about 4.7 -> 0.8 ms).
QPixmap CellFrame(const QWidget* box, const QStyleOptionFrame& panel, const QStyle* style);

// The style of the input cells: their frame (with its focus ring) is
// copied from CellFrame's picture instead of being drawn anew at each
// keystroke; the text, the cursor and the selection are QLineEdit's own.
// One for the whole program, owned by the application.
QStyle* InputCellStyle();

// Draws `text` in `font` with its baseline starting at `baseline` when it
// is a number as the sheet writes it ("-1234,5"), from its glyphs without
// shaping: the face has no kerning or ligature among these characters, so
// the glyphs stand where a shaped line puts them. False, drawing nothing,
// for any other text. Gain: a computed cell's text costs a tenth of a
// shaped one.
bool DrawNumber(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text);

}  // namespace gh::ui
