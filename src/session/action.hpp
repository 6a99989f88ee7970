// A user action on the sheet, as the tool's scripts and sizing options (and
// an opened sizing file) describe it, and performing it on the engine the
// way a person does it in the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/engine.hpp"

namespace gh::session {

// Take is Return in a list's text (TakeNamedItem); no script writes it.
enum class Verb : std::uint8_t { Activate, Choose, Set, Type, Erase, Leave, Recompute, Take };

struct Action {
  Verb verb = Verb::Activate;
  CellId cell = 0;
  std::uint64_t number = 0;  // the item index of choose, the presses of erase
  std::string_view text;     // set and type: a view into the script
  std::size_t line = 0;      // 1-based line of the script
};

// Performs one action: activate the window, pick an item, replace a box's
// text, type the text's characters one keystroke each at the end of the
// box's text as it then stands, press Backspace, leave a box. A text holds
// at most kMaxCellText code points of valid UTF-8; a keystroke into a box
// that already holds kMaxCellText characters does nothing, like a box that
// takes no more characters. Leaving a list cell first takes the item its
// text names (TakeNamedItem). Recompute makes the sheet its fresh entry
// (fresh_entry.hpp). `scratch` holds the text of a keystroke; it never
// points into the sheet.
void Perform(Engine& engine, const Action& action, std::string& scratch);

// A list cell whose text names exactly one item (ItemsNamed: letter case
// folded the Turkish way, i/İ and ı/I, blanks at the ends ignored) while
// that item is not the one chosen with exactly its text takes it, as when
// the person picks it from the list: the box shows the item's text and the
// cell's rule runs. True when an item was taken. Nothing happens for a text
// that names no item or several, or for a cell that is no list cell.
bool TakeNamedItem(Engine& engine, CellId list);

// The input focus leaves `input`: a list cell takes the item its text names
// (TakeNamedItem), then the cell's exit rule runs (Engine::Leave).
void LeaveCell(Engine& engine, CellId input);

}  // namespace gh::session
