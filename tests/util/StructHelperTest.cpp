/*
 * Checks small number, digit, swap and enumeration helpers, mostly through tables of edge cases.
 * SCOPED_TRACE puts the current input into a failure message, since the rows of a table share one
 * assertion. The enumeration test relies on the EnumMembers specialization for Suit, which must
 * come before the first use that would instantiate it.
 */
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "util/StructHelper.h"

namespace {

// The numbers are neither in declaration order nor all positive, so a list in declaration order or
// in signed order would fail the order check.
enum class Suit : int { Spades = 3, Hearts = -1, Clubs = 0, Diamonds = 2 };

}  // namespace

template <>
struct host::EnumMembers<Suit> {
  static constexpr std::array Values{Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
};

namespace {

using host::StructHelper;
using testing::ElementsAre;

TEST(StructHelperTest, RoundNumbersZeroesTheLastCharactersOfTheText) {
  struct Case {
    int Number, Place, Rounded;
  };
  // Characters are counted from the right, the sign included: 12345 at 2 becomes "12300", while
  // -45 at 3 loses all three characters and gives 0.
  const Case cases[] = {
      {12345, 2, 12300},
      {45, 5, 0},
      {-45, 1, -40},
      {-45, 2, 0},  // "-00"
      {-45, 3, 0},  // the sign goes too
      {45, 0, 45},
      {45, -1, 45},
      {0, 1, 0},
      {std::numeric_limits<int>::min(), 1, -2147483640},
      {std::numeric_limits<int>::max(), 9, 2000000000},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::to_string(item.Number) + " at " + std::to_string(item.Place));
    EXPECT_EQ(StructHelper::RoundNumbers(item.Number, item.Place), item.Rounded);
  }
}

TEST(StructHelperTest, FractionalPartLiesInZeroToOneAlsoBelowZero) {
  struct Case {
    double Number, Fraction;
  };
  // Exact comparison works because the fractions are exact in binary. For -1.25 the floor is -2,
  // which leaves 0.75.
  const Case cases[] = {
      {1.25, 0.25},
      {-1.25, 0.75},
      {3, 0},
      {-3, 0},
      {0.5, 0.5},
      // The plain difference would round up to 1.
      {-1e-20, std::nextafter(1.0, 0.0)},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Number);
    EXPECT_EQ(StructHelper::GetFractionalPart(item.Number), item.Fraction);
  }
}

TEST(StructHelperTest, CharNumberReadsDecimalDigitsOnly) {
  for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(StructHelper::GetCharNumber(digit), digit - '0');
  // In ASCII, '/' and ':' sit directly before '0' and after '9', so they catch a range check that
  // is off by one.
  for (const char other : {'a', ' ', '-', '/', ':'}) {
    SCOPED_TRACE(other);
    EXPECT_THROW(StructHelper::GetCharNumber(other), std::invalid_argument);
  }
}

TEST(StructHelperTest, SwapExchangesTheTwoValues) {
  std::string left = "left", right = "right";
  StructHelper::Swap(left, right);
  EXPECT_EQ(left, "right");
  EXPECT_EQ(right, "left");
}

TEST(StructHelperTest, EnumerationsByNumberAndInUnsignedOrder) {
  EXPECT_EQ(StructHelper::GetEnumByInt<Suit>(2), Suit::Diamonds);
  EXPECT_EQ(static_cast<int>(StructHelper::GetEnumByInt<Suit>(7)), 7) << "undeclared numbers pass";
  // Read as unsigned, -1 becomes the largest value, so Hearts comes last, after 0, 2 and 3.
  EXPECT_THAT(StructHelper::GetEnums<Suit>(), ElementsAre(Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts));
}

}  // namespace
