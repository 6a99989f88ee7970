// Value text: the conversions between cell texts and numbers.
//
// Numbers are 80-bit extended (`Real`, sheet/extended.hpp). Texts use the decimal
// comma and no thousands separator. A failed conversion or a failed arithmetic
// operation throws `RuleFailure`; the write procedure catches it at the end of
// the rule run it belongs to.
#pragma once

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/extended.hpp"

namespace gh {

// Kinds of failure that end a rule run.
enum class FailureKind : std::uint8_t {
  Conversion,  // text that is not a valid floating-point number
  Integer,     // text that is not a valid integer (whole-number reading)
  ZeroDivide,  // a non-zero value divided by zero
  Invalid,     // 0/0, or rounding a value of magnitude 2^63 or more
  Overflow,    // a result beyond the extended range
  Cascade,     // rule runs nested beyond any real cascade: a cycle of writes
};

class RuleFailure : public std::exception {
 public:
  RuleFailure(FailureKind kind, std::string message, std::string details = {})
      : kind_(kind), message_(std::move(message)), details_(std::move(details)) {}
  FailureKind kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }
  // The whole offending text when the message does not quote it as it is
  // (shortened, or a line break shown as a blank); empty otherwise.
  const std::string& details() const noexcept { return details_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FailureKind kind_;
  std::string message_;
  std::string details_;
};

// The longest quote of an offending text in a failure message, in code
// points: a longer text is cut and marked with "…", so that the message box
// fits a small screen (1366 × 768).
inline constexpr std::size_t kQuoteWidth = 60;

// The text the error box shows for a failure of `kind`. For the two
// conversion kinds it quotes the offending `text` and says that it is not a
// valid number. The quote stays on one line and short: at most kQuoteWidth
// characters, then "…"; a line break shows as a blank, a byte outside
// well-formed UTF-8 as U+FFFD. A text that reads as a number once its one
// point is a comma ("1.5") gets a hint that the comma is the decimal
// separator. `text` is ignored for the other kinds.
std::string FailureMessage(FailureKind kind, std::string_view text);

// Throws the RuleFailure of `kind` for `text` (FailureMessage, and the
// whole text as its details when the message could not quote it whole).
[[noreturn]] void Fail(FailureKind kind, std::string_view text = {});

// ParseNumber and FormatNumberTo are the two conversions every number of
// the engine passes through. They stay out of line: the engine benchmark
// records the conversions of an action by wrapping these two symbols at link
// time (bench/CMakeLists.txt), and a call inlined into its caller would pass
// unrecorded.

// Reads a number; throws Conversion on any text the syntax does not accept.
// Up to 19 significant digits the value is the decimal correctly rounded;
// with more, the digits are accumulated in extended precision (each
// multiplication by ten and each addition of a digit rounded) and the sum
// is then scaled by its power of ten, rounded once.
[[gnu::noinline]] Real ParseNumber(std::string_view text);

// Non-throwing form of ParseNumber: false when the text is not a number.
bool TryParseNumber(std::string_view text, Real& out) noexcept;

// What a text that is no number only because of its points means, as the
// sheet writes it. Points in thousands ("45.000", "-1.234.567,5": one to
// three digits, not a leading 0, then groups of three): the digits without
// the points ("45000"); a single point otherwise ("1.5", "0.500"): the
// decimal comma in its place ("1,5"). Blanks at the ends are dropped.
// Nothing for any other text.
enum class PointUse : std::uint8_t { Decimal, Thousands };
struct MeantNumber {
  PointUse points;
  std::string text;
};
std::optional<MeantNumber> NumberMeant(std::string_view text);

// TryParseNumber, and also accepting the thousands grouped with points as
// Turks write them ("45.000", "45.000,50"). For inputs beside the sheet (the
// economic ones); a cell's text is read by ParseNumber alone.
bool TryParseGroupedNumber(std::string_view text, Real& out) noexcept;

// Room for the longest text FormatNumber gives: "-0,000" and 15 digits, or
// "-d,dddddddddddddd" and "E-4951".
inline constexpr std::size_t kNumberTextSize = 32;

// What FormatNumberTo wrote: the length of the text, and whether the value
// is a whole number from 1 to 10^15 - 1 in magnitude, whose text reads back
// as exactly that value.
struct NumberText {
  std::size_t size;
  bool whole;
};

// Writes FormatNumber(value) to `out`, which has room for kNumberTextSize
// characters; no terminating NUL. The value is taken by reference: the
// function reads its bits where the caller holds it, which costs less than
// a copy of an extended number.
[[gnu::noinline]] NumberText FormatNumberTo(char* out, const Real& value);

// General format, 15 significant digits, decimal comma.
std::string FormatNumber(Real value);

// Appends FormatNumber(value) to `out` (no allocation when `out` has room).
void AppendNumber(std::string& out, Real value);

// Nearest whole number, ties to even; throws Invalid at |value| >= 2^63.
// Never returns negative zero. Inline, as the checked arithmetic below.
[[noreturn]] void FailRounding();
inline Real RoundHalfEven(Real value) {
  if (!(Abs(value) < static_cast<Real>(std::uint64_t{1} << 63))) [[unlikely]]
    FailRounding();
  // A negative zero (from -0,5 … -0) becomes 0.
  const Real whole = RoundToEven(value);
  return whole == 0 ? Real(0) : whole;
}

// Whole-number reading: optional leading blanks, optional sign, digits,
// nothing after them, within the 32-bit signed range; throws Integer.
std::int32_t ReadWholeNumber(std::string_view text);
bool TryReadWholeNumber(std::string_view text, std::int32_t& out) noexcept;

// Checked arithmetic: a result beyond the extended range is an Overflow,
// x/0 a ZeroDivide (x != 0), 0/0 an Invalid. Inline, so that a rule's
// arithmetic stays in registers; only the failures are out of line.
[[noreturn]] void FailNotFinite(Real result);  // Overflow, or Invalid for a NaN
[[noreturn]] void FailDivision(Real dividend);  // ZeroDivide, or Invalid for 0/0

inline Real CheckFinite(Real r) {
  if (!IsFinite(r)) [[unlikely]]
    FailNotFinite(r);
  return r;
}
inline Real Add(Real a, Real b) { return CheckFinite(a + b); }
inline Real Sub(Real a, Real b) { return CheckFinite(a - b); }
inline Real Mul(Real a, Real b) { return CheckFinite(a * b); }
inline Real Div(Real a, Real b) {
  if (b == 0) [[unlikely]]
    FailDivision(a);
  return CheckFinite(a / b);
}

}  // namespace gh
