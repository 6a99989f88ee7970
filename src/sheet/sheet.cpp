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
  }
  return "unknown";
}

MessageKind MessageKindOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::Conversion: return MessageKind::Conversion;
    case FailureKind::Integer: return MessageKind::Integer;
    case FailureKind::ZeroDivide: return MessageKind::ZeroDivide;
    case FailureKind::Invalid: return MessageKind::Invalid;
    case FailureKind::Overflow: return MessageKind::Overflow;
  }
  return MessageKind::Invalid;
}

bool IsErrorMessage(MessageKind kind) {
  return kind != MessageKind::Occupancy && kind != MessageKind::Temperature;
}

Sheet::Sheet(const Bindings* bindings, SheetHost* host) : bindings_(bindings), host_(host) {
  for (const auto& c : kCells) is_list_[c.id] = c.kind == CellKind::List;
  Reset();
}

void Sheet::Reset() {
  for (const auto& c : kCells) {
    text_[c.id].assign(c.startText);
    selected_[c.id] = -1;
  }
}

void Sheet::Restart() {
  for (const auto& c : kCells) {
    selected_[c.id] = -1;
    if (text_[c.id] == c.startText) continue;
    text_[c.id].assign(c.startText);
    Changed(c.id, Origin::Rule);
  }
}

void Sheet::Changed(CellId c, Origin origin) {
  if (host_) host_->CellChanged(c, text_[c], origin);
}

void Sheet::Write(CellId c, std::string_view text) {
  std::string& current = text_[c];
  if (current == text) return;
  current.assign(text);
  Changed(c, Origin::Rule);
  // A program write to a list cell runs no rule and leaves its selected
  // position as it is.
  if (is_list_[c]) return;
  RunRule(c);
}

void Sheet::WriteNumber(CellId c, Real value) {
  // Nested writes may reuse scratch_, but Write has stored the text before
  // any rule runs.
  scratch_.clear();
  AppendNumber(scratch_, value);
  Write(c, scratch_);
}

bool Sheet::UserEdit(CellId c, std::string_view text) {
  if (text_[c] == text) return false;
  text_[c].assign(text);
  if (is_list_[c]) selected_[c] = -1;
  Changed(c, Origin::User);
  RunRule(c);
  return true;
}

void Sheet::UserChoose(CellId list, int index) {
  const auto& items = Info(list).items;
  text_[list].assign(items[static_cast<std::size_t>(index)]);
  selected_[list] = index;
  Changed(list, Origin::User);
  RunRule(list);
}

void Sheet::RunRule(CellId c) {
  if (bindings_ == nullptr) return;
  const OnChange& onChange = (*bindings_)[c];
  if (onChange.run == nullptr) return;
  RunContained([&] { onChange.run(*this, onChange.month); });
}

void Sheet::Report(const RuleFailure& failure) {
  if (host_) host_->ShowMessage({MessageKindOf(failure.kind()), failure.message(), failure.details()});
}

void Sheet::ShowMessage(MessageKind kind, std::string_view text) {
  if (host_) host_->ShowMessage({kind, text, {}});
}

void Sheet::ReturnFocus(CellId c) {
  if (host_) host_->ReturnFocus(c);
}

}  // namespace gh
