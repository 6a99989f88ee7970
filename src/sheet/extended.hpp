// The engine's number: 80-bit extended (64-bit significand, 15-bit
// exponent), rounded to nearest, ties to even, at every operation.
//
// On x86-64 `long double` is that format, computed by the x87 unit; it is
// the default there. Elsewhere (arm64, WebAssembly: `long double` is a
// 128-bit format there; with some compilers it is a 64-bit one) and on
// x86-64 with GH_PORTABLE_EXTENDED, `Real` is `Extended`: the same format
// computed from integer arithmetic on the significand, bit for bit equal to
// the x87 results, so every machine writes the same digits.
//
// This header is the one place that knows which of the two `Real` is: the
// engine uses only the operators and the functions below.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace gh {

// The 128-bit integer steps of the portable type. WebAssembly has no
// 128-bit shift, no 64 × 64 → 128 multiply and no 128 / 64 division: for
// `unsigned __int128` the compiler calls library helpers there, which pass
// their operands and result through memory. On WebAssembly the steps below
// are made of 64-bit operations instead (the `...ByHalves` forms, which the
// tests compare with the plain operators); elsewhere they are the plain
// operators.
namespace wide {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

#if defined(__wasm__)
inline constexpr bool kByHalves = true;
#else
inline constexpr bool kByHalves = false;
#endif

constexpr u64 High(u128 x) { return static_cast<u64>(x >> 64); }
constexpr u64 Low(u128 x) { return static_cast<u64>(x); }
constexpr u128 Join(u64 high, u64 low) { return (static_cast<u128>(high) << 64) | low; }

// x << n and x >> n, 0 <= n < 128.
constexpr u128 ShiftLeftByHalves(u128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return Join(Low(x) << (n - 64), 0);
  return Join((High(x) << n) | (Low(x) >> (64 - n)), Low(x) << n);
}
constexpr u128 ShiftRightByHalves(u128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return High(x) >> (n - 64);
  return Join(High(x) >> n, (Low(x) >> n) | (High(x) << (64 - n)));
}
constexpr u128 ShiftLeft(u128 x, int n) {
  if constexpr (kByHalves) return ShiftLeftByHalves(x, n);
  return x << n;
}
constexpr u128 ShiftRight(u128 x, int n) {
  if constexpr (kByHalves) return ShiftRightByHalves(x, n);
  return x >> n;
}

// a · b, the whole 128-bit product.
constexpr u128 MultiplyByHalves(u64 a, u64 b) {
  const u64 a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
  const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column: at most 3 · (2^32 - 1), no carry lost.
  const u64 middle = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
  return Join(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffff));
}
constexpr u128 Multiply(u64 a, u64 b) {
  if constexpr (kByHalves) return MultiplyByHalves(a, b);
  return static_cast<u128>(a) * b;
}

// (high · 2^64 + low) / d and the remainder, for d >= 2^63 and high < d
// (the quotient fits 64 bits): the schoolbook division of a four-digit by a
// two-digit number in base 2^32, each quotient digit estimated from the
// divisor's first digit and corrected at most twice.
constexpr u64 DivideByHalves(u64 high, u64 low, u64 d, u64& remainder) {
  constexpr u64 b = u64{1} << 32;
  const u64 d1 = d >> 32, d0 = d & 0xffffffff;
  const u64 n1 = low >> 32, n0 = low & 0xffffffff;
  u64 q1 = high / d1, r = high - q1 * d1;
  while (q1 >= b || q1 * d0 > ((r << 32) | n1)) {
    --q1;
    r += d1;
    if (r >= b) break;
  }
  const u64 mid = (high << 32) + n1 - q1 * d;  // < d
  u64 q0 = mid / d1;
  r = mid - q0 * d1;
  while (q0 >= b || q0 * d0 > ((r << 32) | n0)) {
    --q0;
    r += d1;
    if (r >= b) break;
  }
  remainder = (mid << 32) + n0 - q0 * d;
  return (q1 << 32) + q0;
}
constexpr u64 Divide(u64 high, u64 low, u64 d, u64& remainder) {
  if constexpr (kByHalves) return DivideByHalves(high, low, d, remainder);
  const u128 n = Join(high, low);
  const u64 q = static_cast<u64>(n / d);
  remainder = static_cast<u64>(n - static_cast<u128>(q) * d);
  return q;
}

}  // namespace wide

// The raw fields of an extended number: the significand with its explicit
// integer bit, and the sign (bit 15) with the biased exponent (bits 0-14).
struct ExtendedBits {
  std::uint64_t m;
  std::uint16_t signExp;
};

class Extended {
 public:
  using u64 = std::uint64_t;
  using u128 = unsigned __int128;
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxExp = 0x7fff;

  constexpr Extended() = default;
  constexpr Extended(int v) : Extended(static_cast<long long>(v)) {}
  constexpr Extended(long v) : Extended(static_cast<long long>(v)) {}
  constexpr Extended(long long v) {
    const bool negative = v < 0;
    *this = FromUnsigned(negative ? 0 - static_cast<u64>(v) : static_cast<u64>(v));
    if (negative) se_ |= 0x8000;
  }
  constexpr Extended(unsigned v) : Extended(static_cast<unsigned long long>(v)) {}
  constexpr Extended(unsigned long v) : Extended(static_cast<unsigned long long>(v)) {}
  constexpr Extended(unsigned long long v) { *this = FromUnsigned(v); }
  // Exact: a binary64 value has 53 significant bits.
  constexpr Extended(double v);
  // Exact where `long double` is this very format (x86-64); tests compare
  // the two types through it.
  template <class T>
    requires(std::is_same_v<T, long double> && std::numeric_limits<long double>::digits == 64)
  Extended(T v) {
    std::memcpy(&m_, &v, 8);
    std::uint16_t signExp;
    std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    se_ = signExp;
  }

  static constexpr Extended FromBits(ExtendedBits b) {
    Extended x;
    x.m_ = b.m;
    x.se_ = b.signExp;
    return x;
  }
  constexpr ExtendedBits Bits() const { return {m_, static_cast<std::uint16_t>(se_)}; }

  // Nearest binary64, ties to even (subnormal, infinite or NaN as it falls).
  explicit constexpr operator double() const;

  constexpr bool IsNan() const { return Exp() == kMaxExp && (m_ << 1) != 0; }
  constexpr bool IsInf() const { return Exp() == kMaxExp && (m_ << 1) == 0; }
  constexpr bool IsZero() const { return m_ == 0 && Exp() != kMaxExp; }
  constexpr bool IsFinite() const { return Exp() != kMaxExp; }
  // Finite, not zero, and neither subnormal nor unnormal: the integer bit set.
  constexpr bool IsNormal() const { return (m_ >> 63) != 0 && Exp() != 0 && Exp() != kMaxExp; }
  constexpr bool Negative() const { return (se_ & 0x8000) != 0; }

  constexpr Extended operator-() const { return FromBits({m_, static_cast<std::uint16_t>(se_ ^ 0x8000)}); }
  constexpr Extended operator+() const { return *this; }
  friend constexpr Extended Abs(Extended x) { return FromBits({x.m_, static_cast<std::uint16_t>(x.se_ & 0x7fff)}); }

  friend constexpr Extended operator+(Extended a, Extended b) { return Sum(a, b, false); }
  friend constexpr Extended operator-(Extended a, Extended b) { return Sum(a, b, true); }
  friend constexpr Extended operator*(Extended a, Extended b);
  friend constexpr Extended operator/(Extended a, Extended b);
  constexpr Extended& operator+=(Extended b) { return *this = *this + b; }
  constexpr Extended& operator-=(Extended b) { return *this = *this - b; }
  constexpr Extended& operator*=(Extended b) { return *this = *this * b; }
  constexpr Extended& operator/=(Extended b) { return *this = *this / b; }

  friend constexpr bool operator==(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.m_ == b.m_ && a.se_ == b.se_;
  }
  friend constexpr bool operator<(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return false;
    if (a.Negative() != b.Negative()) return a.Negative();
    const bool lessMagnitude = a.Exp() != b.Exp() ? a.Exp() < b.Exp() : a.m_ < b.m_;
    const bool equal = a.Exp() == b.Exp() && a.m_ == b.m_;
    return a.Negative() ? !lessMagnitude && !equal : lessMagnitude;
  }
  friend constexpr bool operator>(Extended a, Extended b) { return b < a; }
  friend constexpr bool operator<=(Extended a, Extended b) { return a < b || a == b; }
  friend constexpr bool operator>=(Extended a, Extended b) { return b < a || a == b; }

  // The nearest whole number, ties to even (the sign of a zero kept).
  friend constexpr Extended RoundToEven(Extended x);

  // D · 10^scale correctly rounded, D the decimal digits `digits` (no sign;
  // leading zeros allowed): infinite beyond the range, subnormal or zero
  // below it.
  static Extended FromDecimal(std::string_view digits, long scale);
  // The exact decimal digits of a finite whole number (no sign).
  static std::string WholeDigits(Extended whole);
  // |x| (finite, non-zero) rounded to `count` significant decimal digits,
  // ties to even: the digits, and the exponent of the first (x ≈ d,ddd ×
  // 10^exp10).
  static std::string SignificantDigits(Extended x, int count, int& exp10);

  // Rounds (sig + δ) · 2^exp2, 0 <= δ < 1 and δ > 0 exactly when `sticky`,
  // to the format; sig has at least 65 significant bits when `sticky`.
  static constexpr Extended Round(bool negative, u128 sig, int exp2, bool sticky);

  static constexpr Extended Infinity(bool negative) {
    return FromBits({u64{1} << 63, static_cast<std::uint16_t>(kMaxExp | (negative ? 0x8000 : 0))});
  }
  // The NaN an invalid operation gives ("real indefinite").
  static constexpr Extended DefaultNan() { return FromBits({u64{3} << 62, 0xffff}); }

 private:
  constexpr int Exp() const { return static_cast<int>(se_ & 0x7fff); }
  // x = Sig() · 2^Exp2() for finite x.
  constexpr int Exp2() const { return (Exp() == 0 ? 1 : Exp()) - kBias - 63; }

  static constexpr Extended FromUnsigned(u64 v) {
    if (v == 0) return Extended();
    const int lz = std::countl_zero(v);
    return FromBits({v << lz, static_cast<std::uint16_t>(kBias + 63 - lz)});
  }
  // The NaN an operation with a NaN operand gives: the operand quieted; of
  // two, the one with the larger significand.
  static constexpr Extended PropagateNan(Extended a, Extended b) {
    Extended r;
    if (a.IsNan() && b.IsNan()) {
      const u64 qa = a.m_ | (u64{1} << 62), qb = b.m_ | (u64{1} << 62);
      r = qa > qb || (qa == qb && !a.Negative()) ? a : b;
    } else {
      r = a.IsNan() ? a : b;
    }
    r.m_ |= u64{1} << 62;
    return r;
  }
  static constexpr Extended Sum(Extended a, Extended b, bool subtract);

  u64 m_ = 0;
  // The sign and the exponent (bits 0-15) in a whole word: a copy of the
  // number is then two whole-word moves, and where numbers pass through
  // memory (WebAssembly) a word read never waits for a narrower write.
  std::uint64_t se_ = 0;
};

constexpr Extended Extended::Round(bool negative, u128 sig, int exp2, bool sticky) {
  const std::uint16_t sign = negative ? 0x8000 : 0;
  if (sig == 0) return FromBits({0, sign});
  // Put the leading bit at bit 127.
  const u64 high = wide::High(sig);
  const int lz = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(wide::Low(sig));
  sig = wide::ShiftLeft(sig, lz);
  exp2 -= lz;
  // value = sig · 2^exp2 = (sig >> 64) · 2^(exp2 + 64); biased exponent:
  int e = exp2 + 64 + 63 + kBias;
  int shift = 64;  // bits below the significand
  if (e <= 0) {
    shift += 1 - e;  // subnormal: the grid is 2^(1 - kBias - 63)
    e = 0;
  }
  u64 m;
  bool roundUp;
  if (shift >= 129) {
    m = 0;
    roundUp = false;  // below half the least subnormal
  } else if (shift == 128) {
    m = 0;
    // The round bit is bit 127 (always set): a tie only when nothing below.
    roundUp = (sig << 1) != 0 || sticky;
  } else {
    m = wide::High(sig) >> (shift - 64);
    const u128 rest = wide::ShiftLeft(sig, 128 - shift);  // the bits below, left-aligned
    const u128 half = u128{1} << 127;
    roundUp = rest > half || (rest == half && (sticky || (m & 1) != 0));
  }
  if (roundUp) {
    ++m;
    if (m == 0) {  // carried out of the significand
      m = u64{1} << 63;
      ++e;
    } else if (e == 0 && (m >> 63) != 0) {
      e = 1;  // rounded up to the least normal
    }
  }
  if (e >= kMaxExp) return Infinity(negative);
  return FromBits({m, static_cast<std::uint16_t>(e | sign)});
}

constexpr Extended::Extended(double v) {
  const u64 bits = __builtin_bit_cast(u64, v);
  const bool negative = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7ff);
  const u64 f = bits & ((u64{1} << 52) - 1);
  const std::uint16_t sign = negative ? 0x8000 : 0;
  if (e == 0x7ff) {
    *this = f == 0 ? Infinity(negative) : FromBits({(u64{1} << 63) | (f << 11), static_cast<std::uint16_t>(kMaxExp | sign)});
  } else if (e == 0) {
    *this = Round(negative, f, -1074, false);
  } else {
    *this = Round(negative, f | (u64{1} << 52), e - 1075, false);
  }
}

constexpr Extended::operator double() const {
  const bool negative = Negative();
  u64 bits = negative ? u64{1} << 63 : 0;
  if (Exp() == kMaxExp) {
    bits |= u64{0x7ff} << 52;
    if (IsNan()) bits |= (u64{1} << 51) | ((m_ << 1) >> 12);
    return __builtin_bit_cast(double, bits);
  }
  if (m_ == 0) return __builtin_bit_cast(double, bits);
  // Normalise, then round to 53 bits (fewer when subnormal).
  const int lz = std::countl_zero(m_);
  const u64 m = m_ << lz;
  const int exp2 = Exp2() - lz;  // x = m · 2^exp2, m in [2^63, 2^64)
  int e = exp2 + 63 + 1023;      // biased binary64 exponent
  int shift = 11;
  if (e <= 0) {
    shift += 1 - e;
    e = 0;
  }
  u64 f;
  bool roundUp;
  if (shift >= 65) {
    f = 0;
    roundUp = false;
  } else if (shift == 64) {
    f = 0;
    roundUp = (m << 1) != 0;
  } else {
    f = m >> shift;
    const u64 rest = m << (64 - shift);
    const u64 half = u64{1} << 63;
    roundUp = rest > half || (rest == half && (f & 1) != 0);
  }
  if (roundUp) {
    ++f;
    if ((f >> 53) != 0) {
      f >>= 1;
      ++e;
    } else if (e == 0 && (f >> 52) != 0) {
      e = 1;
    }
  }
  if (e >= 0x7ff) return __builtin_bit_cast(double, bits | (u64{0x7ff} << 52));
  return __builtin_bit_cast(double, bits | (static_cast<u64>(e) << 52) | (f & ((u64{1} << 52) - 1)));
}

constexpr Extended Extended::Sum(Extended a, Extended b, bool subtract) {
  if (subtract) b = -b;
  if (a.Negative() == b.Negative() && a.IsNormal() && b.IsNormal()) {
    // The usual case, two normal numbers of one sign: the sum's leading bit
    // is that of the larger one or one place above it (a carry).
    if (a.Exp() < b.Exp()) {
      const Extended t = a;
      a = b;
      b = t;
    }
    const int d = a.Exp() - b.Exp();
    if (d < 64) {
      // The significand `high` and the bits below it, `low` (and `sticky`
      // for the one a carry shifts out).
      u64 low = d == 0 ? 0 : b.m_ << (64 - d);
      u64 high = a.m_ + (b.m_ >> d);
      int e = a.Exp();
      bool sticky = false;
      if (high < a.m_) {
        sticky = (low & 1) != 0;
        low = (low >> 1) | (high << 63);
        high = (high >> 1) | (u64{1} << 63);
        ++e;
      }
      constexpr u64 half = u64{1} << 63;
      if (low > half || (low == half && (sticky || (high & 1) != 0))) {
        if (++high == 0) {
          high = half;
          ++e;
        }
      }
      if (e >= kMaxExp) return Infinity(a.Negative());
      return FromBits({high, static_cast<std::uint16_t>(e | (a.se_ & 0x8000))});
    }
  }
  if (a.IsNan() || b.IsNan()) return PropagateNan(a, b);
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return DefaultNan();
    return a.IsInf() ? a : b;
  }
  if (a.IsZero() && b.IsZero()) return a.Negative() && b.Negative() ? a : Extended();
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // |a| has the larger exponent.
  if (a.Exp2() < b.Exp2() || (a.Exp2() == b.Exp2() && a.m_ < b.m_)) {
    const Extended t = a;
    a = b;
    b = t;
  }
  const int d = a.Exp2() - b.Exp2();
  const u128 A = static_cast<u128>(a.m_) << 64;
  u128 B = static_cast<u128>(b.m_) << 64;
  bool sticky = false;
  if (d >= 128) {
    B = 0;
    sticky = true;
  } else if (d > 0) {
    sticky = wide::ShiftLeft(B, 128 - d) != 0;
    B = wide::ShiftRight(B, d);
  }
  const int exp2 = a.Exp2() - 64;
  if (a.Negative() == b.Negative()) {
    // A + B may carry out of 128 bits: keep one bit less.
    const u128 s = A + B;
    if (s < A) {
      const bool lost = (s & 1) != 0;
      return Round(a.Negative(), (s >> 1) | (u128{1} << 127), exp2 + 1, sticky || lost);
    }
    return Round(a.Negative(), s, exp2, sticky);
  }
  if (sticky) return Round(a.Negative(), A - B - 1, exp2, true);
  const u128 diff = A - B;
  if (diff == 0) return Extended();
  return Round(a.Negative(), diff, exp2, false);
}

constexpr Extended operator*(Extended a, Extended b) {
  if (a.IsNan() || b.IsNan()) return Extended::PropagateNan(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (a.IsInf() || b.IsInf()) {
    if (a.IsZero() || b.IsZero()) return Extended::DefaultNan();
    return Extended::Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return negative ? -Extended() : Extended();
  return Extended::Round(negative, wide::Multiply(a.m_, b.m_), a.Exp2() + b.Exp2(), false);
}

constexpr Extended operator/(Extended a, Extended b) {
  using u64 = Extended::u64;
  using u128 = Extended::u128;
  if (a.IsNan() || b.IsNan()) return Extended::PropagateNan(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (a.IsInf()) return b.IsInf() ? Extended::DefaultNan() : Extended::Infinity(negative);
  if (b.IsInf()) return negative ? -Extended() : Extended();
  if (b.IsZero()) return a.IsZero() ? Extended::DefaultNan() : Extended::Infinity(negative);
  if (a.IsZero()) return negative ? -Extended() : Extended();
  // Normalise both significands to [2^63, 2^64).
  const int la = std::countl_zero(a.m_), lb = std::countl_zero(b.m_);
  const u64 ma = a.m_ << la, mb = b.m_ << lb;
  const int exp2 = (a.Exp2() - la) - (b.Exp2() - lb);
  // q = ma · 2^65 / mb lies in (2^64, 2^66): its top bit (ma >= mb), the
  // 64 bits of (ma mod mb) · 2^64 / mb, then one more bit and the rest.
  const u64 top = ma >= mb ? 1 : 0;
  u64 r = 0;
  const u64 middle = wide::Divide(top != 0 ? ma - mb : ma, 0, mb, r);
  const bool last = r >= mb - r;  // 2r >= mb
  const bool rest = last ? r != mb - r : r != 0;
  const u128 q = wide::Join((top << 1) | (middle >> 63), (middle << 1) | (last ? 1 : 0));
  return Extended::Round(negative, q, exp2 - 65, rest);
}

constexpr Extended RoundToEven(Extended x) {
  using u64 = Extended::u64;
  if (x.IsNan() || x.IsInf() || x.IsZero()) return x;
  const int exp2 = x.Exp2();
  if (exp2 >= 0) return x;  // already whole
  if (exp2 <= -65) return x.Negative() ? -Extended() : Extended();
  const int shift = -exp2;
  u64 whole = shift == 64 ? 0 : x.m_ >> shift;
  const u64 rest = shift == 64 ? x.m_ : x.m_ << (64 - shift);
  const u64 half = u64{1} << 63;
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;  // whole < 2^64 here
  const Extended r(static_cast<unsigned long long>(whole));
  return x.Negative() ? -r : r;
}

// ---- The engine's number ----------------------------------------------------

#if defined(GH_PORTABLE_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
using Real = Extended;
#else
using Real = long double;
static_assert(std::numeric_limits<Real>::digits == 64 && std::numeric_limits<Real>::max_exponent == 16384,
              "long double is the x87 80-bit extended type here");
#endif

// The operations the engine needs beyond the operators, for either type.
inline long double Abs(long double x) { return __builtin_fabsl(x); }
inline bool IsNan(long double x) { return __builtin_isnan(x); }
inline bool IsInf(long double x) { return __builtin_isinf(x); }
inline bool SignBit(long double x) { return __builtin_signbit(x) != 0; }
inline bool IsNan(Extended x) { return x.IsNan(); }
inline bool IsInf(Extended x) { return x.IsInf(); }
// Neither infinite nor NaN.
inline bool IsFinite(long double x) { return __builtin_fabsl(x) <= std::numeric_limits<long double>::max(); }
constexpr bool IsFinite(Extended x) { return x.IsFinite(); }
constexpr bool SignBit(Extended x) { return x.Negative(); }
// Nearest whole number, ties to even.
inline long double RoundToEven(long double x) { return __builtin_rintl(x); }

// The raw bits of a number.
ExtendedBits BitsOf(long double x);
constexpr ExtendedBits BitsOf(Extended x) { return x.Bits(); }

// D · 10^scale correctly rounded (see Extended::FromDecimal).
void FromDecimal(std::string_view digits, long scale, long double& out);
inline void FromDecimal(std::string_view digits, long scale, Extended& out) {
  out = Extended::FromDecimal(digits, scale);
}
// The exact decimal digits of a finite whole number, no sign.
std::string WholeDigits(long double whole);
inline std::string WholeDigits(Extended whole) { return Extended::WholeDigits(whole); }
// |x| (finite, non-zero) to `count` significant digits, ties to even.
std::string SignificantDigits(long double x, int count, int& exp10);
inline std::string SignificantDigits(Extended x, int count, int& exp10) {
  return Extended::SignificantDigits(x, count, exp10);
}

// The nearest number to the decimal digits / 10^fracLength: the value of
// the constant written with those digits ("0,95" is Decimal(95, 2)).
constexpr Real Decimal(std::uint64_t digits, int fracLength) {
  Real ten = 1;
  for (int i = 0; i < fracLength; ++i) ten *= 10;
  return static_cast<Real>(digits) / ten;
}

}  // namespace gh

template <>
class std::numeric_limits<gh::Extended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr gh::Extended max() { return gh::Extended::FromBits({~std::uint64_t{0}, 0x7ffe}); }
  static constexpr gh::Extended lowest() { return -max(); }
  static constexpr gh::Extended min() { return gh::Extended::FromBits({std::uint64_t{1} << 63, 1}); }
  static constexpr gh::Extended denorm_min() { return gh::Extended::FromBits({1, 0}); }
  static constexpr gh::Extended infinity() { return gh::Extended::Infinity(false); }
  static constexpr gh::Extended quiet_NaN() { return gh::Extended::FromBits({std::uint64_t{3} << 62, 0x7fff}); }
};
