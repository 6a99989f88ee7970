/*
 * Implements the sheet's write procedure and its link to the host. Each cell's slot holds its
 * text, a cached parsed number and, for list cells, the selected position. Program writes (Write,
 * WriteNumber) and user changes (UserEdit, UserChoose) store a text only when it differs, tell the
 * host, then run the cell's bound rule through RunContained, which counts nesting and turns a
 * RuleFailure into a host message. Slots of ids not in kCells keep kind None, so every write to
 * them is ignored.
 */
#include "sheet/sheet.hpp"

namespace gh {

std::string_view MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Conversion: return "conversion";
    case MessageKind::Integer: return "integer";
    case MessageKind::ZeroDivide: return "zerodivide";
    case MessageKind::Invalid: return "invalid";
    case MessageKind::Overflow: return "overflow";
    case MessageKind::Occupancy: return "occupancy";
    case MessageKind::Temperature: return "temperature";
    case MessageKind::Cascade: return "cascade";
  }
  // Reached only for a value outside the enumerators.
  return "unknown";
}

MessageKind MessageKindOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::Conversion: return MessageKind::Conversion;
    case FailureKind::Integer: return MessageKind::Integer;
    case FailureKind::ZeroDivide: return MessageKind::ZeroDivide;
    case FailureKind::Invalid: return MessageKind::Invalid;
    case FailureKind::Overflow: return MessageKind::Overflow;
    case FailureKind::Cascade: return MessageKind::Cascade;
  }
  // As above, a value outside the enumerators maps to Invalid.
  return MessageKind::Invalid;
}

bool IsErrorMessage(MessageKind kind) {
  // Occupancy and Temperature are the two range messages; the other six kinds are errors.
  return kind != MessageKind::Occupancy && kind != MessageKind::Temperature;
}

Sheet::Sheet(const Bindings* bindings, SheetHost* host) : bindings_(bindings), host_(host) {
  for (const auto& c : kCells) {
    Slot& slot = slots_[c.id];
    // Only ids listed in kCells get a kind; every other slot stays None, which Write, UserEdit and
    // RunRule test for.
    slot.kind = c.kind == CellKind::List ? Kind::List : Kind::Edit;
    // Room for every number text, so that the write procedure never
    // allocates for one.
    slot.text.reserve(kNumberTextSize);
  }
  // Reset stores the start texts silently: no host call, no rule.
  Reset();
}

void Sheet::Reset() {
  for (const auto& c : kCells) {
    Slot& slot = slots_[c.id];
    slot.text.assign(c.startText);
    slot.known = false;
    slot.selected = -1;
  }
}

void Sheet::Restart() {
  for (const auto& c : kCells) {
    Slot& slot = slots_[c.id];
    slot.selected = -1;
    // Unchanged texts are skipped, so the host hears only of real changes.
    if (slot.text == c.startText) continue;
    // Changed is called directly rather than AfterWrite, so the host is told but no rule runs.
    Store(slot, c.startText);
    Changed(c.id, Origin::Rule);
  }
}

Real Sheet::ReadNumber(CellId c) const {
  const Slot& slot = slots_[c];
  // value and known are mutable, so this const read can fill the cache that Number consults.
  slot.value = ParseNumber(slot.text);
  slot.known = true;
  return slot.value;
}

void Sheet::Changed(CellId c, Origin origin) {
  if (host_) host_->CellChanged(c, slots_[c].text, origin);
}

void Sheet::Store(Slot& slot, std::string_view text) {
  slot.text.assign(text);
  slot.known = false;
}

void Sheet::AfterWrite(CellId c, Kind kind) {
  Changed(c, Origin::Rule);
  // A program write to a list cell runs no rule and leaves its selected
  // position as it is.
  if (kind == Kind::List) return;
  RunBound(c);
}

void Sheet::Write(CellId c, std::string_view text) {
  Slot& slot = slots_[c];
  // An equal text returns before the host is told or a rule runs; a write that changes nothing
  // cascades no further.
  if (slot.kind == Kind::None || slot.text == text) return;
  Store(slot, text);
  AfterWrite(c, slot.kind);
}

void Sheet::WriteNumber(CellId c, Real value) {
  char buf[kNumberTextSize];
  const NumberText number = FormatNumberTo(buf, value);
  const std::string_view text(buf, number.size);
  Slot& slot = slots_[c];
  if (slot.kind == Kind::None || slot.text == text) return;
  Store(slot, text);
  // Only a whole number's value is cached here; other texts are left for Number to parse on first
  // read.
  if (number.whole) {
    // The text of a whole number reads back as the number itself.
    slot.value = value;
    slot.known = true;
  }
  AfterWrite(c, slot.kind);
}

bool Sheet::UserEdit(CellId c, std::string_view text) {
  Slot& slot = slots_[c];
  if (slot.kind == Kind::None || slot.text == text) return false;
  Store(slot, text);
  // The text was typed rather than chosen, so no list item is selected any more.
  if (slot.kind == Kind::List) slot.selected = -1;
  Changed(c, Origin::User);
  // Unlike a program write, a user edit runs the rule for a list cell too.
  RunBound(c);
  return true;
}

bool Sheet::UserChoose(CellId list, int index) {
  Slot& slot = slots_[list];
  if (slot.kind != Kind::List) return false;
  const auto& items = Info(list).items;
  // A negative index or one past the items returns false with the slot untouched.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  // There is no equal-text check here, so choosing the current item again still notifies the host
  // and runs the rule.
  Store(slot, items[static_cast<std::size_t>(index)]);
  slot.selected = index;
  Changed(list, Origin::User);
  RunBound(list);
  return true;
}

void Sheet::RunRule(CellId c) {
  if (slots_[c].kind != Kind::None) RunBound(c);
}

void Sheet::RunBound(CellId c) {
  if (bindings_ == nullptr) return;
  const OnChange& onChange = (*bindings_)[c];
  if (onChange.run == nullptr) return;
  // The binding's month is passed so one procedure can serve every row of the monthly table.
  RunContained([&] { onChange.run(*this, onChange.month); });
}

void Sheet::Report(const RuleFailure& failure) {
  // Without a host the failure is dropped, but the run has still ended.
  if (host_) host_->ShowMessage({MessageKindOf(failure.kind()), failure.message(), failure.details()});
}

void Sheet::ShowMessage(MessageKind kind, std::string_view text) {
  if (host_) host_->ShowMessage({kind, text, {}});
}

void Sheet::ReturnFocus(CellId c) {
  if (host_) host_->ReturnFocus(c);
}

}  // namespace gh
