// UTF-8 helpers of the scripting tool: validation and code point stepping.
#pragma once

#include <cstddef>
#include <string_view>

namespace gh::cli {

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

}  // namespace gh::cli
