// A sheet host for tests: records every text change, message and focus
// request in the order the engine makes them.
#pragma once

#include <string>
#include <vector>

#include "calc/engine.hpp"

namespace gh::test {

struct Event {
  enum class Type { User, Write, Message, Focus } type;
  std::string cell;  // control name for User/Write/Focus
  std::string text;  // new text, or the message text
  MessageKind kind = MessageKind::Conversion;
  int depth = 0;     // rule-run nesting when the event happened
};

class RecordingHost : public SheetHost {
 public:
  void CellChanged(CellId cell, const std::string& text, Origin origin) override;
  void ShowMessage(const Message& message) override;
  void ReturnFocus(CellId cell) override;

  void Clear() { events.clear(); }
  std::vector<Event> Messages() const;
  std::vector<MessageKind> MessageKinds() const;
  // The successive texts written into one cell, in order.
  std::vector<std::string> WritesTo(CellId cell) const;
  int WriteCount() const;

  const Sheet* sheet = nullptr;  // for the depth of each event
  std::vector<Event> events;
};

// An engine with a recording host, activated as at program start.
struct Fixture {
  RecordingHost host;
  Engine engine{&host};
  Fixture() {
    host.sheet = &engine.sheet();
    engine.Activate();
    host.Clear();
  }
  const std::string& Text(CellId c) const { return engine.Text(c); }
  void Set(CellId c, std::string_view text) { engine.Edit(c, text); }
  // Typing one character at a time.
  void Type(CellId c, std::string_view text);
  void Choose(CellId list, std::string_view item);
  // Chooses model, province, persons, litres, temperature and design month.
  void Fill(std::string_view model, std::string_view city, std::string_view persons,
            std::string_view litres, std::string_view temp, std::string_view month);
};

}  // namespace gh::test
