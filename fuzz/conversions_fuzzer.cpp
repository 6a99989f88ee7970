// Fuzz target: any bytes as a cell text, through the value-text conversions.
//
// Checks, for every input:
//  - ParseNumber accepts exactly the texts the number syntax accepts (an
//    automaton written here independently of the engine's scanner decides),
//    except values beyond the extended range, which it must reject;
//    TryParseNumber agrees with it; a rejected text throws a conversion
//    failure whose message quotes the text (on one line, cut after 60
//    characters), carries the whole text as details when the quote is not
//    the text, and hints at the decimal comma exactly when the text with its
//    one point made a comma is a number, or that no thousands separator is
//    written when the text is grouped in thousands ("45.000") and its
//    digits without the points are a number;
//  - an accepted text has the sign it was written with, and one of at most
//    15 significant digits formats back to its own canonical text;
//  - the value is bit for bit the one read here independently: up to 19
//    significant digits the decimal correctly rounded (the C library's
//    strtold), beyond that the digits accumulated in extended precision and
//    scaled by their power of ten, rounded once;
//  - FormatNumber of every accepted value (and of the input's first ten
//    bytes read as an extended number) is a canonical text that reads back
//    to a value with the same text; FormatNumberTo writes the same text and
//    calls it whole exactly for the whole numbers from 1 to 10^15 - 1 in
//    magnitude;
//  - near a tie of the 15-digit rounding (where the C library's expansion
//    cannot tell) FormatNumber rounds as the exact value read here with
//    big-integer arithmetic says: a remainder of exactly one half rounds
//    up, as does more, less rounds down (within 10^-16 relative of a tie
//    either is right, apart from the tie itself);
//  - RoundHalfEven gives the nearest whole number, ties to even (checked
//    also against the value's exact binary reading), or the
//    invalid-operation failure from 2^63 on;
//  - the whole-number reading accepts exactly its syntax within the 32-bit
//    range, with the value the digits say, and the value round-trips.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/value_text.hpp"

namespace {

using gh::Real;

[[noreturn]] void Failed(const char* what, std::string_view text, const std::string& detail = {}) {
  std::fprintf(stderr, "conversion check failed: %s\n  text: \"", what);
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02x", c);
  }
  std::fprintf(stderr, "\"\n");
  if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
  std::abort();
}

#define CHECK(cond, text, ...) \
  do {                         \
    if (!(cond)) Failed(#cond, text __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

std::string Show(Real x) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.25Lg", x);
  return buf;
}

// ---- The number syntax as an automaton ----------------------------------

enum class State { Lead, Signed, Int, Frac, Exp, ExpSigned, ExpDigits, Trail, Reject };
enum class Class { Blank, Sign, Digit, Comma, Letter, Other };

Class ClassOf(char c) {
  if (c == ' ') return Class::Blank;
  if (c == '+' || c == '-') return Class::Sign;
  if (c >= '0' && c <= '9') return Class::Digit;
  if (c == ',') return Class::Comma;
  if (c == 'E' || c == 'e') return Class::Letter;
  return Class::Other;
}

// Transition table, rows in State order, columns in Class order.
constexpr State R = State::Reject;
constexpr State kNext[8][6] = {
    //           Blank         Sign               Digit             Comma        Letter       Other
    /* Lead */   {State::Lead,  State::Signed,    State::Int,       State::Frac, R,           R},
    /* Signed */ {R,            R,                State::Int,       State::Frac, R,           R},
    /* Int */    {State::Trail, R,                State::Int,       State::Frac, State::Exp,  R},
    /* Frac */   {State::Trail, R,                State::Frac,      R,           State::Exp,  R},
    /* Exp */    {State::Trail, State::ExpSigned, State::ExpDigits, R,           R,           R},
    /* ExpSigned */ {State::Trail, R,             State::ExpDigits, R,           R,           R},
    /* ExpDigits */ {State::Trail, R,             State::ExpDigits, R,           R,           R},
    /* Trail */  {State::Trail, R,                R,                R,           R,           R},
};

bool Accepting(State s) {
  return s == State::Int || s == State::Frac || s == State::Exp || s == State::ExpSigned ||
         s == State::ExpDigits || s == State::Trail;
}

// What the syntax makes of a text: the value is 0,<digits> × 10^point with
// the sign; `digits` has no leading or trailing zeros (empty for zero).
struct Reading {
  bool syntax = false;
  bool negative = false;
  std::string digits;
  long point = 0;
};

Reading ReadBySyntax(std::string_view text) {
  Reading r;
  State s = State::Lead;
  std::string mantissa;  // every digit of the integer part and the fraction
  long intLength = 0;
  long exponent = 0;
  bool expNegative = false;
  for (char c : text) {
    Class k = ClassOf(c);
    State next = kNext[static_cast<int>(s)][static_cast<int>(k)];
    // The exponent takes digits only while the value read so far is below 500.
    if (next == State::ExpDigits && s == State::ExpDigits && exponent >= 500) next = State::Reject;
    if (next == State::Reject) return r;
    if (k == Class::Sign && s == State::Lead) r.negative = c == '-';
    if (k == Class::Sign && s == State::Exp) expNegative = c == '-';
    if (next == State::Int) ++intLength;
    if (next == State::Int || (next == State::Frac && k == Class::Digit)) mantissa.push_back(c);
    if (next == State::ExpDigits) exponent = exponent * 10 + (c - '0');
    s = next;
  }
  if (!Accepting(s)) return r;
  r.syntax = true;
  long point = intLength + (expNegative ? -exponent : exponent);
  std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return r;  // zero
  point -= static_cast<long>(first);
  std::size_t last = mantissa.find_last_not_of('0');
  r.digits = mantissa.substr(first, last - first + 1);
  r.point = point;
  return r;
}

// Whether the extended range holds the value: 1 yes, 0 no, -1 too close to
// the largest finite value (1,18973149535723176502…E4932) to say here.
int FitsExtended(const Reading& r) {
  if (r.digits.empty() || r.point < 4933) return 1;
  if (r.point > 4933) return 0;
  std::string lead = r.digits.substr(0, 20);
  lead.resize(20, '0');
  int c = lead.compare("11897314953572317650");
  return c < 0 ? 1 : c > 0 ? 0 : -1;
}

// The text FormatNumber gives for the value 0,<digits> × 10^point, digits
// being at most 15 significant digits without trailing zeros.
std::string Canonical(bool negative, const std::string& digits, long E) {
  if (digits.empty()) return "0";
  std::string out = negative ? "-" : "";
  const long len = static_cast<long>(digits.size());
  if (E >= -3 && E <= 15) {
    if (E >= 1) {
      for (long i = 0; i < E; ++i) out.push_back(i < len ? digits[static_cast<std::size_t>(i)] : '0');
      if (len > E) out += "," + digits.substr(static_cast<std::size_t>(E));
    } else {
      out += "0," + std::string(static_cast<std::size_t>(-E), '0') + digits;
    }
  } else {
    out.push_back(digits[0]);
    if (len > 1) out += "," + digits.substr(1);
    out += "E" + std::to_string(E - 1);
  }
  return out;
}

// FormatNumber(x) worked out from the C library's exact decimal expansion of
// x: 15 significant digits, a remainder of one half or more rounding up.
// Empty when the remainder lies within a few units of the 18th digit of a
// tie, where either rounding is right.
std::string ExpectedFormat(Real x) {
  if (x == 0) return "0";
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.40Le", std::fabs(x));  // d.ddd…e±X, 41 digits
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  long E = std::strtol(p + 1, nullptr, 10) + 1;
  const int tail = std::stoi(digits.substr(15, 3));  // the 16th to 18th digits
  if (tail >= 495 && tail <= 505) return {};
  digits.resize(15);
  if (tail >= 500) {
    int i = 14;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++E;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return Canonical(x < 0, digits, E);
}

// ---- The exact value of an extended number ---------------------------------

// |x| = m · 2^e exactly, m with its top bit set (x finite, not zero).
struct Binary {
  std::uint64_t m;
  int e;
};
Binary BinaryOf(Real x) {
  int exponent = 0;
  const Real fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// A non-negative whole number of any size, 32-bit limbs, least significant first.
class Natural {
 public:
  explicit Natural(std::uint64_t v) : limbs_{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {
    Trim();
  }
  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t p = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  // Divides in place; returns the remainder.
  std::uint32_t Divide(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
      const std::uint64_t n = (rest << 32) | *limb;
      *limb = static_cast<std::uint32_t>(n / divisor);
      rest = n % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(rest);
  }
  bool IsZero() const { return limbs_.empty(); }
  std::string Decimal() {
    std::string out;
    while (!IsZero()) {
      std::uint32_t chunk = Divide(1000000000);
      for (int i = 0; i < 9; ++i, chunk /= 10) out.push_back(static_cast<char>('0' + chunk % 10));
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    return {out.rbegin(), out.rend()};
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// |x| = 0,<digits> × 10^E exactly: every significant digit, no trailing zero.
struct ExactDecimal {
  std::string digits;
  long E;
};
ExactDecimal ExactDecimalOf(Real x) {
  const Binary b = BinaryOf(x);
  Natural n(b.m);
  long shift = 0;  // |x| = n / 10^shift
  if (b.e >= 0) {
    for (int i = 0; i < b.e; ++i) n.Multiply(2);
  } else {
    // m · 2^e = m · 5^-e / 10^-e
    int k = -b.e;
    for (; k >= 13; k -= 13) n.Multiply(1220703125);  // 5^13
    for (; k > 0; --k) n.Multiply(5);
    shift = -b.e;
  }
  ExactDecimal d{n.Decimal(), 0};
  d.E = static_cast<long>(d.digits.size()) - shift;
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// FormatNumber(x) by the exact value, when its direction is certain: a
// remainder of one half or more rounds up. Empty within 10^-16 relative of
// a tie that is not one, where the rounding may go either way.
std::string ExactFormat(Real x) {
  if (x == 0) return "0";
  ExactDecimal d = ExactDecimalOf(x);
  if (d.digits.size() <= 15) return Canonical(x < 0, d.digits, d.E);
  const std::string rest = d.digits.substr(15);
  const bool tie = rest == "5";
  // The 17th to 31st digits of a value that is nearly, but not, a tie.
  const std::string next = rest.substr(1, 15);
  if (!tie && ((rest[0] == '5' && next.find_first_not_of('0') == std::string::npos) ||
               (rest[0] == '4' && next.size() == 15 && next.find_first_not_of('9') == std::string::npos)))
    return {};
  std::string digits = d.digits.substr(0, 15);
  if (rest[0] >= '5') {
    int i = 14;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++d.E;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return Canonical(x < 0, digits, d.E);
}

// RoundHalfEven(x) by the exact value, for |x| < 2^63: the whole part,
// plus one when the remainder is more than one half, or exactly one half
// and the whole part odd.
Real ExactRoundHalfEven(Real x) {
  if (x == 0) return 0;
  const Binary b = BinaryOf(x);
  using u128 = unsigned __int128;
  u128 whole = b.m;
  if (b.e < 0) {
    const int k = -b.e;
    if (k > 64) return 0;  // |x| < 1/2
    const u128 m = b.m;
    whole = m >> k;
    const u128 remainder = m - (whole << k);
    const u128 half = u128{1} << (k - 1);
    if (remainder > half || (remainder == half && (whole & 1))) ++whole;
  } else {
    whole <<= b.e;
  }
  const Real r = static_cast<Real>(static_cast<std::uint64_t>(whole));
  return x < 0 && whole != 0 ? -r : r;
}

bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

// ---- Failure messages --------------------------------------------------------

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 for a byte
// that begins none.
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

// The quote a failure message must show: 60 characters at most, then "…";
// line breaks as blanks, bytes outside UTF-8 as U+FFFD.
std::string ExpectedQuote(std::string_view text) {
  std::string quote;
  std::size_t i = 0;
  for (int count = 0; i < text.size(); ++count) {
    if (count == 60) return quote + "\u2026";
    const std::size_t n = Utf8Length(text.substr(i));
    const std::string_view c = text.substr(i, n == 0 ? 1 : n);
    if (n == 0) {
      quote += "\uFFFD";
    } else if (c == "\n" || c == "\v" || c == "\f" || c == "\r" || c == "\u0085" || c == "\u2028" || c == "\u2029") {
      quote += ' ';
    } else {
      quote += c;
    }
    i += c.size();
  }
  return quote;
}

// The failure of reading `text` says what it must: the quote, what the text
// is not, the whole text as details when the quote differs from it, and
// for `hintable` texts the comma hint.
void CheckFailure(const gh::RuleFailure& failure, std::string_view text, const char* notWhat, int hint) {
  const std::string quote = ExpectedQuote(text);
  const std::string expected = "'" + quote + "' " + notWhat;
  const std::string& message = failure.message();
  CHECK(message.compare(0, expected.size(), expected) == 0, text, message);
  const std::string rest = message.substr(std::min(message.size(), expected.size()));
  if (hint == 1) CHECK(rest.rfind(" (ondalık ayırıcı virgüldür", 0) == 0, text, message);
  if (hint == 2) CHECK(rest.rfind(" (binlik ayırıcı yazılmaz", 0) == 0, text, message);
  if (hint == 0) CHECK(rest.empty(), text, message);
  CHECK(failure.details() == (quote == text ? std::string() : std::string(text)), text, failure.details());
}

// ---- Checks ---------------------------------------------------------------

// FormatNumber(x) is canonical and reads back to a value with the same text.
void CheckFormatRoundTrip(Real x, std::string_view origin) {
  const std::string f = gh::FormatNumber(x);
  std::string appended = "prefix";
  gh::AppendNumber(appended, x);
  CHECK(appended == "prefix" + f, origin, f);
  char buf[gh::kNumberTextSize];
  const gh::NumberText t = gh::FormatNumberTo(buf, x);
  CHECK(std::string_view(buf, t.size) == f, origin, f);
  const bool whole = std::floor(x) == x && std::fabs(x) >= 1 && std::fabs(x) < 1e15L;
  CHECK(t.whole == whole, origin, "whole is " + std::to_string(t.whole) + " for " + Show(x));
  if (whole) CHECK(SameBits(gh::ParseNumber(f), x), origin, f + " does not read back as " + Show(x));
  const Reading r = ReadBySyntax(f);
  CHECK(r.syntax, origin, "FormatNumber gave \"" + f + "\" for " + Show(x));
  CHECK(r.digits.size() <= 15, origin, "more than 15 digits: " + f);
  CHECK(Canonical(r.negative, r.digits, r.point) == f, origin,
        "not canonical: \"" + f + "\" for " + Show(x));
  CHECK((x < 0 && !r.digits.empty()) == r.negative, origin, "sign of \"" + f + "\" for " + Show(x));
  const std::string expected = ExpectedFormat(x);
  CHECK(expected.empty() || f == expected, origin,
        "\"" + f + "\" instead of \"" + expected + "\" for " + Show(x));
  if (expected.empty()) {  // near a tie: the exact value decides
    const std::string exact = ExactFormat(x);
    CHECK(exact.empty() || f == exact, origin, "\"" + f + "\" instead of \"" + exact + "\" for " + Show(x));
  }
  Real y = 0;
  CHECK(gh::TryParseNumber(f, y), origin, "\"" + f + "\" does not read back");
  const std::string g = gh::FormatNumber(y);
  CHECK(g == f, origin, "\"" + f + "\" reads back as " + Show(y) + ", formatted \"" + g + "\"");
}

void CheckRounding(Real x, std::string_view text) {
  constexpr Real kLimit = 9223372036854775808.0L;  // 2^63
  if (std::fabs(x) >= kLimit) {
    try {
      (void)gh::RoundHalfEven(x);
    } catch (const gh::RuleFailure& failure) {
      CHECK(failure.kind() == gh::FailureKind::Invalid, text);
      return;
    }
    Failed("RoundHalfEven accepted a value of 2^63 or more", text, Show(x));
  }
  const Real r = gh::RoundHalfEven(x);
  CHECK(std::floor(r) == r, text, Show(r));
  const Real distance = std::fabs(x - r);  // exact: both lie within 2^63
  CHECK(distance <= 0.5L, text, Show(r));
  if (distance == 0.5L) CHECK(std::fmod(r, 2.0L) == 0, text, "tie not to even: " + Show(r));
  const Real exact = ExactRoundHalfEven(x);
  CHECK(SameBits(r, exact), text, Show(x) + " rounded to " + Show(r) + " instead of " + Show(exact));
  const std::string f = gh::FormatNumber(r);
  CHECK(f.find(',') == std::string::npos || std::fabs(r) >= 1e15L, text, f);
  CHECK(f.rfind("-0", 0) != 0, text, "negative zero: " + f);
}

// A text grouped in thousands as Turks write numbers ("45.000",
// "-1.234.567,5"): a sign, one to three digits
// (not a leading 0), groups of a point and three digits, then a comma and
// digits or nothing. Written here as a plain scan of the shape, apart from
// the engine's.
bool GroupedShape(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (digits == 0 || digits > 3 || text[i - digits] == '0') return false;
  int groups = 0;
  while (i < text.size() && text[i] == '.') {
    for (std::size_t k = 1; k <= 3; ++k)
      if (i + k >= text.size() || text[i + k] < '0' || text[i + k] > '9') return false;
    i += 4;
    ++groups;
  }
  if (groups == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != ',') return false;
  for (++i; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// Which hint a failed reading of `text` must carry: 2 the thousands hint
// (a text grouped in thousands whose digits without the points are a
// number), 1 the decimal-comma hint (one point, no comma, and the text with
// that point made a comma is a number), 0 none, each of the text without
// the blanks and tabs around it; -1 when the number meant
// lies too close to the largest extended number to say here.
int CommaHint(std::string_view text) {
  // The number meant is read without the blanks and tabs around the text.
  const std::size_t from = text.find_first_not_of(" \t");
  text = from == std::string_view::npos ? std::string_view() : text.substr(from, text.find_last_not_of(" \t") - from + 1);
  if (GroupedShape(text)) {
    std::string plain;
    for (const char c : text)
      if (c != '.') plain += c;
    const Reading r = ReadBySyntax(plain);
    const int fits = r.syntax ? FitsExtended(r) : 0;
    return fits == 1 ? 2 : fits;
  }
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos ||
      text.find(',') != std::string_view::npos || text.find_first_of("0123456789") == std::string_view::npos)
    return 0;
  std::string fixed(text);
  fixed[point] = ',';
  const Reading r = ReadBySyntax(fixed);
  return r.syntax ? FitsExtended(r) : 0;
}

// The value of an accepted text, read here independently: up to 19
// significant digits the decimal correctly rounded by the C library; with
// more, the digits accumulated in extended precision, each multiplication
// and addition rounded, then scaled by the power of ten, rounded once.
void CheckValue(Real x, const Reading& r, std::string_view text) {
  if (r.digits.empty()) return;
  const long n = static_cast<long>(r.digits.size());
  Real expected;
  if (n <= 19) {
    const std::string decimal = "0." + r.digits + "e" + std::to_string(r.point);
    expected = std::strtold(decimal.c_str(), nullptr);
  } else {
    Real sum = 0;
    for (char d : r.digits) {
      sum = sum * 10;
      sum = sum + static_cast<Real>(d - '0');
    }
    if (std::isinf(sum)) return;  // read correctly rounded: checked by the round trip
    const long scale = r.point - n;
    if (scale >= -27 && scale <= 27) {
      Real power = 1;
      for (long i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10;  // exact up to 10^27
      expected = scale < 0 ? sum / power : sum * power;
    } else {
      static char digits[5000];
      std::snprintf(digits, sizeof digits, "%.0Lf", sum);
      expected = std::strtold((std::string(digits) + "e" + std::to_string(scale)).c_str(), nullptr);
    }
  }
  if (std::isinf(expected)) return;  // rejected: checked against the range
  if (r.negative) expected = -expected;
  CHECK(SameBits(x, expected), text, Show(x) + " instead of " + Show(expected));
}

void CheckParse(std::string_view text) {
  const Reading r = ReadBySyntax(text);
  const int fits = r.syntax ? FitsExtended(r) : 0;
  Real x = 0;
  const bool accepted = gh::TryParseNumber(text, x);
  bool threw = false;
  try {
    const Real y = gh::ParseNumber(text);
    CHECK(accepted, text);
    CHECK(std::memcmp(&x, &y, 10) == 0, text, Show(x) + " vs " + Show(y));
  } catch (const gh::RuleFailure& failure) {
    threw = true;
    CHECK(failure.kind() == gh::FailureKind::Conversion, text);
    CheckFailure(failure, text, "geçerli bir kayan noktalı sayı değil", CommaHint(text));
  }
  CHECK(threw != accepted, text);
  if (fits != -1) {
    CHECK(accepted == (fits == 1), text,
          std::string(accepted ? "accepted" : "rejected") + " against the syntax");
  }
  if (!accepted) return;

  CHECK(!std::isnan(x) && !std::isinf(x), text, Show(x));
  CHECK(std::signbit(x) == r.negative, text, "sign of " + Show(x));
  if (r.digits.empty()) CHECK(x == 0, text, Show(x));
  if (!r.digits.empty() && r.point >= -4949) CHECK(x != 0, text, "read as zero");
  // Up to 15 significant digits survive the round trip exactly.
  if (r.digits.size() <= 15 && r.point >= -4920) {
    CHECK(gh::FormatNumber(x) == Canonical(r.negative, r.digits, r.point), text,
          "formatted \"" + gh::FormatNumber(x) + "\"");
  }
  CheckValue(x, r, text);
  CheckFormatRoundTrip(x, text);
  CheckRounding(x, text);
}

void CheckWholeNumber(std::string_view text) {
  // Blanks, an optional sign, at least one digit, nothing else.
  std::size_t i = text.find_first_not_of(' ');
  bool syntax = i != std::string_view::npos;
  bool negative = false;
  std::string_view digits;
  if (syntax) {
    std::string_view rest = text.substr(i);
    if (rest[0] == '+' || rest[0] == '-') {
      negative = rest[0] == '-';
      rest.remove_prefix(1);
    }
    syntax = !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
    digits = rest;
  }
  bool inRange = false;
  long long expected = 0;
  if (syntax) {
    std::size_t first = digits.find_first_not_of('0');
    std::string_view significant = first == std::string_view::npos ? "" : digits.substr(first);
    if (significant.size() <= 10) {
      expected = significant.empty() ? 0 : std::stoll(std::string(significant));
      if (negative) expected = -expected;
      inRange = expected >= INT32_MIN && expected <= INT32_MAX;
    }
  }
  std::int32_t v = 0;
  const bool accepted = gh::TryReadWholeNumber(text, v);
  CHECK(accepted == (syntax && inRange), text, accepted ? "accepted" : "rejected");
  try {
    const std::int32_t w = gh::ReadWholeNumber(text);
    CHECK(accepted && w == v, text);
  } catch (const gh::RuleFailure& failure) {
    CHECK(!accepted, text);
    CHECK(failure.kind() == gh::FailureKind::Integer, text);
    CheckFailure(failure, text, "geçerli bir tamsayı değil", 0);
  }
  if (!accepted) return;
  CHECK(v == expected, text, std::to_string(v) + " instead of " + std::to_string(expected));
  // The value round-trips through both readings and the formatting.
  const std::string f = gh::FormatNumber(static_cast<Real>(v));
  CHECK(f == std::to_string(v), text, f);
  std::int32_t back = 0;
  CHECK(gh::TryReadWholeNumber(f, back) && back == v, text, f);
  Real x = 0;
  CHECK(gh::TryParseNumber(text, x) && x == static_cast<Real>(v), text, "ParseNumber differs");
}

// The first ten bytes as an 80-bit extended number, when they encode a
// finite one the hardware accepts as an operand.
bool ExtendedFromBytes(const std::uint8_t* data, std::size_t size, Real& out) {
  if (size < 10) return false;
  std::uint64_t mantissa;
  std::uint16_t signExp;
  std::memcpy(&mantissa, data, 8);
  std::memcpy(&signExp, data + 8, 2);
  const unsigned exp = signExp & 0x7fffu;
  const bool integerBit = (mantissa >> 63) != 0;
  if (exp == 0x7fffu) return false;         // infinities and NaNs
  if (exp != 0 && !integerBit) return false;  // unnormals
  if (exp == 0 && integerBit) return false;   // pseudo-denormals
  Real x = 0;
  std::memcpy(&x, data, 10);
  out = x;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);
  CheckWholeNumber(text);
  Real x = 0;
  if (ExtendedFromBytes(data, size, x)) {
    CheckFormatRoundTrip(x, text);
    CheckRounding(x, text);
  }
  return 0;
}
