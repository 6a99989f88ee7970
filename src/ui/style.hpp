// Fonts and colours of the main window.
#pragma once

#include <QColor>
#include <QFont>
#include <thread>

#include "report/look.hpp"
#include "ui/layout.hpp"

class QLabel;
class QMenuBar;
class QStyle;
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

// The program's style: the platform's own, except that the icon of a menu
// bar's overflow button is read only when the button is first drawn. Every
// menu bar makes that icon as it is built, and reading it loads every image
// format Qt knows, while the button shows only on a bar too narrow for its
// items. Set before the first window is built; the application owns it.
QStyle* NewApplicationStyle();

// Reads the system's font configuration (fontconfig's, several milliseconds
// of parsing) on a thread of its own, which ends once it has read it. Started
// before the application object, it overlaps with the connection to the
// display; the first text the window lays out needs the configuration.
// Nothing changes when the library is not there.
std::jthread ReadFontConfigurationAhead();

// Narrows the label's font until its text fits its width, so that a heading
// of fixed width never shows a cut-off text.
void FitTextToWidth(QLabel* label);

}  // namespace gh::ui
