/*
 * Turns each engine callback into an Event appended to `events`, tagged with the sheet's rule-run
 * depth when `sheet` is set and 0 otherwise; the query methods then filter that log. The Fixture
 * helpers drive the engine as a user would: typing key by key, picking list items by their text,
 * and filling the main inputs in order.
 */
#include "support/recording_host.hpp"

#include <stdexcept>

namespace gh::test {

void RecordingHost::CellChanged(CellId cell, const std::string& text, Origin origin) {
  // Only a user's own edit counts as User; every other origin is recorded as an engine Write.
  events.push_back({origin == Origin::User ? Event::Type::User : Event::Type::Write,
                    std::string(Info(cell).control), text, MessageKind::Conversion,
                    sheet ? sheet->depth() : 0});
}

void RecordingHost::ShowMessage(const Message& message) {
  events.push_back({Event::Type::Message, "", std::string(message.text), message.kind,
                    sheet ? sheet->depth() : 0});
}

void RecordingHost::ReturnFocus(CellId cell) {
  events.push_back({Event::Type::Focus, std::string(Info(cell).control), "", MessageKind::Conversion,
                    sheet ? sheet->depth() : 0});
}

std::vector<Event> RecordingHost::Messages() const {
  std::vector<Event> out;
  for (const auto& e : events)
    if (e.type == Event::Type::Message) out.push_back(e);
  return out;
}

std::vector<MessageKind> RecordingHost::MessageKinds() const {
  std::vector<MessageKind> out;
  for (const auto& e : events)
    if (e.type == Event::Type::Message) out.push_back(e.kind);
  return out;
}

std::vector<std::string> RecordingHost::WritesTo(CellId cell) const {
  std::vector<std::string> out;
  // Events hold control names rather than ids, so the cell is matched by its control name.
  std::string_view control = Info(cell).control;
  for (const auto& e : events)
    if (e.type == Event::Type::Write && e.cell == control) out.push_back(e.text);
  return out;
}

int RecordingHost::WriteCount() const {
  int n = 0;
  for (const auto& e : events) n += e.type == Event::Type::Write;
  return n;
}

void Fixture::Type(CellId c, std::string_view text) {
  // Typing continues the cell's current text instead of replacing it. With "4" already there,
  // typing "5" edits "45", and typing "50" into an empty cell edits "5" then "50".
  std::string current = engine.Text(c);
  for (char ch : text) {
    current.push_back(ch);
    engine.Edit(c, current);
  }
}

void Fixture::Choose(CellId list, std::string_view item) {
  const auto& items = Info(list).items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == item) {
      engine.Choose(list, static_cast<int>(i));
      return;
    }
  }
  // An item missing from the list throws, so a misspelt item fails the test instead of leaving the
  // list unchanged.
  throw std::invalid_argument("no such item: " + std::string(item));
}

void Fixture::Fill(std::string_view model, std::string_view city, std::string_view persons,
                   std::string_view litres, std::string_view temp, std::string_view month) {
  Choose(cell::CollectorType, model);
  Choose(cell::City, city);
  Set(cell::Persons, persons);
  Set(cell::UnitConsumption, litres);
  Set(cell::DesiredTemp, temp);
  Choose(cell::DesignMonth, month);
}

}  // namespace gh::test
