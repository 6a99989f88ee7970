/*
 * UTF-8 helpers for showing and checking cell texts. SequenceLength validates one encoded code
 * point strictly (no overlong forms, surrogates or values past U+10FFFF) and CodePointAt decodes
 * it; InvisibleFormatCharacter, FirstInvalidByte and AppendEscaped walk a text with them.
 * AppendEscaped writes control characters, invalid bytes and invisible format characters as
 * backslash escapes and stops after a limit of code points with an ellipsis; Escaped and Quoted
 * wrap it. Words collapses runs of blanks, TrimBlanks strips blanks and tabs, and ReadDigits reads
 * a saturating unsigned decimal.
 */
#include "sheet/text.hpp"

#include <cstdint>

namespace gh {

namespace {
// Continuation bytes have 10 as their top two bits.
constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Two hex digits: byte 0x1B gives "\x1B".
void AppendHexByte(std::string& out, unsigned char b) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

// v in upper-case hexadecimal, at least `digits` digits (printf's %0*X).
void AppendHex(std::string& out, std::uint32_t v, int digits) {
  // Example: v = 0xAD, digits = 4 fills buffer with "DA" (n = 2), pads two zeros, then writes the
  // buffer reversed: "00AD".
  constexpr char kHex[] = "0123456789ABCDEF";
  // Eight hex digits cover every 32-bit value.
  char buffer[8];
  int n = 0;
  do {
    buffer[n++] = kHex[v & 0xF];
    v >>= 4;
  } while (v != 0);
  for (int i = n; i < digits; ++i) out += '0';
  while (n > 0) out += buffer[--n];
}
}  // namespace

char32_t CodePointAt(std::string_view s, std::size_t length) noexcept {
  const auto b0 = static_cast<unsigned char>(s[0]);
  // The lead byte keeps 5, 4 or 3 bits by length; e.g. C2 AD gives (0x02 << 6) | 0x2D = 0xAD.
  char32_t c = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  // s must not be empty; the k < s.size() test keeps a truncated sequence from reading past the
  // end.
  for (std::size_t k = 1; k < length && k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  return c;
}

bool IsInvisibleFormat(char32_t c) noexcept {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kFormat[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},
      {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
      {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  // Every range starts at 0xAD or above, so anything lower returns at once.
  if (c < 0xAD) return false;
  for (const Range& r : kFormat)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::string InvisibleFormatCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // A byte that begins no valid sequence is skipped alone.
    const std::size_t length = SequenceLength(text.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    if (const char32_t c = CodePointAt(text.substr(i), length); IsInvisibleFormat(c)) {
      std::string code = "U+";
      // At least four digits: "U+200B"; code points above U+FFFF get five or six.
      AppendHex(code, static_cast<std::uint32_t>(c), 4);
      return code;
    }
    i += length;
  }
  return {};
}

std::size_t SequenceLength(std::string_view s) noexcept {
  // s must not be empty.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 == 0xE0) {
    len = 3, lo = 0xA0;  // no overlong three-byte forms
  } else if (b0 >= 0xE1 && b0 <= 0xEC) {
    len = 3;
  } else if (b0 == 0xED) {
    len = 3, hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xEE && b0 <= 0xEF) {
    len = 3;
  } else if (b0 == 0xF0) {
    len = 4, lo = 0x90;  // no overlong four-byte forms
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    len = 4;
  } else if (b0 == 0xF4) {
    len = 4, hi = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;  // continuation byte, C0, C1, F5 … FF
  }
  // A sequence cut off by the end of s counts as invalid.
  if (s.size() < len) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  // The narrowed range of the second byte rejects, e.g., E0 80, an overlong form.
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t i = 2; i < len; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
  return len;
}

std::size_t FirstInvalidByte(std::string_view s) noexcept {
  std::size_t i = 0;
  while (i < s.size()) {
    // ASCII bytes are stepped over without calling SequenceLength.
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = SequenceLength(s.substr(i));
    // The index of the byte that begins the first invalid sequence; npos when the whole text is
    // valid.
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::size_t LastCodePointStart(std::string_view s) noexcept {
  // s must not be empty.
  std::size_t i = s.size() - 1;
  // A code point has at most three continuation bytes after its lead byte.
  for (int k = 0; k < 3 && i > 0 && IsContinuation(static_cast<unsigned char>(s[i])); ++k) --i;
  return i;
}

std::size_t CodePointCount(std::string_view s, std::size_t limit) noexcept {
  std::size_t n = 0;
  // Counts every non-continuation byte, including invalid lead bytes, and stops at limit: C5 9E 55
  // counts 2.
  for (std::size_t i = 0; i < s.size() && n < limit; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

void AppendWords(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > i) {
      // A blank is put in only when out already holds something, so appending to a non-empty out
      // joins with one blank.
      if (!out.empty()) out += ' ';
      out.append(text, i, end - i);
    }
    i = end;
  }
}

std::string Words(std::string_view text) {
  std::string out;
  AppendWords(out, text);
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  // Only blanks and tabs are trimmed; line breaks stay.
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool ReadDigits(std::string_view word, std::uint64_t& out) noexcept {
  if (word.empty()) return false;
  std::uint64_t value = 0;
  for (const char ch : word) {
    if (ch < '0' || ch > '9') return false;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    // A value that would pass UINT64_MAX saturates there instead of wrapping.
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  out = value;
  return true;
}

void AppendEscaped(std::string& out, std::string_view text, Escape how) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // limit counts code points written, escaped or not; a longer text ends with "…".
    if (count == how.limit) {
      out += "…";
      return;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (b == '\t') {
      out += "\\t";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b < 0x20 || b == 0x7F) {
      AppendHexByte(out, b);
    } else if (how.quoted && (b == '\\' || b == '"')) {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x80) {
      out += static_cast<char>(b);
    } else if ((len = SequenceLength(text.substr(i))) == 0) {
      AppendHexByte(out, b);
      len = 1;
    } else if (const char32_t c = CodePointAt(text.substr(i), len); IsInvisibleFormat(c)) {
      // Four hex digits for code points up to U+FFFF, eight above.
      out += c > 0xFFFF ? "\\U" : "\\u";
      AppendHex(out, static_cast<std::uint32_t>(c), c > 0xFFFF ? 8 : 4);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
    ++count;
  }
}

std::string Escaped(std::string_view text, Escape how) {
  std::string out;
  // The reserve covers the unescaped case; escapes can make out longer.
  out.reserve(text.size());
  AppendEscaped(out, text, how);
  return out;
}

std::string Quoted(std::string_view text, std::size_t limit) {
  std::string out = "\"";
  AppendEscaped(out, text, {.quoted = true, .limit = limit});
  out += '"';
  return out;
}

}  // namespace gh
