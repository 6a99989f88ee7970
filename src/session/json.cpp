#include "session/json.hpp"

#include "sheet/text.hpp"

namespace gh::session {

namespace {

// The escape \uXXXX of a UTF-16 unit, in lower-case hexadecimal.
void AppendUnicodeEscape(std::string& out, char32_t unit) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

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
      if (len == 0 || IsInvisibleFormat(CodePointAt(text.substr(j), len))) break;
      j += len;
    }
    out.append(text.substr(i, j - i));
    if (j == text.size()) break;
    const auto b = static_cast<unsigned char>(text[j]);
    // An invisible format character stands escaped (its value the same).
    if (const std::size_t len = b >= 0x80 ? SequenceLength(text.substr(j)) : 0; len > 0) {
      const char32_t c = CodePointAt(text.substr(j), len);
      if (c > 0xFFFF) {
        AppendUnicodeEscape(out, 0xD800 + ((c - 0x10000) >> 10));
        AppendUnicodeEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        AppendUnicodeEscape(out, c);
      }
      i = j + len;
      continue;
    }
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
          AppendUnicodeEscape(out, b);
        } else {
          out += "\\ufffd";  // a byte outside well-formed UTF-8
        }
    }
    i = j + 1;
  }
  out += '"';
}

}  // namespace gh::session
