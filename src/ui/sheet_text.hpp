// The sheet in words, for what leaves the window as text: the name a screen
// reader gives each cell box, and the whole sheet as tab-separated text for
// the clipboard. No Qt here.
#pragma once

#include <string>

#include "calc/engine.hpp"

namespace gh::ui {

// What a cell is called, as the window labels it: a header or footer cell by
// its label ("KİŞİ SAYISI"; a figure of the collector block with that
// block's heading in front: "KOLLEKTÖR VERİM"), a cell of the monthly table
// by its month and its column's heading without the unit line ("ŞUBAT
// GEREKLİ ENERJİ"; a heading line shared with the column to the left is
// taken from there: "OCAK BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI"), a total by
// "TOPLAM" and its column. Runs of blanks in labels count as one blank.
// Every cell's name is different from every other's.
std::string CellTitle(CellId cell);

// The whole sheet as tab-separated text that pastes into a spreadsheet in
// one step: the header figures ("label TAB text", one a line), an empty
// line, the heading row ("AYLAR" and each column's heading with its unit),
// the twelve month rows, the totals row ("TOPLAM" and each total under its
// column), an empty line, the footer figures. Texts stand as the cells hold
// them (decimal comma and all); only a tab or line break inside a text
// becomes a blank, so that the table keeps its shape. Lines end with '\n'.
std::string SheetAsTabText(const Engine& engine);

}  // namespace gh::ui
