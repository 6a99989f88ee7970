// The page's entry to the engine: one object per page that performs a
// person's action and returns its outcome to JavaScript (the cells whose
// text changed, the chosen items, the messages collected with counts as the
// window shows them, where the focus goes back, the stale figures), opens
// and saves sizing files as bytes, and gives the tables the page is built
// from (cells, labels, units, items, columns). Thin on purpose: every rule
// lives in the layers below; this file only translates.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine.hpp"
#include "session/action.hpp"
#include "session/economics.hpp"
#include "session/fresh_entry.hpp"
#include "session/inputs.hpp"
#include "session/names.hpp"
#include "session/sizing_file.hpp"
#include "session/tab_order.hpp"
#include "sheet/cells.hpp"
#include "sheet/report.hpp"
#include "sheet/sheet.hpp"

namespace gh::web {

namespace {

using emscripten::val;

val Strings(std::span<const std::string_view> texts) {
  val out = val::array();
  for (std::string_view t : texts) out.call<void>("push", std::string(t));
  return out;
}

val Controls(std::span<const CellId> cells) {
  val out = val::array();
  for (CellId c : cells) out.call<void>("push", std::string(Info(c).control));
  return out;
}

// The length of valid UTF-8 text in UTF-16 code units, as JavaScript
// counts it: one for each code point, two beyond U+FFFF (a four-byte
// sequence).
std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// The control a name stands for, or 0 (no cell) for a name that is none.
CellId CellOf(const std::string& control) { return CellByControl(control).value_or(0); }

struct Collected {
  MessageKind kind;
  std::string text, details;
  int count;
};

// Hears the engine during one action: the cells it changed, the messages
// (the same message again only counted), the cell the focus goes back to.
class Collector final : public SheetHost {
 public:
  void CellChanged(CellId cell, const std::string&, Origin) override {
    if (!changed_[cell]) {
      changed_[cell] = true;
      order_.push_back(cell);
    }
  }
  void ShowMessage(const Message& message) override {
    for (Collected& c : messages_) {
      if (c.kind == message.kind && c.text == message.text && c.details == message.details) {
        ++c.count;
        return;
      }
    }
    messages_.push_back({message.kind, std::string(message.text), std::string(message.details), 1});
  }
  void ReturnFocus(CellId cell) override { focus_ = cell; }

  val Take(const Engine& engine, const std::vector<CellId>& stale) {
    val out = val::object();
    // One string, not an object of a hundred: each string handed to
    // JavaScript costs a conversion of its own. Each cell as CONTROL, a
    // blank, the text's length in UTF-16 code units, ':' and the text,
    // which may hold any character.
    std::string changed;
    for (CellId c : order_) {
      const std::string& text = engine.Text(c);
      changed += Info(c).control;
      changed += ' ';
      changed += std::to_string(Utf16Length(text));
      changed += ':';
      changed += text;
      changed_[c] = false;
    }
    order_.clear();
    out.set("changed", changed);
    val selected = val::object();
    for (CellId list : kListCells) selected.set(std::string(Info(list).control), engine.Selected(list));
    out.set("selected", selected);
    out.set("messages", Messages(messages_));
    messages_.clear();
    out.set("focus", focus_ ? val(std::string(Info(focus_).control)) : val::null());
    focus_ = 0;
    out.set("stale", Controls(stale));
    return out;
  }

 private:
  static val Messages(const std::vector<Collected>& list) {
    val out = val::array();
    for (const Collected& c : list) {
      val m = val::object();
      m.set("kind", std::string(MessageKindName(c.kind)));
      m.set("text", c.text);
      m.set("details", c.details);
      m.set("count", c.count);
      m.set("error", IsErrorMessage(c.kind));
      out.call<void>("push", m);
    }
    return out;
  }

  std::array<bool, kCellSlots> changed_{};
  std::vector<CellId> order_;
  std::vector<Collected> messages_;
  CellId focus_ = 0;
};

}  // namespace

class Page {
 public:
  Page() { engine_.SetHost(&collector_); }

  // The window becomes active (once, as the program starts).
  val Activate() {
    engine_.Activate();
    return Done();
  }
  val Choose(const std::string& control, int index) {
    engine_.Choose(CellOf(control), index);
    return Done();
  }
  // One change of an input box's text (a keystroke, an erase, a paste).
  // A text the engine refuses (longer than kMaxCellText code points) leaves
  // the cell as it was: the outcome then holds its text as `kept`, for the
  // box to show again.
  val Edit(const std::string& control, const std::string& text) {
    const CellId cell = CellOf(control);
    const bool taken = engine_.Edit(cell, text);
    val out = Done();
    if (!taken) out.set("kept", engine_.Text(cell));
    return out;
  }
  // The focus leaves the box for another control of the page.
  val Leave(const std::string& control) {
    if (const CellId c = CellOf(control); IsInputCell(c)) session::LeaveCell(engine_, c);
    return Done();
  }
  // Return in a list box: the item its text names is taken.
  val TakeNamed(const std::string& control) {
    if (const CellId c = CellOf(control); session::IsListCell(c)) session::TakeNamedItem(engine_, c);
    return Done();
  }
  val Recompute() {
    session::Recompute(engine_);
    return Done();
  }

  // Every cell's text, by control.
  val Texts() const {
    val out = val::object();
    for (const CellInfo& c : kCells) out.set(std::string(c.control), engine_.Text(c.id));
    return out;
  }

  // The file's bytes for the inputs on the page, or {problem}.
  val Save() const {
    val out = val::object();
    auto inputs = session::SheetInputs(engine_.sheet());
    if (auto* problem = std::get_if<session::FileProblem>(&inputs)) {
      out.set("problem", problem->message);
      return out;
    }
    auto& file = std::get<session::SizingFile>(inputs);
    file.economics = economics_;
    out.set("bytes", session::FormatSizingFile(file));
    return out;
  }

  // Opens a file's bytes (a Uint8Array, taken as they are: a file that is
  // no UTF-8 is refused, not mended): the sizing entered afresh, or
  // {problem} and nothing changed.
  val Open(const val& array) {
    const auto bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
    auto parsed = session::ParseSizingFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (auto* problem = std::get_if<session::FileProblem>(&parsed)) {
      val out = val::object();
      out.set("problem", problem->message);
      return out;
    }
    const auto& file = std::get<session::SizingFile>(parsed);
    economics_ = file.economics;
    session::EnterSizing(engine_, file);
    val out = Done();
    out.set("economics", EconomicTexts());
    return out;
  }

  // The type-ahead of an open list: the item from `start` on whose name
  // begins with what was typed, or -1.
  int ItemBeginningWith(const std::string& control, const std::string& typed, int start) const {
    const CellInfo* info = FindCell(CellOf(control));
    if (!info || info->items.empty()) return -1;
    const auto at = session::ItemBeginningWith(info->items, typed, static_cast<std::size_t>(start));
    return at ? static_cast<int>(*at) : -1;
  }

  // The economic and quote inputs, by file key.
  void SetEconomic(const std::string& key, const std::string& text) {
    for (std::size_t row = 0; row < session::kEconomicInputCount; ++row) {
      if (session::kEconomicInputs[row].fileKey == key) economics_.texts[row] = text;
    }
  }
  val EconomicTexts() const {
    val out = val::object();
    for (std::size_t row = 0; row < session::kEconomicInputCount; ++row)
      out.set(std::string(session::kEconomicInputs[row].fileKey), economics_.texts[row]);
    return out;
  }
  // The figures: [{key, caption, text, unit}], and the problems of the
  // inputs: [{key, message}].
  val Economics() const {
    const auto economics = session::ComputeEconomics(engine_.sheet(), !stale_.empty(), economics_);
    val out = val::object();
    val figures = val::array();
    for (const auto& figure : session::kEconomicFigures) {
      val f = val::object();
      f.set("key", std::string(figure.jsonKey));
      f.set("caption", std::string(figure.caption));
      f.set("text", session::FigureText(figure, economics));
      f.set("unit", session::FigureUnit(figure, economics));
      figures.call<void>("push", f);
    }
    out.set("figures", figures);
    val problems = val::array();
    for (const auto& p : economics.values.problems) {
      val m = val::object();
      m.set("key", std::string(session::kEconomicInputs[p.row].fileKey));
      m.set("message", p.message);
      problems.call<void>("push", m);
    }
    out.set("problems", problems);
    out.set("quote", economics_.HasFuel());
    // The fuel the text names ("DOĞALGAZ" in a file is dogalgaz), for the
    // list to show.
    out.set("fuel", economics.values.fuel ? std::string(session::FuelInfoOf(*economics.values.fuel).key) : std::string());
    return out;
  }

 private:
  val Done() {
    stale_ = fresh_.Compare(engine_.sheet());
    return collector_.Take(engine_, stale_);
  }

  Collector collector_;
  Engine engine_;
  session::FreshEntry fresh_;
  std::vector<CellId> stale_;
  session::EconomicInputs economics_;
};

namespace {

// The tables the page is built from.
val CellTable() {
  val out = val::array();
  for (const CellInfo& c : kCells) {
    val cell = val::object();
    cell.set("control", std::string(c.control));
    cell.set("name", std::string(c.name));
    cell.set("month", c.month);
    cell.set("label", std::string(c.label));
    cell.set("title", CellTitle(c.id));
    cell.set("list", c.kind == CellKind::List);
    cell.set("input", c.entry == Entry::Input);
    cell.set("start", std::string(c.startText));
    cell.set("items", Strings(c.items));
    out.call<void>("push", cell);
  }
  return out;
}

val ColumnTable() {
  val out = val::array();
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const ColumnInfo& c = kColumns[i];
    val column = val::object();
    column.set("name", std::string(c.name));
    column.set("heading", Strings(c.heading));
    column.set("title", ColumnHeading(i));
    val cells = val::array();
    for (int m = 1; m <= kMonths; ++m) cells.call<void>("push", std::string(Info(c.column[m]).control));
    column.set("cells", cells);
    column.set("input", c.entry == Entry::Input);
    out.call<void>("push", column);
  }
  return out;
}

val FigureTable() {
  static constexpr std::array<std::string_view, 4> kBlocks{"choices", "collector", "district", "footer"};
  val out = val::array();
  for (const Figure& f : kFigures) {
    val figure = val::object();
    figure.set("control", std::string(Info(f.cell).control));
    figure.set("block", std::string(kBlocks[static_cast<std::size_t>(f.block)]));
    out.call<void>("push", figure);
  }
  return out;
}

val Tables() {
  val out = val::object();
  out.set("cells", CellTable());
  out.set("columns", ColumnTable());
  out.set("figures", FigureTable());
  out.set("tabOrder", Controls(session::kTabOrder));
  out.set("months", Strings(kMonthNames));
  out.set("monthsHeading", std::string(kMonthsHeading));
  out.set("collectorHeading", std::string(kCollectorHeading));
  val economic = val::array();
  for (const auto& e : session::kEconomicInputs) {
    val row = val::object();
    row.set("key", std::string(e.fileKey));
    row.set("caption", std::string(e.caption));
    row.set("kind", static_cast<int>(e.kind));
    economic.call<void>("push", row);
  }
  out.set("economicInputs", economic);
  val fuels = val::array();
  for (const auto& f : session::kFuels) {
    val fuel = val::object();
    fuel.set("key", std::string(f.key));
    fuel.set("name", std::string(f.name));
    fuel.set("unit", std::string(f.unit));
    fuels.call<void>("push", fuel);
  }
  out.set("fuels", fuels);
  val units = val::object();
  for (std::size_t row = 0; row < session::kEconomicInputCount; ++row) {
    val byFuel = val::object();
    byFuel.set("", session::EconomicUnit(row, std::nullopt));
    for (const auto& f : session::kFuels) byFuel.set(std::string(f.key), session::EconomicUnit(row, f.fuel));
    units.set(std::string(session::kEconomicInputs[row].fileKey), byFuel);
  }
  out.set("economicUnits", units);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(gunes_hesap) {
  emscripten::function("tables", &Tables);
  emscripten::class_<Page>("Page")
      .constructor<>()
      .function("activate", &Page::Activate)
      .function("choose", &Page::Choose)
      .function("edit", &Page::Edit)
      .function("leave", &Page::Leave)
      .function("takeNamed", &Page::TakeNamed)
      .function("recompute", &Page::Recompute)
      .function("texts", &Page::Texts)
      .function("save", &Page::Save)
      .function("open", &Page::Open)
      .function("itemBeginningWith", &Page::ItemBeginningWith)
      .function("setEconomic", &Page::SetEconomic)
      .function("economicTexts", &Page::EconomicTexts)
      .function("economics", &Page::Economics);
}

}  // namespace gh::web
