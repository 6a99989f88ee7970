// The portable extended type against the x87 `long double` of x86-64, bit
// for bit: every operation the engine uses, on random operands (fixed seeds)
// and on the edges: ties at the 64th bit, carries across the significand,
// cancellation, the ends of the exponent range, subnormals, zeros,
// infinities and NaN.
#include "sheet/extended.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace gh {
namespace {

using u64 = std::uint64_t;

long double Native(ExtendedBits b) {
  long double x = 0;
  std::memcpy(&x, &b.m, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &b.signExp, 2);
  return x;
}

std::string Show(ExtendedBits b) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", b.signExp, static_cast<unsigned long long>(b.m));
  return buf;
}

// Equal bits; two NaNs are equal when an operand was a NaN (the payload a
// NaN operand passes on is not something a rule can reach).
bool Same(long double native, Extended portable, bool nanOperand) {
  const ExtendedBits n = BitsOf(native), p = portable.Bits();
  if (nanOperand && std::isnan(native)) return portable.IsNan();
  return n.m == p.m && n.signExp == p.signExp;
}

// Random operands, drawn from a mix of kinds, all canonical encodings.
class Operands {
 public:
  explicit Operands(u64 seed) : rng_(seed) {}

  ExtendedBits Next() {
    const std::uint16_t sign = Bit() ? 0x8000 : 0;
    switch (rng_() % 16) {
      case 0:  // subnormal or zero
        return {Significand() >> (1 + rng_() % 63), sign};
      case 1:  // the ends of the exponent range
        return {Significand() | (u64{1} << 63),
                static_cast<std::uint16_t>(sign | (Bit() ? 1 + rng_() % 70 : 0x7ffe - rng_() % 70))};
      case 2: {  // specials
        static const ExtendedBits kSpecial[] = {
            {0, 0},
            {0, 0x8000},
            {u64{1} << 63, 0x7fff},
            {u64{1} << 63, 0xffff},
            {u64{3} << 62, 0x7fff},
            {~u64{0}, 0x7ffe},
            {u64{1} << 63, 1},
            {1, 0},
            {~u64{0} >> 1, 0},
            {u64{1} << 63, 16383},
        };
        ExtendedBits b = kSpecial[rng_() % std::size(kSpecial)];
        b.signExp |= sign;
        return b;
      }
      default:  // normal, exponent near the middle so that operands meet
        return {Significand() | (u64{1} << 63), static_cast<std::uint16_t>(sign | (16383 - 70 + rng_() % 140))};
    }
  }

  // A significand with structure: runs of ones or zeros, few bits, or
  // random, so that sums carry and ties occur.
  u64 Significand() {
    const u64 r = rng_();
    switch (rng_() % 6) {
      case 0:
        return ~u64{0} << (rng_() % 64);  // ones then zeros
      case 1:
        return r << (rng_() % 64);  // trailing zeros: exact sums, ties
      case 2:
        return (u64{1} << 63) | (u64{1} << (rng_() % 63));
      case 3:
        return ~u64{0} >> (rng_() % 8) ^ (u64{1} << (rng_() % 64));
      default:
        return r;
    }
  }
  // Near a: the same exponent or one off, significand a few units away
  // (cancellation).
  ExtendedBits Near(ExtendedBits a) {
    ExtendedBits b = a;
    b.m += rng_() % 9 - 4;
    if ((b.signExp & 0x7fff) != 0) b.m |= u64{1} << 63;
    if ((b.signExp & 0x7fff) == 0 && (b.m >> 63) != 0) b.signExp |= 1;  // no pseudo-denormal
    if (Bit()) b.signExp ^= 0x8000;
    if (Bit() && (b.signExp & 0x7fff) > 1 && (b.signExp & 0x7fff) < 0x7ffe) b.signExp += Bit() ? 1 : -1;
    return b;
  }
  bool Bit() { return (rng_() & 1) != 0; }
  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

struct Failures {
  int count = 0;
  void Report(const char* op, ExtendedBits a, ExtendedBits b, long double n, Extended p) {
    if (++count <= 10)
      ADD_FAILURE() << op << " " << Show(a) << " " << Show(b) << ": x87 " << Show(BitsOf(n)) << ", portable "
                    << Show(p.Bits());
  }
};

TEST(Extended, ArithmeticIsBitForBitTheX87Arithmetic) {
  Operands gen(20261215);
  Failures f;
  for (int i = 0; i < 2'000'000; ++i) {
    const ExtendedBits a = gen.Next();
    const ExtendedBits b = i % 3 == 0 ? gen.Near(a) : gen.Next();
    const long double na = Native(a), nb = Native(b);
    const Extended pa = Extended::FromBits(a), pb = Extended::FromBits(b);
    const bool nan = std::isnan(na) || std::isnan(nb);
    if (!Same(na + nb, pa + pb, nan)) f.Report("+", a, b, na + nb, pa + pb);
    if (!Same(na - nb, pa - pb, nan)) f.Report("-", a, b, na - nb, pa - pb);
    if (!Same(na * nb, pa * pb, nan)) f.Report("*", a, b, na * nb, pa * pb);
    if (!Same(na / nb, pa / pb, nan)) f.Report("/", a, b, na / nb, pa / pb);
    if ((na < nb) != (pa < pb) || (na == nb) != (pa == pb) || (na <= nb) != (pa <= pb) || (na > nb) != (pa > pb) ||
        (na >= nb) != (pa >= pb))
      f.Report("compare", a, b, na, pa);
  }
  EXPECT_EQ(f.count, 0);
}

TEST(Extended, ConversionsAreBitForBitTheX87Conversions) {
  Operands gen(7);
  Failures f;
  for (int i = 0; i < 1'000'000; ++i) {
    const ExtendedBits a = gen.Next();
    const long double na = Native(a);
    const Extended pa = Extended::FromBits(a);
    // To binary64 and back, rounding to a whole number, the magnitude.
    const double nd = static_cast<double>(na), pd = static_cast<double>(pa);
    if (std::memcmp(&nd, &pd, sizeof nd) != 0 && !(std::isnan(nd) && std::isnan(pd)))
      f.Report("to double", a, a, nd, Extended(pd));
    if (!Same(static_cast<long double>(nd), Extended(nd), false)) f.Report("from double", a, a, nd, Extended(nd));
    if (!Same(std::rint(na), RoundToEven(pa), true)) f.Report("rint", a, a, std::rint(na), RoundToEven(pa));
    if (!Same(std::fabs(na), Abs(pa), true)) f.Report("fabs", a, a, std::fabs(na), Abs(pa));
    if (std::isnan(na) != pa.IsNan() || std::isinf(na) != pa.IsInf() || std::isfinite(na) != IsFinite(pa))
      f.Report("class", a, a, na, pa);
    // From integers.
    const u64 r = gen.Significand() >> (gen.rng()() % 64);
    if (!Same(static_cast<long double>(r), Extended(static_cast<unsigned long long>(r)), false))
      f.Report("from u64", a, a, static_cast<long double>(r), Extended(static_cast<unsigned long long>(r)));
    const auto s = static_cast<long long>(r);
    if (!Same(static_cast<long double>(s), Extended(s), false))
      f.Report("from i64", a, a, static_cast<long double>(s), Extended(s));
  }
  EXPECT_EQ(f.count, 0);
  EXPECT_TRUE(Same(std::numeric_limits<long double>::max(), std::numeric_limits<Extended>::max(), false));
  EXPECT_TRUE(Same(std::numeric_limits<long double>::denorm_min(), std::numeric_limits<Extended>::denorm_min(), false));
  EXPECT_TRUE(Same(std::numeric_limits<long double>::min(), std::numeric_limits<Extended>::min(), false));
  EXPECT_TRUE(Same(0.95L, Decimal(95, 2), false));
  EXPECT_TRUE(Same(0.075L, Decimal(75, 3), false));
  EXPECT_TRUE(Same(0.055L, Decimal(55, 3), false));
}

// The decimal of a u128 value.
std::string DecimalOf(unsigned __int128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// The 64-bit steps that stand in for 128-bit arithmetic where the machine
// has none (WebAssembly), against the plain `unsigned __int128` operators:
// every pair and triple of edge values (carries between the 32-bit and
// 64-bit halves, the divisor 2^63, all ones, quotients next to 2^64), then
// seeded random operands with and without structure.
TEST(Extended, WideStepsByHalvesAreThePlainOperators) {
  using u128 = unsigned __int128;
  const u64 top = u64{1} << 63, ones = ~u64{0};
  const std::vector<u64> edges = {0,           1,           2,           0xffffffff,         u64{1} << 32,
                                  (u64{1} << 32) + 1,       top - 1,     top,                top + 1,
                                  top | 0xffffffff,         0xffffffff00000000, 0x8000000080000000, 0x5555555555555555,
                                  ones - 1,    ones};
  int failures = 0;
  const auto fail = [&](const char* what, u128 got, u128 want) {
    if (++failures <= 10)
      ADD_FAILURE() << what << ": " << DecimalOf(got) << ", the plain operator " << DecimalOf(want);
  };
  const auto check = [&](u64 a, u64 b, u64 c) {
    if (wide::MultiplyByHalves(a, b) != static_cast<u128>(a) * b)
      fail("multiply", wide::MultiplyByHalves(a, b), static_cast<u128>(a) * b);
    const u128 x = wide::Join(a, b);
    for (const int n : {0, 1, 31, 32, 33, 63, 64, 65, 96, 127, static_cast<int>(c % 128)}) {
      if (wide::ShiftLeftByHalves(x, n) != x << n) fail("shift left", wide::ShiftLeftByHalves(x, n), x << n);
      if (wide::ShiftRightByHalves(x, n) != x >> n) fail("shift right", wide::ShiftRightByHalves(x, n), x >> n);
    }
    // (high · 2^64 + low) / d with d >= 2^63 and high < d.
    const u64 d = c | top, high = a < d ? a : a - d;
    u64 r = 0;
    const u64 q = wide::DivideByHalves(high, b, d, r);
    const u128 n = wide::Join(high, b);
    if (q != n / d || r != n % d) fail("divide", wide::Join(q, r), wide::Join(static_cast<u64>(n / d), static_cast<u64>(n % d)));
  };
  for (const u64 a : edges)
    for (const u64 b : edges)
      for (const u64 c : edges) check(a, b, c);
  // The largest quotients: high = d - 1.
  for (const u64 d : edges) check((d | top) - 1, ones, d);
  Operands gen(20261218);
  for (int i = 0; i < 5'000; ++i) {
    if (i % 2 == 0) {
      check(gen.rng()(), gen.rng()(), gen.rng()());
    } else {
      check(gen.Significand(), gen.Significand(), gen.Significand());
    }
  }
  EXPECT_EQ(failures, 0);
}

long double Strtold(const std::string& digits, long scale) {
  return std::strtold((digits + "e" + std::to_string(scale)).c_str(), nullptr);
}

TEST(Extended, DecimalDigitsReadAsTheCLibraryReadsThem) {
  std::mt19937_64 rng(42);
  Failures f;
  const auto check = [&](const std::string& digits, long scale) {
    const long double n = Strtold(digits, scale);
    const Extended p = Extended::FromDecimal(digits, scale);
    if (!Same(n, p, false)) {
      if (f.count < 10) ADD_FAILURE() << digits << "e" << scale;
      f.Report("decimal", {}, {}, n, p);
    }
  };
  // Random digit strings over the whole range, underflow and overflow.
  for (int i = 0; i < 20'000; ++i) {
    std::string digits;
    const int length = 1 + static_cast<int>(rng() % 40);
    for (int k = 0; k < length; ++k) digits.push_back(static_cast<char>('0' + rng() % 10));
    const long scale = i % 4 == 0 ? static_cast<long>(rng() % 9960) - 4980 : static_cast<long>(rng() % 120) - 60;
    check(digits, scale);
  }
  // Exact midpoints between two neighbours and one unit of the last digit
  // beside them: whole numbers of 65 to 127 bits and fractions below 2^-64.
  for (int i = 0; i < 20'000; ++i) {
    const u64 m = rng() | (u64{1} << 63);
    const int e = 1 + static_cast<int>(rng() % 63);
    const unsigned __int128 mid = ((static_cast<unsigned __int128>(m) << 1) | 1) << (e - 1);
    check(DecimalOf(mid), 0);
    check(DecimalOf(mid * 10 + 1), -1);
    check(DecimalOf(mid * 10 - 1), -1);
    // (2m' + 1) / 2^(k + 1) = (2m' + 1) · 5^(k + 1) / 10^(k + 1), k + 1 <= 24
    const int k1 = 1 + static_cast<int>(rng() % 24);
    unsigned __int128 frac = (static_cast<unsigned __int128>(m) << 1) | 1;  // 65 bits
    for (int j = 0; j < k1; ++j) frac *= 5;
    check(DecimalOf(frac), -k1);
  }
  // The ends: the largest finite value, the smallest subnormal and halves.
  for (const char* text : {"118973149535723176502e4912", "118973149535723176508575932662800702e4897",
                           "36451995318824746025e-4970", "18225997659412373012e-4970", "18225997659412373013e-4970"}) {
    std::string t(text);
    const std::size_t e = t.find('e');
    check(t.substr(0, e), std::stol(t.substr(e + 1)));
  }
  EXPECT_EQ(f.count, 0);
}

TEST(Extended, DigitsAreWrittenAsTheCLibraryWritesThem) {
  std::mt19937_64 rng(1234);
  Operands gen(99);
  int failures = 0;
  const auto check = [&](long double n) {
    const Extended p(n);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.30Le", std::fabs(n));
    int e10 = 0;
    const std::string digits = Extended::SignificantDigits(p, 31, e10);
    std::string expected;
    const char* q = buf;
    for (; *q != 'e'; ++q)
      if (*q != '.') expected.push_back(*q);
    if (digits != expected || e10 != std::atoi(q + 1)) {
      if (++failures <= 10) ADD_FAILURE() << buf << " portable " << digits << " e" << e10;
    }
  };
  for (int i = 0; i < 20'000; ++i) {
    ExtendedBits b = gen.Next();
    if ((b.signExp & 0x7fff) == 0x7fff || b.m == 0) continue;
    check(Native(b));
  }
  // Exact ties at the 31st digit: m · 2^-k has the digits of m · 5^k, and
  // ends in 5 when m is odd.
  for (int i = 0; i < 20'000; ++i) {
    const u64 m = (rng() >> (rng() % 20)) | 1;
    const int k = 10 + static_cast<int>(rng() % 40);
    check(std::ldexp(static_cast<long double>(m), -k));
  }
  // Whole numbers written out in full.
  for (int i = 0; i < 1'000; ++i) {
    const long double whole = std::ldexp(static_cast<long double>(rng() | (u64{1} << 63)), static_cast<int>(rng() % 16300));
    char buf[4960];
    std::snprintf(buf, sizeof buf, "%.0Lf", whole);
    if (Extended::WholeDigits(Extended(whole)) != buf && ++failures <= 10) ADD_FAILURE() << buf;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace gh
