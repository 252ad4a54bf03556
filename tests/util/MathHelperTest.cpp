/*
 * Runs MathHelper's combination count and its parity test over tables of plain ints, with both
 * ends of the int range among the inputs. Exact results and overflow errors are checked in
 * separate tables.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "util/MathHelper.h"

namespace {

using host::MathHelper;

constexpr int Smallest = std::numeric_limits<int>::min();
constexpr int Largest = std::numeric_limits<int>::max();

TEST(MathHelperTest, CombinationNumberCountsExactlyOrRaisesTheOverflow) {
  struct Case {
    int N, M, Count;
  };
  // The largest quotient here is 12 choose 6: 479001600 / (720 * 720) = 924.
  const Case cases[] = {
      {5, 2, 10},
      {4, 3, 4},
      {0, 0, 1},
      {1, 1, 1},
      {12, 6, 924},
      {12, 0, 1},
      {12, 12, 1},
      {5, 5, 1},
      {-3, -3, 1},
      // Where m! is above n!, integer division gives 0.
      {3, 5, 0},
      {5, -1, 0},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::to_string(item.N) + " choose " + std::to_string(item.M));
    EXPECT_EQ(MathHelper::GetCombinationNumber(item.N, item.M), item.Count);
  }
  // 13! is 6227020800, above Largest, so 13 choose 0 throws although its answer would be 1.
  const Case overflowing[] = {
      {13, 0, 0},        // 13! itself
      {24, 12, 0},       // 12! * 12!
      {0, Smallest, 0},  // n - m
      {Smallest, 1, 0},  // n - m
      {Largest, Largest, 0},
  };
  for (const auto& item : overflowing) {
    SCOPED_TRACE(std::to_string(item.N) + " choose " + std::to_string(item.M));
    EXPECT_THROW(MathHelper::GetCombinationNumber(item.N, item.M), std::overflow_error);
  }
}

TEST(MathHelperTest, EvenGoesByTheLowestBitAlsoForNegatives) {
  struct Case {
    int Number;
    bool Even;
  };
  // The lowest bit of -3 is 1, while -3 % 2 is -1, so comparing the remainder with 1 would call it
  // even.
  const Case cases[] = {{0, true}, {1, false}, {2, true}, {-3, false}, {-4, true}, {Smallest, true}, {Largest, false}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Number);
    EXPECT_EQ(MathHelper::IsEven(item.Number), item.Even);
  }
}

}  // namespace
