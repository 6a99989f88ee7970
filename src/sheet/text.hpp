// Small helpers for the texts the sheet holds and the outputs show: UTF-8
// stepping, blank handling and escaping for a one-line display.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gh {

// Length of the well-formed UTF-8 sequence that starts `s` (1 … 4), or 0 when
// it is malformed: a stray continuation byte, a truncated sequence, an
// overlong form, a surrogate or a value beyond U+10FFFF. `s` must not be empty.
std::size_t SequenceLength(std::string_view s) noexcept;

// Offset of the first byte that does not begin a well-formed sequence, or
// std::string_view::npos when the whole text is valid UTF-8.
std::size_t FirstInvalidByte(std::string_view s) noexcept;

// Offset where the last code point of a non-empty text begins.
std::size_t LastCodePointStart(std::string_view s) noexcept;

// Number of code points in the text, counting at most `limit`.
std::size_t CodePointCount(std::string_view s, std::size_t limit = std::string_view::npos) noexcept;

// Appends the blank-separated words of `text` to `out`, one blank between
// them and one before the first when `out` is not empty: "KOLLEKTÖR   TİPİ"
// becomes "KOLLEKTÖR TİPİ". Only the space character is a blank.
void AppendWords(std::string& out, std::string_view text);
std::string Words(std::string_view text);

// Blanks and tabs at both ends dropped.
std::string_view TrimBlanks(std::string_view text);

// A decimal number of ASCII digits only; values beyond the 64-bit range
// saturate. False for an empty word or any other character.
bool ReadDigits(std::string_view word, std::uint64_t& out) noexcept;

// The code point of the well-formed sequence of `length` bytes that starts
// `s` (SequenceLength).
char32_t CodePointAt(std::string_view s, std::size_t length) noexcept;

// True for an invisible format character: the bidirectional controls
// (U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C), zero-width
// characters (U+200B–U+200D, U+2060, U+FEFF), the line and paragraph
// separators, the soft hyphen, tags and the other format characters that
// could make a text show as another ("TL 000.54" as "45.000 LT").
bool IsInvisibleFormat(char32_t c) noexcept;

// The first invisible format character in `text`, as "U+202E"; empty when
// there is none.
std::string InvisibleFormatCharacter(std::string_view text);

// A text as it can stand on one line of a terminal or a diagnostic: control
// characters as \t, \r, \n or \xNN, a byte outside well-formed UTF-8 as \xNN,
// an invisible format character as \uNNNN (\UNNNNNNNN beyond U+FFFF).
// `quoted` also escapes '\' and '"' (for a text between double quotes);
// after `limit` code points the text is cut and marked with "…".
struct Escape {
  bool quoted = false;
  std::size_t limit = std::string_view::npos;
};
void AppendEscaped(std::string& out, std::string_view text, Escape how = {});
std::string Escaped(std::string_view text, Escape how = {});

// The text escaped as above, cut after `limit` code points and between
// double quotes: "\"ANKARA\"".
std::string Quoted(std::string_view text, std::size_t limit = 40);

}  // namespace gh
