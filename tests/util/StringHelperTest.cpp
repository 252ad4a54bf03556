/*
 * Checks the text helpers: short numbers with a unit, money amounts, digits taken out of text,
 * percentages, packed versions and the trimming of outer characters. Each test runs a table of
 * inputs against exact texts or numbers, and most follow it with the inputs that must throw. The
 * cases sit mainly at the edges where a unit, a rounding or a range changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "util/StringHelper.h"

namespace {

using host::StringHelper;

TEST(StringHelperTest, ShortForNumberPicksTheUnitByTheLengthOfTheText) {
  struct Case {
    std::int64_t Number;
    const char* Pattern;
    const char* Text;
  };
  // A new unit begins at 4, 7, 10, 13, 16 and 19 characters, with the minus sign counted. So -100
  // has four characters, gets K, and -100 / 1000 is cut to 0. The division drops its remainder
  // before formatting, which is why 1500 with f1 reads 1.0K.
  const Case cases[] = {
      {999, "f0", "999"},
      {-99, "f0", "-99"},
      {999, "not a pattern", "999"},  // three characters never reach the pattern
      {1000, "f0", "1K"},
      {1500, "f0", "1K"},
      {1500, "f1", "1.0K"},
      {1999, "F2", "1.00K"},  // the fraction goes before the pattern rounds
      {999999, "f0", "999K"},
      {1000000, "f0", "1M"},
      {-1000, "f0", "-1K"},
      {-100, "f0", "0K"},     // four characters with the sign
      {-100000, "f0", "0M"},  // seven characters with the sign
      {1234567890, "f0", "1B"},
      {1000000000000, "f0", "1T"},
      {999999999999999, "f0", "999T"},
      {1000000000000000, "f0", "1aa"},
      {1000000000000000000, "f0", "1bb"},
      {std::numeric_limits<std::int64_t>::max() - 1, "f0", "9bb"},
      {std::numeric_limits<std::int64_t>::max(), "f0", "Max"},
      {std::numeric_limits<std::int64_t>::min(), "f0", "-9bb"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::to_string(item.Number) + " " + item.Pattern);
    EXPECT_EQ(StringHelper::GetShortForNumber(item.Number, item.Pattern), item.Text);
  }
  // From four characters on the pattern is used, and one that does not start with f or F is
  // refused.
  EXPECT_THROW(StringHelper::GetShortForNumber(1000, "N2"), std::invalid_argument);
}

TEST(StringHelperTest, DollarFormatGroupsRoundsHalfAwayFromZeroAndDropsOnlyExactPointZeroZero) {
  struct Case {
    double Number;
    bool IgnorePoint;
    const char* Text;
  };
  // The .00 is dropped after rounding: 999.995 first becomes 1,000.00 and then 1,000, while 1234.5
  // keeps its .50 whatever the flag says.
  const Case cases[] = {
      {1234.5, false, "1,234.50"},
      {1234.5, true, "1,234.50"},
      {1234, false, "1,234.00"},
      {1234, true, "1,234"},
      {0.004, true, "0"},
      // Exactly half rounds away from zero, not to even; 2.675 is stored just below half.
      {0.125, false, "0.13"},
      {2.675, false, "2.67"},
      {999.995, true, "1,000"},
      {-1234567.125, false, "-1,234,567.13"},
      // Below zero keeps its sign, also where the digits round to zero.
      {-0.004, false, "-0.00"},
      {123, true, "123"},
      {1e21, true, "1,000,000,000,000,000,000,000"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(StringHelper::DollarFormat(item.Number, item.IgnorePoint), item.Text);
  }
}

TEST(StringHelperTest, PureNumberReadsOnlyTheAsciiDigits) {
  struct Case {
    const char* Text;
    int Number;
  };
  // Signs and points are skipped like letters, so -7 gives 7 and 1.5 gives 15. The largest int
  // still fits, and one more throws below.
  const Case cases[] = {
      {"Level12", 12}, {"a1b2c3", 123}, {"-7", 7},     {"1.5", 15},
      {"", 0},         {"none", 0},     {"x0042", 42}, {"2147483647", 2147483647},
      {"\u0663", 0},  // an Arabic-Indic three is no ASCII digit
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(StringHelper::GetPureNumber(item.Text), item.Number);
  }
  EXPECT_THROW(StringHelper::GetPureNumber("2147483648"), std::overflow_error);
  EXPECT_THROW(StringHelper::GetPureNumber("id 9,999,999,999"), std::overflow_error);
}

TEST(StringHelperTest, RatioIsAPercentageComputedInSinglePrecision) {
  struct Case {
    float Value;
    const char* Pattern;
    const char* Text;
  };
  // A pattern without a number of digits means two decimals, as in the last case.
  const Case cases[] = {
      {0.5f, "f0", "50%"},
      {0.12345f, "f5", "12.34500%"},
      {0.6f, "f0", "60%"},
      // The float product is exactly 0.5, which rounds away from zero.
      {0.005f, "f0", "1%"},
      {-0.25f, "f1", "-25.0%"},
      {1, "F", "100.00%"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(StringHelper::GetRatio(item.Value, item.Pattern), item.Text);
  }
  // Accepted is f or F with an optional plain number after it; a sign, a letter or 100 digits is
  // refused.
  for (const char* pattern : {"", "N2", "f-1", "fx", "f100", "0.00"}) {
    SCOPED_TRACE(pattern);
    EXPECT_THROW(StringHelper::GetRatio(0.5f, pattern), std::invalid_argument);
  }
}

TEST(StringHelperTest, FormatVersionUnpacksTwoDigitsPerPart) {
  struct Case {
    int Version;
    const char* Separator;
    const char* Text;
  };
  // 123456 splits into 123456 / 10000 = 12, then 34 and 56 from the remaining pairs of digits.
  // Parts are not padded, so 10203 gives 1.2.3.
  const Case cases[] = {
      {123456, ".", "12.34.56"}, {1, ".", "0.0.1"}, {100, "_", "0_1_0"},
      {10203, ".", "1.2.3"},     {0, ".", "0.0.0"}, {999999, " - ", "99 - 99 - 99"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(StringHelper::GetFormatVersion(item.Version, item.Separator), item.Text);
  }
  EXPECT_THROW(StringHelper::GetFormatVersion(-1, "."), std::out_of_range);
  // A seventh digit would give the first part three digits, so 999999 is the highest version.
  EXPECT_THROW(StringHelper::GetFormatVersion(1000000, "."), std::out_of_range);
}

TEST(StringHelperTest, RemoveColonsDropsTheFirstAndLastCharacter) {
  struct Case {
    const char* Text;
    const char* Result;
  };
  // A single character is kept, as first and last would be the same one. Two characters leave
  // nothing. The accented letter takes two bytes in UTF-8, so a cut by bytes would wrongly empty
  // it.
  const Case cases[] = {
      {"", ""},
      {"a", "a"},
      {"ab", ""},
      {"[x]", "x"},
      {"\"quoted\"", "quoted"},
      // Characters, not bytes.
      {"\u00e9", "\u00e9"},
      {"\u00abx\u00bb", "x"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(StringHelper::RemoveColons(item.Text), item.Result);
  }
}

}  // namespace
