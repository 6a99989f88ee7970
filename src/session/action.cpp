#include "session/action.hpp"

#include "session/fresh_entry.hpp"
#include "session/names.hpp"
#include "sheet/text.hpp"

namespace gh::session {

void Perform(Engine& engine, const Action& action, std::string& scratch) {
  switch (action.verb) {
    case Verb::Activate:
      engine.Activate();
      break;
    case Verb::Choose:
      engine.Choose(action.cell, static_cast<int>(action.number));
      break;
    case Verb::Set:
      engine.Edit(action.cell, action.text);
      break;
    case Verb::Type: {
      std::string_view rest = action.text;
      while (!rest.empty()) {
        const std::size_t len = SequenceLength(rest);  // the script is valid UTF-8
        const std::string_view character = rest.substr(0, len == 0 ? 1 : len);
        rest.remove_prefix(character.size());
        // The rule of the previous keystroke may have rewritten the cell, so
        // each character goes at the end of the text as it now stands; a box
        // that holds kMaxCellText characters takes no more.
        const std::string& now = engine.Text(action.cell);
        if (now.size() >= kMaxCellText && CodePointCount(now, kMaxCellText) >= kMaxCellText)
          continue;
        scratch.assign(now);
        scratch.append(character);
        engine.Edit(action.cell, scratch);
      }
      break;
    }
    case Verb::Erase:
      for (std::uint64_t press = 0; press < action.number; ++press) {
        const std::string& now = engine.Text(action.cell);
        if (now.empty()) break;  // a press on an empty text does nothing, now or later
        scratch.assign(now, 0, LastCodePointStart(now));
        engine.Edit(action.cell, scratch);
      }
      break;
    case Verb::Leave:
      LeaveCell(engine, action.cell);
      break;
    case Verb::Recompute:
      Recompute(engine);
      break;
    case Verb::Take:
      TakeNamedItem(engine, action.cell);
      break;
  }
}

bool TakeNamedItem(Engine& engine, CellId list) {
  const CellInfo& info = Info(list);
  if (info.kind != CellKind::List) return false;
  const std::string& text = engine.Text(list);
  const std::vector<std::size_t> named = ItemsNamed(info.items, text);
  if (named.size() != 1) return false;
  const int position = static_cast<int>(named.front());
  if (engine.Selected(list) == position && text == info.items[named.front()]) return false;
  return engine.Choose(list, position);
}

void LeaveCell(Engine& engine, CellId input) {
  TakeNamedItem(engine, input);
  engine.Leave(input);
}

}  // namespace gh::session
