#include "sheet/value_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "sheet/text.hpp"

namespace gh {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Powers of ten that are exact in the 64-bit mantissa (10^27 = 2^27 · 5^27,
// and 5^27 < 2^64).
constexpr int kExactPow10 = 27;
constexpr auto kPow10 = [] {
  std::array<Real, kExactPow10 + 1> p{};
  Real v = 1;
  for (int i = 0; i <= kExactPow10; ++i) {
    p[i] = v;
    v *= 10;
  }
  return p;
}();

constexpr auto kPow10U128 = [] {
  std::array<u128, 39> p{};
  u128 v = 1;
  for (int i = 0; i < 39; ++i) {
    p[i] = v;
    v *= 10;
  }
  return p;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of w, w < 10^15, to `out`; returns their count.
std::size_t WriteWhole(char* const out, u64 w) {
  std::size_t n = 1;
  for (u64 p = 10; n < 15 && w >= p; p *= 10) ++n;
  char* t = out + n;
  while (w >= 100) {
    const u64 q = w / 100;
    t -= 2;
    std::memcpy(t, kDigitPairs + 2 * (w - q * 100), 2);
    w = q;
  }
  if (w >= 10) {
    std::memcpy(t - 2, kDigitPairs + 2 * w, 2);
  } else {
    t[-1] = static_cast<char>('0' + w);
  }
  return n;
}

// The texts rules meet nearly always: an optional sign, digits, optionally a
// comma and digits, at most 19 digits in all and nothing else. Gives the
// same value as the general path below (both round the same quotient of two
// exact numbers once); false leaves every other text to that path.
inline bool ParseShort(std::string_view s, Real& out) {
  const char* p = s.data();
  const char* const end = p + s.size();
  if (p == end) return false;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const char* const intStart = p;
  u64 m = 0;
  while (p != end && IsDigit(*p)) m = m * 10 + static_cast<u64>(*p++ - '0');
  std::ptrdiff_t digits = p - intStart;
  std::ptrdiff_t fracLength = 0;
  if (p != end && *p == ',') {
    const char* const fracStart = ++p;
    while (p != end && IsDigit(*p)) m = m * 10 + static_cast<u64>(*p++ - '0');
    fracLength = p - fracStart;
    digits += fracLength;
  } else if (digits == 0) {
    return false;
  }
  if (p != end || digits > 19) return false;
  Real v = static_cast<Real>(m);
  if (fracLength > 0) v /= kPow10[static_cast<std::size_t>(fracLength)];
  out = negative ? -v : v;
  return true;
}

// The result of scanning a text against the number syntax.
struct Scan {
  bool ok = false;
  bool negative = false;
  std::string_view intDigits;   // without leading zeros
  std::string_view fracDigits;  // without trailing zeros
  int exponent = 0;             // the value of the exponent part, signed
};

Scan ScanNumber(std::string_view s) {
  Scan r;
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    r.negative = s[i] == '-';
    ++i;
  }
  std::size_t intStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  std::size_t intEnd = i;
  std::size_t fracStart = i, fracEnd = i;
  bool comma = false;
  if (i < n && s[i] == ',') {
    comma = true;
    ++i;
    fracStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    fracEnd = i;
  }
  if (intEnd == intStart && !comma) return r;  // no digit and no comma
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      ++i;
    }
    int e = 0;
    // Digits are taken while the exponent read so far is below 500.
    while (i < n && IsDigit(s[i]) && e < 500) {
      e = e * 10 + (s[i] - '0');
      ++i;
    }
    r.exponent = expNegative ? -e : e;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return r;
  std::string_view intDigits = s.substr(intStart, intEnd - intStart);
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);
  std::string_view fracDigits = s.substr(fracStart, fracEnd - fracStart);
  while (!fracDigits.empty() && fracDigits.back() == '0') fracDigits.remove_suffix(1);
  r.intDigits = intDigits;
  r.fracDigits = fracDigits;
  r.ok = true;
  return r;
}

// D · 10^scale correctly rounded, D a string of decimal digits.
Real RoundedDecimal(std::string_view digits, long scale) {
  Real v;
  FromDecimal(digits, scale, v);
  return v;
}

// The scanned number's value, or false when it exceeds the extended range.
// Its significant digits (from the first non-zero digit to the last) form
// the integer D, and the value is D · 10^scale:
//  - up to 19 digits D is exact in 64 bits, and one multiplication or
//    division by an exact power of ten (10^27 = 2^27 · 5^27, 5^27 < 2^64)
//    rounds the value correctly; beyond 10^±27 the C library does;
//  - with more digits, D is accumulated digit by digit in extended
//    precision (sum · 10, then + digit, each rounded), and sum · 10^scale is
//    then rounded once. A digit string so long that the accumulation
//    overflows is read correctly rounded.
bool ValueOf(const Scan& sc, Real& out) {
  std::string_view intDigits = sc.intDigits;
  std::string_view fracDigits = sc.fracDigits;
  long scale = sc.exponent - static_cast<long>(fracDigits.size());
  if (intDigits.empty()) {
    while (!fracDigits.empty() && fracDigits.front() == '0') fracDigits.remove_prefix(1);
  } else if (fracDigits.empty()) {
    while (intDigits.back() == '0') {  // intDigits has no leading zeros: it ends
      intDigits.remove_suffix(1);
      ++scale;
    }
  }
  const std::size_t digitCount = intDigits.size() + fracDigits.size();
  if (digitCount == 0) {
    out = sc.negative ? -Real(0) : Real(0);
    return true;
  }
  const auto scaled = [scale](Real d) {
    return scale < 0 ? d / kPow10[static_cast<std::size_t>(-scale)] : d * kPow10[static_cast<std::size_t>(scale)];
  };
  const bool exactScale = scale >= -kExactPow10 && scale <= kExactPow10;
  Real v;
  if (digitCount <= 19) {
    u64 m = 0;
    for (char c : intDigits) m = m * 10 + static_cast<u64>(c - '0');
    for (char c : fracDigits) m = m * 10 + static_cast<u64>(c - '0');
    v = exactScale ? scaled(static_cast<Real>(m)) : RoundedDecimal(std::to_string(m), scale);
  } else {
    Real sum = 0;
    for (std::string_view part : {intDigits, fracDigits}) {
      for (char c : part) {
        sum *= 10;
        sum += static_cast<Real>(c - '0');
      }
    }
    if (IsInf(sum)) {
      v = RoundedDecimal(std::string(intDigits).append(fracDigits), scale);
    } else if (exactScale) {
      v = scaled(sum);
    } else {
      // sum is a whole number (10^19 or more): its exact decimal digits.
      v = RoundedDecimal(WholeDigits(sum), scale);
    }
  }
  if (IsInf(v)) return false;
  out = sc.negative ? -v : v;
  return true;
}

// The decimal digits of |x| rounded to 15 significant digits, half up:
// `digits` holds 15 digits (trailing zeros not yet removed), `e10` is E in
// 0,d1d2… × 10^E.
struct Decimal15 {
  u64 digits;
  int e10;
};

// The 64-bit significand and the exponent of a finite, normal extended
// number: x = m · 2^e. Read from the number's own bits, which is exact and
// needs none of the x87 control-word changes a conversion would.
struct Bits {
  u64 m;
  int e;
  bool negative;
};
inline Bits BitsOfNumber(const Real& x) {
  const ExtendedBits raw = BitsOf(x);
  return {raw.m, static_cast<int>(raw.signExp & 0x7fff) - 16383 - 63, (raw.signExp & 0x8000) != 0};
}

// Exact for 1e-5 <= x < 2^128 via 128-bit integer arithmetic.
constexpr Real kExactFrom = Decimal(1, 5);
bool Exact15(Real x, Decimal15& out) {
  const Bits bits = BitsOfNumber(x);
  const u64 m = bits.m;
  const int e = bits.e;   // x = m · 2^e
  const int e2 = e + 64;  // x = frac · 2^e2, frac in [0.5, 1)
  // Estimate E from the binary exponent: floor(k · log10(2)) is
  // (k · 78913) >> 18 for |k| < 2^11.
  int E = (((e2 - 1) * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int s = 15 - E;  // want floor(x · 10^s) in [10^14, 10^15)
    u128 q = 0;
    bool halfOrMore = false;
    if (s >= 0) {
      if (s > 19 || e >= 0 || -e >= 128) return false;
      // 10^s < 2^64. num >> (-e - 1): q and the top bit of the part cut
      // off, set when that part is half or more.
      const u128 halves = wide::ShiftRight(wide::Multiply(m, static_cast<u64>(kPow10U128[s])), -e - 1);
      q = halves >> 1;
      halfOrMore = (wide::Low(halves) & 1) != 0;
    } else {
      if (-s > 38 || e > 63) return false;
      // x / 10^-s = num / div with both integers.
      u128 num = static_cast<u128>(m);
      u128 div = kPow10U128[-s];
      if (e >= 0) {
        num <<= e;
      } else {
        if (-s > 24 || -e > 40) return false;
        div <<= -e;
      }
      q = num / div;
      u128 rem = num - q * div;
      halfOrMore = rem * 2 >= div;
    }
    if (q >= kPow10U128[15]) {
      ++E;
      continue;
    }
    if (q < kPow10U128[14]) {
      --E;
      continue;
    }
    u64 d = static_cast<u64>(q) + (halfOrMore ? 1 : 0);
    if (d == 1000000000000000ULL) {
      d = 100000000000000ULL;
      ++E;
    }
    out = {d, E};
    return true;
  }
  return false;
}

// Any finite non-zero x: the digits from a long decimal expansion.
Decimal15 Slow15(Real x) {
  // 31 significant digits; the 15-digit rounding below is then exact except
  // for values within 10^-16 relative of a tie.
  int exp10 = 0;
  const std::string digits = SignificantDigits(x, 31, exp10);
  u64 d = 0;
  for (std::size_t i = 0; i < 15; ++i) d = d * 10 + static_cast<u64>(digits[i] - '0');
  int E = exp10 + 1;
  if (digits[15] >= '5') ++d;
  if (d == 1000000000000000ULL) {
    d = 100000000000000ULL;
    ++E;
  }
  return {d, E};
}

// Writes the text of ±0,d1d2… × 10^E to `out`; returns its length.
std::size_t WriteDigits15(char* const out, Decimal15 dec, bool negative) {
  char* t = out;
  char digits[16];
  u64 d = dec.digits;
  for (int i = 14; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + d % 10);
    d /= 10;
  }
  int len = 15;
  while (len > 1 && digits[len - 1] == '0') --len;
  int E = dec.e10;
  if (negative) *t++ = '-';
  if (E >= -3 && E <= 15) {
    if (E >= 1) {
      for (int i = 0; i < E; ++i) *t++ = i < len ? digits[i] : '0';
      if (len > E) {
        *t++ = ',';
        for (int i = E; i < len; ++i) *t++ = digits[i];
      }
    } else {
      *t++ = '0';
      *t++ = ',';
      for (int i = 0; i < -E; ++i) *t++ = '0';
      for (int i = 0; i < len; ++i) *t++ = digits[i];
    }
  } else {
    *t++ = digits[0];
    if (len > 1) {
      *t++ = ',';
      for (int i = 1; i < len; ++i) *t++ = digits[i];
    }
    *t++ = 'E';
    int x = E - 1;
    if (x < 0) {
      *t++ = '-';
      x = -x;
    }
    t = std::to_chars(t, out + kNumberTextSize, x).ptr;
  }
  return static_cast<std::size_t>(t - out);
}

// 'TEXT' followed by the rest of the message. Appended piece by piece into
// one reserved string: GCC 12 at -O3 reports a false -Wrestrict for
// "'" + std::string(text) + "...".
std::string QuotedMessage(std::string_view text, std::string_view rest) {
  std::string message;
  message.reserve(text.size() + rest.size() + 2);
  message.push_back('\'');
  message.append(text);
  message.push_back('\'');
  message.append(rest);
  return message;
}

// ---- Failure messages -------------------------------------------------------

// The characters that end a line: LF, VT, FF, CR, NEL, LS, PS.
bool IsLineBreak(std::string_view sequence) {
  return (sequence.size() == 1 && sequence[0] >= '\n' && sequence[0] <= '\r') || sequence == "\u0085" ||
         sequence == "\u2028" || sequence == "\u2029";
}

// The offending text as a message quotes it, on one line and at most
// kQuoteWidth code points long: a line break shows as a blank, a byte
// outside well-formed UTF-8 as U+FFFD, and a longer text is cut and marked
// with "…".
std::string QuoteOf(std::string_view text) {
  std::string quote;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    if (count == kQuoteWidth) {
      quote += "…";
      break;
    }
    const std::size_t len = SequenceLength(text.substr(i));
    if (len == 0) {
      quote += "\uFFFD";
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, len);
    if (IsLineBreak(sequence)) {
      quote += ' ';
    } else {
      quote += sequence;
    }
    i += len;
  }
  return quote;
}

// " (ondalık ayırıcı virgüldür: 1,5)" for a text such as "1.5" that reads
// as a number once its one point is a comma, " (binlik ayırıcı yazılmaz:
// 1000)" for one such as "1.000" grouped in thousands; empty for any other
// text.
std::string CommaHint(std::string_view text) {
  const std::optional<MeantNumber> meant = NumberMeant(text);
  if (!meant) return {};
  const std::string_view what =
      meant->points == PointUse::Thousands ? " (binlik ayırıcı yazılmaz" : " (ondalık ayırıcı virgüldür";
  if (meant->text.size() > kQuoteWidth) return std::string(what) + ")";
  return std::string(what) + ": " + meant->text + ")";
}

std::string MessageOf(FailureKind kind, std::string_view text, std::string_view quote) {
  switch (kind) {
    case FailureKind::Conversion:
      return QuotedMessage(quote, " geçerli bir kayan noktalı sayı değil") + CommaHint(text);
    case FailureKind::Integer:
      return QuotedMessage(quote, " geçerli bir tamsayı değil");
    case FailureKind::ZeroDivide:
      return "Kayan noktalı sayıda sıfıra bölme";
    case FailureKind::Invalid:
      return "Geçersiz kayan noktalı sayı işlemi";
    case FailureKind::Overflow:
      return "Kayan noktalı sayı taşması";
    case FailureKind::Cascade:
      return "Hesaplama zinciri bitmiyor: kurallar birbirini durmadan yeniden çalıştırıyor, en içteki "
             "çalışma durduruldu";
  }
  return {};
}

bool QuotesText(FailureKind kind) { return kind == FailureKind::Conversion || kind == FailureKind::Integer; }

}  // namespace

std::string FailureMessage(FailureKind kind, std::string_view text) {
  return MessageOf(kind, text, QuotesText(kind) ? QuoteOf(text) : std::string());
}

void Fail(FailureKind kind, std::string_view text) {
  if (!QuotesText(kind)) throw RuleFailure(kind, MessageOf(kind, {}, {}));
  std::string quote = QuoteOf(text);
  std::string details = quote == text ? std::string() : std::string(text);
  throw RuleFailure(kind, MessageOf(kind, text, quote), std::move(details));
}

namespace {
// Every text ParseShort leaves: scanned against the whole syntax.
bool ParseGeneral(std::string_view text, Real& out) noexcept {
  Scan sc = ScanNumber(text);
  if (!sc.ok) return false;
  try {
    return ValueOf(sc, out);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool TryParseNumber(std::string_view text, Real& out) noexcept {
  return ParseShort(text, out) || ParseGeneral(text, out);
}

namespace {

// "45.000", "-1.234.567,5": a sign, one to three digits (not a leading 0),
// then groups of a point and three digits, then a comma part or nothing.
bool GroupedInThousands(std::string_view t) {
  std::size_t i = t.starts_with('-') || t.starts_with('+') ? 1 : 0;
  const std::size_t first = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  if (i == first || i - first > 3 || t[first] == '0' || i == t.size() || t[i] != '.') return false;
  while (i < t.size() && t[i] == '.') {
    for (std::size_t k = 1; k <= 3; ++k)
      if (i + k >= t.size() || !IsDigit(t[i + k])) return false;
    i += 4;
  }
  if (i == t.size()) return true;
  if (t[i] != ',') return false;
  for (++i; i < t.size(); ++i)
    if (!IsDigit(t[i])) return false;
  return true;
}

}  // namespace

std::optional<MeantNumber> NumberMeant(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  const std::size_t point = t.find('.');
  if (point == std::string_view::npos || t.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  Real value;
  if (GroupedInThousands(t)) {
    std::string plain;
    for (const char c : t)
      if (c != '.') plain += c;
    if (!TryParseNumber(plain, value)) return std::nullopt;
    return MeantNumber{PointUse::Thousands, std::move(plain)};
  }
  if (t.find('.', point + 1) != std::string_view::npos || t.find(',') != std::string_view::npos) return std::nullopt;
  std::string fixed(t);
  fixed[point] = ',';
  if (!TryParseNumber(fixed, value)) return std::nullopt;
  return MeantNumber{PointUse::Decimal, std::move(fixed)};
}

bool TryParseGroupedNumber(std::string_view text, Real& out) noexcept {
  if (TryParseNumber(text, out)) return true;
  try {
    const std::optional<MeantNumber> meant = NumberMeant(text);
    return meant && meant->points == PointUse::Thousands && TryParseNumber(meant->text, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

Real ParseNumber(std::string_view text) {
  Real v;
  if (ParseShort(text, v)) return v;
  if (!ParseGeneral(text, v)) Fail(FailureKind::Conversion, text);
  return v;
}

namespace {
// FormatNumberTo of every value but the whole numbers it writes itself.
[[gnu::noinline]] NumberText FormatOther(char* const out, Real value) {
  if (value == 0 || IsNan(value)) {
    out[0] = '0';
    return {1, false};  // "0" reads back as +0, whatever the sign of zero
  }
  const bool negative = value < 0;
  const Real x = negative ? -value : value;
  if (IsInf(x)) {  // never produced by checked arithmetic
    if (negative) {
      std::memcpy(out, "-INF", 4);
      return {4, false};
    }
    std::memcpy(out, "INF", 3);
    return {3, false};
  }
  Decimal15 dec;
  if (!(x >= kExactFrom && Exact15(x, dec))) dec = Slow15(x);
  return {WriteDigits15(out, dec, negative), false};
}
}  // namespace

NumberText FormatNumberTo(char* const out, const Real& value) {
  // Whole numbers below 10^15, most results of the rules, print as they
  // are. |value| = m · 2^e; from 1 to 2^50, e lies in -63 … -14, and the
  // value is whole when the low -e bits of m are zero. Read from the bits,
  // the test is exact, needs no floating-point instruction and holds
  // whatever precision the arithmetic runs at.
  const Bits bits = BitsOfNumber(value);
  if (bits.e >= -63 && bits.e <= -14 && (bits.m << (64 + bits.e)) == 0) {
    const u64 whole = bits.m >> -bits.e;
    if (whole < 1000000000000000ULL) {
      const std::size_t sign = bits.negative ? 1 : 0;
      out[0] = '-';
      return {sign + WriteWhole(out + sign, whole), true};
    }
  }
  return FormatOther(out, value);
}

void AppendNumber(std::string& out, Real value) {
  char text[kNumberTextSize];
  out.append(text, FormatNumberTo(text, value).size);
}

std::string FormatNumber(Real value) {
  std::string s;
  AppendNumber(s, value);
  return s;
}

void FailRounding() { Fail(FailureKind::Invalid); }

bool TryReadWholeNumber(std::string_view s, std::int32_t& out) noexcept {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i == n) return false;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

std::int32_t ReadWholeNumber(std::string_view text) {
  std::int32_t v = 0;
  if (!TryReadWholeNumber(text, v)) Fail(FailureKind::Integer, text);
  return v;
}

void FailNotFinite(Real result) {
  Fail(IsNan(result) ? FailureKind::Invalid : FailureKind::Overflow);
}

void FailDivision(Real dividend) {
  Fail(dividend == 0 || IsNan(dividend) ? FailureKind::Invalid : FailureKind::ZeroDivide);
}

}  // namespace gh
