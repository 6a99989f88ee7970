#include "cli/output.hpp"

#include <cstdio>

#include "sheet/text.hpp"

namespace gh::cli {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escaping in one go.
    std::size_t j = i;
    while (j < text.size()) {
      const auto b = static_cast<unsigned char>(text[j]);
      if (b < 0x20 || b == '"' || b == '\\') break;
      if (b < 0x80) {
        ++j;
        continue;
      }
      const std::size_t len = SequenceLength(text.substr(j));
      if (len == 0) break;
      j += len;
    }
    out.append(text.substr(i, j - i));
    if (j == text.size()) break;
    const auto b = static_cast<unsigned char>(text[j]);
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", b);
          out += buf;
        } else {
          out += "\\ufffd";  // a byte outside well-formed UTF-8
        }
    }
    i = j + 1;
  }
  out += '"';
}

void AppendCellsJson(std::string& out, const Engine& engine) {
  out += '{';
  bool first = true;
  for (const CellInfo& info : kCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, info.control);
    out += ':';
    AppendJsonString(out, engine.Text(info.id));
  }
  out += '}';
}

void AppendSelectedJson(std::string& out, const Engine& engine) {
  out += '{';
  bool first = true;
  for (const CellId list : kListCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, Info(list).control);
    out += ':';
    out += std::to_string(engine.Selected(list));
  }
  out += '}';
}

void AppendCellListJson(std::string& out, std::span<const CellId> cells) {
  out += '[';
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, Info(cells[i]).control);
  }
  out += ']';
}

}  // namespace gh::cli
