#include "cli/utf8.hpp"

namespace gh::cli {

namespace {
constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

std::size_t SequenceLength(std::string_view s) noexcept {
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
  if (s.size() < len) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t i = 2; i < len; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
  return len;
}

std::size_t FirstInvalidByte(std::string_view s) noexcept {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = SequenceLength(s.substr(i));
    if (len == 0) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::size_t LastCodePointStart(std::string_view s) noexcept {
  std::size_t i = s.size() - 1;
  // A code point has at most three continuation bytes after its lead byte.
  for (int k = 0; k < 3 && i > 0 && IsContinuation(static_cast<unsigned char>(s[i])); ++k) --i;
  return i;
}

std::size_t CodePointCount(std::string_view s, std::size_t limit) noexcept {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size() && n < limit; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

}  // namespace gh::cli
