/*
 * Pins down how numbers turn into text and back, independent of the process locale. Tables of
 * value and expected text drive the fixed, grouped and general writers and the two parsers. The
 * parsers tell two failures apart: std::invalid_argument for text that is not a plain number,
 * std::out_of_range for a number too large for the type.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/engine/NumberText.h"
#include "support/ProcessLocale.h"

namespace {

using engine::NumberText;

constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST(NumberTextTest, FixedRoundsTheExactValueHalfAwayFromZero) {
  struct Case {
    double Value;
    int Decimals;
    const char* Fixed;
    const char* Grouped;
  };
  // Ties are judged on the exact binary value: 0.125 is stored exactly, so it is a tie and goes up
  // to 0.13, while 2.675 is stored just below and goes down. A negative value that rounds to zero
  // keeps its sign, as -0.4 does, but negative zero itself is written without one.
  const Case cases[] = {
      {2.5, 0, "3", "3"},
      {-2.5, 0, "-3", "-3"},
      {0.125, 2, "0.13", "0.13"},
      {2.675, 2, "2.67", "2.67"},  // stored as 2.67499999...
      {0.1, 20, "0.10000000000000000555", "0.10000000000000000555"},
      {9999.5, 0, "10000", "10,000"},
      {999999.999, 2, "1000000.00", "1,000,000.00"},
      {123, 0, "123", "123"},
      {1234, 3, "1234.000", "1,234.000"},
      {-0.4, 0, "-0", "-0"},
      {-0.0, 1, "0.0", "0.0"},
      {5e-324, 2, "0.00", "0.00"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NaN", "NaN"},
      {Infinity, 2, "Infinity", "Infinity"},
      {-Infinity, 2, "-Infinity", "-Infinity"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Fixed);
    EXPECT_EQ(NumberText::Fixed(item.Value, item.Decimals), item.Fixed);
    EXPECT_EQ(NumberText::Grouped(item.Value, item.Decimals), item.Grouped);
  }
  const std::string largest = NumberText::Fixed(std::numeric_limits<double>::max(), 0);
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
  // One 5 and 1099 zeros make the 1100 decimals asked for, more than a double ever needs.
  EXPECT_EQ(NumberText::Fixed(0.5, 1100), "0.5" + std::string(1099, '0'));
  EXPECT_THROW(NumberText::Fixed(1, -1), std::invalid_argument);
}

TEST(NumberTextTest, GeneralWritesAFloatWithSevenSignificantDigitsAtMost) {
  struct Case {
    float Value;
    const char* Text;
  };
  // Seven digits decide the form: 1234567 fits and stays plain, 12345678 is rounded to 1.234568
  // with an exponent. On the small side 0.0001 is still plain and 0.00001 is not. The float
  // nearest to 0.99999999 is 1 itself.
  const Case cases[] = {
      {0.02f / 40.0f, "0.0005"},  // the polling wait of a 0.02 s physics step, just below 0.0005
      {0.1f, "0.1"},
      {0.3f * 100, "30"},
      {1.0f / 3, "0.3333333"},
      {2.5f, "2.5"},
      {-1234.5f, "-1234.5"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-0.000015f, "-1.5E-05"},
      {0.9999999f, "0.9999999"},
      {0.99999999f, "1"},
      {0, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(NumberText::General(item.Value), item.Text);
  }
}

TEST(NumberTextTest, ParseReadsPlainDecimalNumbersOnly) {
  struct Case {
    const char* Text;
    double Value;
  };
  const Case cases[] = {
      {"0.25", 0.25}, {"-1.5", -1.5}, {"+2", 2}, {" \t3.75\n", 3.75}, {".5", 0.5}, {"1e3", 1000}, {"7.", 7},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(NumberText::Parse(item.Text), item.Value);
  }
  // The last entry is both too large and malformed; the malformed text wins over the range.
  for (const char* text :
       {"", " ", "abc", "1,5", "1 000", "0x1p3", "inf", "-nan", "1.5.2", "--1", "+-1", "1e", "1e400x"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(NumberText::Parse(text), std::invalid_argument);
  }
  EXPECT_THROW(NumberText::Parse("1e400"), std::out_of_range);
}

TEST(NumberTextTest, ParseIntegerReadsPlainDecimalIntegersOnly) {
  struct Case {
    const char* Text;
    long long Value;
  };
  // The lowest value is written as a subtraction because 9223372036854775808 does not fit a long
  // long before the minus is applied.
  const Case cases[] = {
      {"0", 0},
      {"-12", -12},
      {"+7", 7},
      {" \t42\n", 42},
      {"007", 7},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", -9223372036854775807LL - 1},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(NumberText::ParseInteger(item.Text), item.Value);
  }
  for (const char* text :
       {"", "-", "1.5", ".5", "1e3", "0x10", "1 000", "- 1", "--1", "12abc", "99999999999999999999x"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(NumberText::ParseInteger(text), std::invalid_argument);
  }
  for (const char* text : {"9223372036854775808", "-9223372036854775809", "99999999999999999999"})
    EXPECT_THROW(NumberText::ParseInteger(text), std::out_of_range) << text;
}

TEST(NumberTextTest, TheProcessLocaleDoesNotReachTheText) {
  const ProcessLocale german("de_DE.UTF-8");
  if (!german.Set()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  // Without a comma as the decimal point in force, the checks below would pass and prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(NumberText::Fixed(1234.5, 2), "1234.50");
  EXPECT_EQ(NumberText::Grouped(1234567.5, 1), "1,234,567.5");
  EXPECT_EQ(NumberText::Parse("2.5"), 2.5);
  EXPECT_THROW(NumberText::Parse("2,5"), std::invalid_argument);
}

}  // namespace
