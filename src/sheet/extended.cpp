/*
 * Converts between decimal digit strings and the 80-bit extended format, once through Extended
 * with exact big-integer arithmetic and once through the C library for long double. FromDecimal
 * builds the decimal value exactly in a BigUint, or divides it by a power of ten bit by bit. It
 * then hands a 128-bit top part, a binary exponent and a sticky flag to Extended::Round.
 * WholeDigits and SignificantDigits go the other way: they take the mantissa and exponent out with
 * Decompose and write decimal digits from a BigUint.
 */
#include "sheet/extended.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace gh {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// An unsigned integer of any size: 32-bit limbs, least significant first,
// no zero limb at the top (zero is no limb).
class BigUint {
 public:
  bool IsZero() const { return limbs_.empty(); }
  std::size_t BitLength() const {
    if (limbs_.empty()) return 0;
    // Trim keeps the top limb non-zero, so the length counts bits up to the highest set one: limbs
    // {5} give 32 − 29 = 3.
    return 32 * limbs_.size() - static_cast<std::size_t>(std::countl_zero(limbs_.back()));
  }
  // *this = *this · f + add
  void MulAdd(u32 f, u32 add) {
    // Starting the carry at `add` folds the addition into the multiply. A final carry becomes a
    // new top limb.
    u64 carry = add;
    for (u32& l : limbs_) {
      const u64 t = static_cast<u64>(l) * f + carry;
      l = static_cast<u32>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<u32>(carry));
  }
  // *this /= d; returns the remainder.
  u32 DivSmall(u32 d) {
    // Long division from the top limb down, one 64-bit step per limb. d must be non-zero, and the
    // zero limbs left at the top are trimmed.
    u64 rem = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const u64 t = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<u32>(t / d);
      rem = t % d;
    }
    Trim();
    return static_cast<u32>(rem);
  }
  void ShiftLeft(std::size_t bits) {
    if (limbs_.empty() || bits == 0) return;
    // Shifts the bits inside the limbs first, carrying the top `part` bits of each limb into the
    // next, then inserts `whole` zero limbs at the bottom. `part` is non-zero there, since
    // shifting a 32-bit value by 32 is undefined.
    const std::size_t whole = bits / 32, part = bits % 32;
    if (part != 0) {
      u32 carry = 0;
      for (u32& l : limbs_) {
        const u32 next = l >> (32 - part);
        l = (l << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }
  void ShiftRight1() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // Each limb takes the low bit of the limb above as its new top bit.
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    }
    Trim();
  }
  friend bool operator>=(const BigUint& a, const BigUint& b) {
    // With trimmed limbs the longer number is the larger. Equal lengths compare from the top limb
    // down, and equal numbers give true.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
    return true;
  }
  // *this -= b, b <= *this.
  void Subtract(const BigUint& b) {
    // The subtraction runs in 64 bits, so a borrow shows as l < sub, and the low 32 bits of l −
    // sub are still the right limb. b must not exceed *this.
    u64 borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const u64 sub = (i < b.limbs_.size() ? b.limbs_[i] : 0) + borrow;
      const u64 l = limbs_[i];
      limbs_[i] = static_cast<u32>(l - sub);
      borrow = l < sub ? 1 : 0;
    }
    Trim();
  }
  // The bits [from, from + 128) as an integer.
  u128 Bits128(std::size_t from) const {
    // Four 32-bit reads; bits past the top read as zero, so a short number fills only the low
    // part.
    u128 r = 0;
    for (std::size_t i = 0; i < 128; i += 32) {
      r |= static_cast<u128>(Limb32At(from + i)) << i;
    }
    return r;
  }
  // Whether any of the bits below `bit` is set.
  bool AnyBelow(std::size_t bit) const {
    // Tests whole limbs below `bit` and masks the limb it falls in: bit = 40 tests all of limb 0
    // and the low 8 bits of limb 1.
    for (std::size_t i = 0; i < limbs_.size() && 32 * i < bit; ++i) {
      const std::size_t n = std::min<std::size_t>(32, bit - 32 * i);
      const u32 mask = n == 32 ? ~u32{0} : (u32{1} << n) - 1;
      if ((limbs_[i] & mask) != 0) return true;
    }
    return false;
  }
  static BigUint Of(u64 v) {
    BigUint b;
    while (v != 0) {
      b.limbs_.push_back(static_cast<u32>(v));
      v >>= 32;
    }
    return b;
  }
  // Multiplies by base^n in steps of `chunk` factors while n allows, then one factor at a time.
  // MulPow10 uses 10^9, the largest power of ten that fits a limb.
  void MulPow(u32 base, u32 baseToTheChunk, unsigned chunk, unsigned long n) {
    for (; n >= chunk; n -= chunk) MulAdd(baseToTheChunk, 0);
    for (; n > 0; --n) MulAdd(base, 0);
  }
  void MulPow10(unsigned long n) { MulPow(10, 1000000000, 9, n); }
  // The decimal digits (at least "0").
  std::string Decimal() const {
    // Each division by 10^9 yields nine digits, lowest first, so the top chunk's leading zeros
    // land at the back and are popped before reversing. For 1234: "432100000", then "4321", then
    // "1234".
    if (IsZero()) return std::string(1, '0');
    BigUint t = *this;
    std::string out;
    while (!t.IsZero()) {
      u32 chunk = t.DivSmall(1000000000);
      for (int i = 0; i < 9; ++i) {
        out.push_back(static_cast<char>('0' + chunk % 10));
        chunk /= 10;
      }
    }
    while (out.back() == '0') out.pop_back();
    std::reverse(out.begin(), out.end());
    return out;
  }

 private:
  // Reads 32 bits from any bit position by joining a limb with the one above it; limbs past the
  // end count as zero.
  u32 Limb32At(std::size_t bit) const {
    const std::size_t i = bit / 32, part = bit % 32;
    const u64 low = i < limbs_.size() ? limbs_[i] : 0;
    const u64 high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
    return static_cast<u32>(((high << 32) | low) >> part);
  }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<u32> limbs_;
};

// The number n (non-zero) rounded to the format.
Extended RoundBig(const BigUint& n, long exp2) {
  // A number of up to 128 bits goes to Round whole. A longer one passes its top 128 bits, an
  // exponent raised by the bits dropped, and whether any dropped bit was set. For a 130-bit n, low
  // = 2, and Bits128(2) goes with exp2 + 2.
  const std::size_t bits = n.BitLength();
  if (bits <= 128) return Extended::Round(false, n.Bits128(0), static_cast<int>(exp2), false);
  const std::size_t low = bits - 128;
  return Extended::Round(false, n.Bits128(low), static_cast<int>(exp2 + static_cast<long>(low)), n.AnyBelow(low));
}

// |x| = m · 2^exp2 for finite x, or false for zero.
bool Decompose(Extended x, u64& m, int& exp2) {
  const ExtendedBits b = x.Bits();
  // The low 15 bits are the biased exponent, and the sign bit is left out, so only the magnitude
  // is described. The mantissa carries its integer bit, hence the 63, and exponent 0 is read as 1,
  // as for the format's denormals.
  const int e = b.signExp & 0x7fff;
  m = b.m;
  exp2 = (e == 0 ? 1 : e) - Extended::kBias - 63;
  return m != 0;
}

}  // namespace

Extended Extended::FromDecimal(std::string_view digits, long scale) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.empty()) return Extended();
  const long length = static_cast<long>(digits.size());
  // 10^(length + scale) > D · 10^scale >= 10^(length - 1 + scale).
  if (length - 1 + scale > 4933) return Infinity(false);
  if (length + scale < -4952) return Extended();
  BigUint d;
  // Builds the digits as one exact integer D, taking each character as a decimal digit.
  for (char c : digits) d.MulAdd(10, static_cast<u32>(c - '0'));
  // With a non-negative scale, D · 10^scale is an integer, so it is rounded as is with exponent 0.
  if (scale >= 0) {
    d.MulPow10(static_cast<unsigned long>(scale));
    return RoundBig(d, 0);
  }
  // D / 10^k: a quotient of 67 or 68 bits (D or 10^k scaled by a power of
  // two first), and whether a remainder is left.
  BigUint den = BigUint::Of(1);
  den.MulPow10(static_cast<unsigned long>(-scale));
  // Both branches leave d 67 bits longer than den and set exp2 = diff − 67, so the value is q ·
  // 2^exp2. With "1" and scale −1: D = 1, den = 10 (4 bits), diff = −3, d becomes 2^70 and exp2 =
  // −70.
  const long diff = static_cast<long>(d.BitLength()) - static_cast<long>(den.BitLength());
  long exp2 = 0;
  if (diff < 67) {
    d.ShiftLeft(static_cast<std::size_t>(67 - diff));
    exp2 = diff - 67;
  } else {
    den.ShiftLeft(static_cast<std::size_t>(diff - 67));
    exp2 = diff - 67;
  }
  // Aligned with d, den is shifted down once per step, and each of the 68 steps decides one
  // quotient bit from the top. In the example q = floor(2^70 / 10), a 67-bit number, and a
  // remainder is left, so q · 2^−70 is just below 0.1 with the sticky flag set.
  den.ShiftLeft(67);
  u128 q = 0;
  for (int i = 0; i <= 67; ++i) {
    q <<= 1;
    if (d >= den) {
      d.Subtract(den);
      q |= 1;
    }
    den.ShiftRight1();
  }
  return Round(false, q, static_cast<int>(exp2), !d.IsZero());
}

std::string Extended::WholeDigits(Extended whole) {
  u64 m;
  int exp2;
  if (!Decompose(whole, m, exp2)) return "0";
  // Fraction bits are dropped by shifting the mantissa right. Exponents of −64 or below give 0
  // directly, since shifting a 64-bit value by 64 or more is undefined. The sign is ignored, and
  // zero gives "0".
  BigUint n = BigUint::Of(exp2 >= 0 ? m : (exp2 <= -64 ? 0 : m >> -exp2));
  if (exp2 > 0) n.ShiftLeft(static_cast<std::size_t>(exp2));
  return n.Decimal();
}

std::string Extended::SignificantDigits(Extended x, int count, int& exp10) {
  u64 m;
  int exp2;
  Decompose(x, m, exp2);
  // |x| lies in [2^(b - 1), 2^b); E10 = floor(log10 |x|), estimated from b
  // and corrected below. q = |x| · 10^(count - E10) has count + 1 digits
  // (at most 37: it fits 128 bits); `sticky` tells whether it was cut.
  const int b = exp2 + 64 - std::countl_zero(m);
  // 0.30103 is log10 2, so the estimate from the bit length can be one too small; the loop
  // corrects it.
  int e10 = static_cast<int>(std::floor((b - 1) * 0.30102999566398120));
  u128 q = 0;
  bool sticky = false;
  u128 low = 1;
  // q must end in [low, 10 · low), that is count + 1 digits, before the extra digit is rounded
  // away.
  for (int i = 0; i < count; ++i) low *= 10;  // 10^count
  for (;;) {
    const long s = count - e10;
    BigUint n = BigUint::Of(m);
    if (s >= 0) n.MulPow10(static_cast<unsigned long>(s));
    if (exp2 >= 0) n.ShiftLeft(static_cast<std::size_t>(exp2));
    // With s ≥ 0, m · 10^s is shifted left for a positive exponent, or its lowest −exp2 bits are
    // cut off. A result too wide for 128 bits saturates, which the check below reads as too large.
    if (s >= 0) {
      const auto cut = static_cast<std::size_t>(exp2 < 0 ? -exp2 : 0);
      q = n.BitLength() > cut + 128 ? ~u128{0} : n.Bits128(cut);
      sticky = n.AnyBelow(cut);
    } else {
      // Divides by 10^−s bit by bit, as FromDecimal does. A dividend below the divisor leaves q =
      // 0, which reads as too small.
      BigUint den = BigUint::Of(1);
      den.MulPow10(static_cast<unsigned long>(-s));
      q = 0;
      if (n >= den) {
        const std::size_t top = n.BitLength() - den.BitLength();
        if (top >= 127) {
          q = ~u128{0};
        } else {
          den.ShiftLeft(top);
          for (std::size_t i = 0; i <= top; ++i) {
            q <<= 1;
            if (n >= den) {
              n.Subtract(den);
              q |= 1;
            }
            den.ShiftRight1();
          }
        }
      }
      sticky = !n.IsZero();
    }
    // Too many digits raise the guessed exponent, too few lower it, and q is built again.
    if (q >= low * 10) {
      ++e10;
    } else if (q < low) {
      --e10;
    } else {
      break;
    }
  }
  // Rounds the extra digit half to even: above 5 rounds up, and exactly 5 with nothing cut rounds
  // up only an odd q. Count 3 and 9.9996: q = 9999, next = 9, q becomes 1000, equal to low, so it
  // turns into 100 with exponent 1.
  const int next = static_cast<int>(q % 10);
  q /= 10;
  if (next > 5 || (next == 5 && (sticky || (q & 1) != 0))) ++q;
  if (q == low) {  // all nines: 10…0, one place up
    q /= 10;
    ++e10;
  }
  exp10 = e10;
  std::string s(static_cast<std::size_t>(count), '0');
  // Writes q's digits from the last place back, giving exactly count characters.
  for (std::size_t i = s.size(); i-- > 0; q /= 10) s[i] = static_cast<char>('0' + static_cast<int>(q % 10));
  return s;
}

// ---- The same conversions for the x87 type (x86-64 only) --------------------

ExtendedBits BitsOf(long double x) {
  // On x86-64 the 80-bit value lies in the first ten bytes: the 64-bit mantissa, then sign and
  // exponent. The rest is not read.
  ExtendedBits b;
  std::memcpy(&b.m, &x, 8);
  std::memcpy(&b.signExp, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return b;
}

void FromDecimal(std::string_view digits, long scale, long double& out) {
  // Hands the digits with an exponent suffix to strtold, so rounding is the C library's: "125"
  // with scale −2 becomes "125e-2".
  std::string text(digits);
  text.push_back('e');
  text.append(std::to_string(scale));
  out = std::strtold(text.c_str(), nullptr);
}

std::string WholeDigits(long double whole) {
  char digits[4960];
  // "%.0Lf" writes the magnitude with no fraction digits; fabsl drops the sign.
  std::snprintf(digits, sizeof digits, "%.0Lf", __builtin_fabsl(whole));
  return digits;
}

std::string SignificantDigits(long double x, int count, int& exp10) {
  char buf[64];
  // "%.*Le" with count − 1 decimals gives count significant digits in d.ddd form. The digits
  // before 'e' are kept and the exponent after it is parsed: count 3 and 1234.5 give "1.23e+03",
  // so "123" and exp10 3.
  std::snprintf(buf, sizeof buf, "%.*Le", count - 1, __builtin_fabsl(x));
  std::string digits;
  const char* p = buf;
  for (; *p != 0 && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  exp10 = std::atoi(p + 1);
  return digits;
}

}  // namespace gh
