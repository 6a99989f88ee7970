// Fonts and colours of the main window.
#pragma once

#include <QColor>
#include <QFont>

#include "report/look.hpp"
#include "ui/layout.hpp"

class QLabel;
class QMenuBar;
class QWidget;

namespace gh::ui {

// The window's title for the task bar and the message boxes.
inline constexpr const char* kProgramTitle = "gunes-hesap";

QColor Silver();  // the window's background, RGB 192, 192, 192
using report::FaceFont;
using report::Navy;

// Every cell: 8 pt bold navy. Computed cells are disabled, and their text
// stays navy and bold (the palette's Text colour is set for every group).
// Set once on the area that holds the cells, which they inherit it from;
// the labels there have fonts and colours of their own.
void StyleCellArea(QWidget* area);

// Font, colour and background of a label of the given style.
void StyleLabel(QLabel* label, LabelStyle style);

// The menu bar highlights its item while the bar holds the keyboard (after
// Alt) and while the mouse rests on the item, as the platform style does
// for an item with a menu of its own.
void HighlightActiveMenuItem(QMenuBar* bar);

// Narrows the label's font until its text fits its width, so that a heading
// of fixed width never shows a cut-off text.
void FitTextToWidth(QLabel* label);

}  // namespace gh::ui
