// Reading and writing value texts: decimal comma, 15 significant digits,
// ties to even, 80-bit extended precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sheet/value_text.hpp"

namespace gh {
namespace {

struct ParseCase {
  const char* text;
  Real value;
};

TEST(ParseNumber, AcceptsTheNumberSyntax) {
  const ParseCase cases[] = {
      {"12", 12},      {" 12 ", 12},       {"+1,5", 1.5L},     {"-0,5", -0.5L},
      {",5", 0.5L},    {"5,", 5},          {",", 0},           {"1E3", 1000},
      {"1,5e-2", 0.015L}, {"1E", 1},       {"1e+2", 100},      {"  -3", -3},
      {"007", 7},      {"0,53", 0.53L},    {"14,5", 14.5L},    {"1E0000000005", 1e5L},
      {"1E500", 1e500L}, {"1E-500", 1e-500L}, {"123456789012345678901234", 123456789012345678901234.0L},
      {"1234567890123456789", 1234567890123456789.0L},     // 19 digits: exact
      {"12345678901234567890", 12345678901234567890.0L},   // 20 digits
      {"9999999999999999999", 9999999999999999999.0L},
      {"18446744073709551616", 18446744073709551616.0L},   // 2^64
      {",1234567890123456789", 0.1234567890123456789L},
      {"0000000000000000000000012", 12},
      {"1,00000000000000000000000", 1},
      {"0,1", 0.1L},   {"-0", 0},          {"1E999", 1e999L}, {",E", 0}, {"1 ", 1},
  };
  for (const auto& c : cases) {
    Real v = 0;
    ASSERT_TRUE(TryParseNumber(c.text, v)) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
}

TEST(ParseNumber, RejectsEverythingElseAsConversionFailure) {
  const char* cases[] = {"", " ", "-", "+", "1.5", "1.000", "1 2", "abc", "E5", "e",
                         "1,5,", "1E5000", "1E-5000", "1E4999", "--1", "1e5x", "\t1"};
  for (const char* text : cases) {
    Real v = 0;
    EXPECT_FALSE(TryParseNumber(text, v)) << '"' << text << '"';
    try {
      ParseNumber(text);
      ADD_FAILURE() << "accepted \"" << text << '"';
    } catch (const RuleFailure& f) {
      EXPECT_EQ(f.kind(), FailureKind::Conversion);
      EXPECT_NE(f.message().find("'" + std::string(text) + "'"), std::string::npos) << f.message();
    }
  }
}

TEST(ParseNumber, ExponentDigitsStopAtFiveHundred) {
  // "1E5000": the exponent reads 500 after three digits; the fourth digit is
  // left over, so the text is not a number. "1E0500" reads 1E500.
  Real v = 0;
  EXPECT_FALSE(TryParseNumber("1E5000", v));
  EXPECT_TRUE(TryParseNumber("1E0500", v));
  EXPECT_EQ(v, 1e500L);
  EXPECT_TRUE(TryParseNumber("1E499", v));
  EXPECT_EQ(v, 1e499L);
}

// More than 19 significant digits: the digits accumulate in extended
// precision, each multiplication by ten and each addition of a digit
// rounded, and the sum is scaled by its power of ten, rounded once. About
// half of such texts read one unit of the last place away from the decimal
// value rounded once. The expected values were worked out with exact
// rational arithmetic, rounding to 64 significant bits, ties to even.
TEST(ParseNumber, LongDigitStringsAccumulateInExtendedPrecision) {
  const ParseCase cases[] = {
      // 2,5 + 2^-62: rounded once it would be 2,5 itself.
      {"2,4999999999999999999913", 0xA000000000000001p-62L},
      {"-2,4999999999999999999913", -0xA000000000000001p-62L},
      {"24999999999999999999913", 0xA968163F0A57B401p+11L},
      {"123456789012345678901234", 0xD124D8F8850364B5p+13L},
      // Trailing zeros of the integer and leading zeros of the fraction are
      // no significant digits: they scale.
      {"2499999999999999999991300000", 0x813F3978F8940985p+28L},
      {",000024999999999999999999913", 0xD1B71758E219652Dp-79L},
      {"2,49999999999999999999130000", 0xA000000000000001p-62L},
      // Beyond 10^27 the power of ten is not exact; the sum times it is
      // rounded once.
      {"24999999999999999999913E-30", 0x6B5FCA6AF2BD215Fp-88L},
      {"24999999999999999999913E30", 0x42D1B1B375B8F821p+112L},
      // Two roundings per digit, not one: with one the sum would be
      // 0xF1CFDD8FBA84CB69p+12.
      {"71370297723695371022148", 0x78E7EEC7DD4265B3p+13L},
  };
  for (const auto& c : cases) {
    Real v = 0;
    ASSERT_TRUE(TryParseNumber(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
  }
  // 4942 digits overflow the accumulation although the value, about 10^41,
  // is in range: it is read correctly rounded.
  const std::string huge = "1" + std::string(4940, '0') + "1E-4900";
  EXPECT_EQ(ParseNumber(huge), 1e41L);
  Real v = 0;
  EXPECT_FALSE(TryParseNumber("1" + std::string(4940, '0') + "1", v));  // beyond the range
}

struct FormatCase {
  Real value;
  const char* text;
};

TEST(FormatNumber, GeneralFormatWithFifteenDigits) {
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {2 * 1.6L, "3,2"},
      {7 * 1.6L, "11,2"},
      {0.53L * 1.6L, "0,848"},
      {1e15L, "1E15"},
      {1e14L, "100000000000000"},
      {1.5e-6L, "1,5E-6"},
      {160, "160"},
      {136.5L, "136,5"},
      {-2100, "-2100"},
      {0.05L, "0,05"},
      {0.0001L, "0,0001"},
      {0.00001L, "1E-5"},
      {123456789012345.0L, "123456789012345"},
      {1.0L / 3, "0,333333333333333"},
      {2.0L / 3, "0,666666666666667"},
      {17.4, "17,4"},  // a double table value
      {29.0, "29"},
      {0.999999999999999949L, "1"},
      {1234567890123455.0L, "1,23456789012346E15"},
      {1234567890123445.0L, "1,23456789012345E15"},
      {-1.5e300L, "-1,5E300"},
      {1e-300L, "1E-300"},
      {99999.99999999999L, "100000"},
      {0.001L, "0,001"},
      {static_cast<Real>(5e-324), "4,94065645841247E-324"}, {5e-324L, "5E-324"},
      {std::numeric_limits<Real>::max(), "1,18973149535723E4932"},
      {2e19L, "2E19"},
      {1e15L + 0.5L, "1E15"},
      {123.456L, "123,456"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FormatNumber, RoundTripsThroughParseNumber) {
  const Real values[] = {0.53L * 1.6L * 1806 * 0.95L, 1.0L / 7, 6862.5L, 1e-7L / 3, 3e20L / 7, 47.7L};
  for (Real x : values) {
    std::string once = FormatNumber(x);
    EXPECT_EQ(FormatNumber(ParseNumber(once)), once);
  }
}

// FormatNumberTo writes the same text and says when the text is the whole
// number itself. The test reads the number's bits, so it holds whatever
// precision the arithmetic runs at: one unit of the last place off a whole
// number is no whole number, although its 15-digit text looks like one.
TEST(FormatNumber, WholeNumbersAreToldApartExactly) {
  struct Case {
    Real value;
    const char* text;
    bool whole;
  };
  const Case cases[] = {
      {1, "1", true},
      {-7, "-7", true},
      {4118, "4118", true},
      {999999999999999.0L, "999999999999999", true},
      {1e15L, "1E15", false},
      {0, "0", false},
      {-0.0L, "0", false},
      {0.5L, "0,5", false},
      {std::nextafter(12345.0L, 13000.0L), "12345", false},
      {std::nextafter(12345.0L, 0.0L), "12345", false},
      {0x1p49L + 0.5L, "562949953421313", false},  // 2^49 + 1/2: the half rounds up
      {0x1p49L + 1, "562949953421313", true},
      {0x1p-20L, "9,5367431640625E-7", false},
  };
  for (const auto& c : cases) {
    char buf[kNumberTextSize];
    const NumberText t = FormatNumberTo(buf, c.value);
    EXPECT_EQ(std::string_view(buf, t.size), c.text) << static_cast<double>(c.value);
    EXPECT_EQ(t.whole, c.whole) << c.text;
    EXPECT_EQ(FormatNumber(c.value), c.text);
    if (t.whole) {
      EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
    }
  }
  std::string out = "x=";
  AppendNumber(out, 2.5L);
  EXPECT_EQ(out, "x=2,5");
}

// The message of a failed reading quotes the text on one line and at most
// 60 characters long, and hints at the decimal comma when a point stands
// where the comma belongs; the whole text goes to the details whenever the
// quote is not the text itself.
TEST(FailureMessage, QuotesShortAndHintsAtTheComma) {
  struct Case {
    FailureKind kind;
    std::string text;
    std::string message;
    bool details;  // the failure carries the whole text
  };
  const std::string sixty(60, '7');
  const std::string sixtyS = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "ş";
    return s;
  }();
  const char* notNumber = "' geçerli bir kayan noktalı sayı değil";
  const Case cases[] = {
      {FailureKind::Conversion, "abc", "'abc" + std::string(notNumber), false},
      {FailureKind::Conversion, "", "'" + std::string(notNumber), false},
      {FailureKind::Conversion, "1.5", "'1.5" + std::string(notNumber) + " (ondalık ayırıcı virgüldür: 1,5)", false},
      {FailureKind::Conversion, " -1.5E3 ", "' -1.5E3 " + std::string(notNumber) + " (ondalık ayırıcı virgüldür: -1,5E3)",
       false},
      // Points in thousands, as Turks group them: the number meant, not a
      // thousandth of it.
      {FailureKind::Conversion, "1.000", "'1.000" + std::string(notNumber) + " (binlik ayırıcı yazılmaz: 1000)", false},
      {FailureKind::Conversion, "-45.000,50", "'-45.000,50" + std::string(notNumber) + " (binlik ayırıcı yazılmaz: -45000,50)",
       false},
      {FailureKind::Conversion, "1.234.567", "'1.234.567" + std::string(notNumber) + " (binlik ayırıcı yazılmaz: 1234567)",
       false},
      {FailureKind::Conversion, "0.500", "'0.500" + std::string(notNumber) + " (ondalık ayırıcı virgüldür: 0,500)", false},
      {FailureKind::Conversion, "1234.567", "'1234.567" + std::string(notNumber) + " (ondalık ayırıcı virgüldür: 1234,567)",
       false},
      {FailureKind::Conversion, ".5", "'.5" + std::string(notNumber) + " (ondalık ayırıcı virgüldür: ,5)", false},
      // No number with a comma either: no hint.
      {FailureKind::Conversion, "1.2.3", "'1.2.3" + std::string(notNumber), false},
      {FailureKind::Conversion, "1.000.00", "'1.000.00" + std::string(notNumber), false},
      {FailureKind::Conversion, "1.000,5.", "'1.000,5." + std::string(notNumber), false},
      {FailureKind::Conversion, "1,5.", "'1,5." + std::string(notNumber), false},
      {FailureKind::Conversion, "1.5x", "'1.5x" + std::string(notNumber), false},
      {FailureKind::Conversion, ".", "'." + std::string(notNumber), false},
      {FailureKind::Integer, "1.5", "'1.5' geçerli bir tamsayı değil", false},
      // Long texts: 60 characters and "…"; characters, not bytes.
      {FailureKind::Conversion, sixty, "'" + sixty + notNumber, false},
      {FailureKind::Conversion, sixty + "8", "'" + sixty + "…" + notNumber, true},
      {FailureKind::Conversion, sixtyS + "ş", "'" + sixtyS + "…" + notNumber, true},
      {FailureKind::Integer, sixty + "8", "'" + sixty + "…' geçerli bir tamsayı değil", true},
      {FailureKind::Conversion, "1." + std::string(70, '5'),
       "'1." + std::string(58, '5') + "…" + notNumber + " (ondalık ayırıcı virgüldür)", true},
      // Line breaks show as blanks; a tab stays.
      {FailureKind::Conversion, "12\n34\r\n", "'12 34  " + std::string(notNumber), true},
      {FailureKind::Conversion, "a\u2028b\u0085c", "'a b c" + std::string(notNumber), true},
      {FailureKind::Conversion, "\t1", "'\t1" + std::string(notNumber), false},
      // A byte outside UTF-8 shows as U+FFFD.
      {FailureKind::Conversion, "4\xff", "'4\uFFFD" + std::string(notNumber), true},
      // Arithmetic failures quote nothing.
      {FailureKind::ZeroDivide, "1.5", "Kayan noktalı sayıda sıfıra bölme", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureMessage(c.kind, c.text), c.message) << c.text;
    try {
      Fail(c.kind, c.text);
    } catch (const RuleFailure& f) {
      EXPECT_EQ(f.kind(), c.kind);
      EXPECT_EQ(f.message(), c.message);
      EXPECT_EQ(f.details(), c.details ? c.text : "") << c.text;
    }
  }
}

struct RoundCase {
  Real value;
  Real rounded;
};

TEST(RoundHalfEven, TiesGoToEven) {
  const RoundCase cases[] = {{5147.78L, 5148}, {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {0.5L, 0},
                             {-0.4L, 0},       {6862.5L, 6862}, {4117.5L, 4118}, {-1417.5L, -1418},
                             {1.5L, 2}};
  for (const auto& c : cases) {
    Real r = RoundHalfEven(c.value);
    EXPECT_EQ(r, c.rounded) << static_cast<double>(c.value);
    EXPECT_FALSE(SignBit(r) && r == 0) << "negative zero for " << static_cast<double>(c.value);
  }
  EXPECT_EQ(FormatNumber(RoundHalfEven(-0.4L)), "0");
}

TEST(RoundHalfEven, FailsFromTwoToTheSixtyThree) {
  const Real limit = 9223372036854775808.0L;
  EXPECT_EQ(RoundHalfEven(limit - 1), limit - 1);
  for (Real x : {limit, -limit, limit * 4, Real(1e4000L)}) {
    try {
      RoundHalfEven(x);
      ADD_FAILURE() << "rounded " << static_cast<double>(x);
    } catch (const RuleFailure& f) {
      EXPECT_EQ(f.kind(), FailureKind::Invalid);
    }
  }
}

TEST(WholeNumberReading, AcceptsOnlyPlainIntegers) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  const Case cases[] = {{"5", true, 5},           {"  12", true, 12},       {"-1", true, -1},
                        {"+7", true, 7},          {"2147483647", true, 2147483647},
                        {"-2147483648", true, INT32_MIN},
                        {"2147483648", false, 0}, {"", false, 0},           {"5 ", false, 0},
                        {"1,0", false, 0},        {"-", false, 0},          {"abc", false, 0},
                        {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(TryReadWholeNumber(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    } else {
      try {
        ReadWholeNumber(c.text);
        ADD_FAILURE() << "accepted \"" << c.text << '"';
      } catch (const RuleFailure& f) {
        EXPECT_EQ(f.kind(), FailureKind::Integer);
      }
    }
  }
}

// The message texts word for word: a text that fits on one line of the box
// is quoted exactly as given, empty, with quotes, blanks, a NUL or bytes
// outside ASCII. A line break shows as a blank and a long text is cut (see
// QuotesShortAndHintsAtTheComma above); "1.5" gets the comma hint.
TEST(FailureMessage, QuotesTheTextUnchanged) {
  EXPECT_EQ(FailureMessage(FailureKind::Conversion, "1.5"),
            "'1.5' geçerli bir kayan noktalı sayı değil (ondalık ayırıcı virgüldür: 1,5)");
  EXPECT_EQ(FailureMessage(FailureKind::Conversion, ""), "'' geçerli bir kayan noktalı sayı değil");
  EXPECT_EQ(FailureMessage(FailureKind::Integer, " 4,5 "), "' 4,5 ' geçerli bir tamsayı değil");
  EXPECT_EQ(FailureMessage(FailureKind::Integer, "'x'\n"), "''x' ' geçerli bir tamsayı değil");
  const std::string nul("a\0b", 3);
  EXPECT_EQ(FailureMessage(FailureKind::Conversion, nul),
            "'" + nul + "' geçerli bir kayan noktalı sayı değil");
  const std::string longText(100000, '9');
  EXPECT_EQ(FailureMessage(FailureKind::Integer, longText),
            "'" + longText.substr(0, 60) + "…' geçerli bir tamsayı değil");
  EXPECT_EQ(FailureMessage(FailureKind::ZeroDivide, "ignored"), "Kayan noktalı sayıda sıfıra bölme");
  EXPECT_EQ(FailureMessage(FailureKind::Invalid, ""), "Geçersiz kayan noktalı sayı işlemi");
  EXPECT_EQ(FailureMessage(FailureKind::Overflow, ""), "Kayan noktalı sayı taşması");
  try {
    Fail(FailureKind::Conversion, "ŞUBAT");
    ADD_FAILURE() << "Fail returned";
  } catch (const RuleFailure& f) {
    EXPECT_EQ(f.message(), "'ŞUBAT' geçerli bir kayan noktalı sayı değil");
  }
}

TEST(CheckedArithmetic, ReportsTheFailureKinds) {
  auto kindOf = [](auto f) {
    try {
      f();
    } catch (const RuleFailure& e) {
      return e.kind();
    }
    return FailureKind::Conversion;  // no failure: marks the case wrong
  };
  const Real big = std::numeric_limits<Real>::max();
  EXPECT_EQ(kindOf([] { Div(1, 0); }), FailureKind::ZeroDivide);
  EXPECT_EQ(kindOf([] { Div(-5, 0); }), FailureKind::ZeroDivide);
  EXPECT_EQ(kindOf([] { Div(0, 0); }), FailureKind::Invalid);
  EXPECT_EQ(kindOf([&] { Mul(big, 2); }), FailureKind::Overflow);
  EXPECT_EQ(kindOf([&] { Add(big, big); }), FailureKind::Overflow);
  EXPECT_EQ(kindOf([&] { Sub(-big, big); }), FailureKind::Overflow);
  EXPECT_EQ(Mul(1e-4000L, 1e-4000L), 0);  // underflow is silent
}

}  // namespace
}  // namespace gh
