/*
 * Checks weighted tables, random picks, shuffling and walking a list by index. Most random results
 * are not tested statistically but replayed: the test seeds the engine's shared source, records
 * the draws, seeds it again and lets the helper draw the same sequence. This makes the number of
 * draws and their bounds part of what is tested, since one extra draw shifts all that follow.
 * Whatever a test draws itself therefore has to be followed by a new seed before the helper runs.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/RandomSource.h"
#include "support/TestContent.h"
#include "util/ListExpand.h"
#include "util/RandomHelper.h"

namespace {

using host::ListExpand;
using host::RandomHelper;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Weight = RandomHelper::Weight<std::string>;

constexpr std::uint32_t Seed = 20240506;
constexpr int Largest = std::numeric_limits<int>::max();
constexpr int Smallest = std::numeric_limits<int>::min();

class RandomHelperTest : public EngineTest {
 protected:
  // The helpers take no source as an argument, so the engine must be running and its source seeded
  // before a test body starts.
  void SetUp() override { StartEngine().Random.Seed(Seed); }

  engine::RandomSource& Random() { return Engine().Random; }
  // The integer draws that the shared source makes from Seed, to replay what a helper drew.
  std::vector<int> DrawsFromSeed(int count, int min, int max) {
    // The first seeding makes the draws start at a known point. The one after the loop rewinds the
    // source, so that a helper called next meets the same numbers.
    Random().Seed(Seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(Random().Range(min, max));
    Random().Seed(Seed);
    return draws;
  }
  // Seeds the source so that its next draw from min to max (excluded) is the one wanted.
  void SeedForDraw(int min, int max, int wanted) {
    // Tries seeds until one gives the wanted draw first. The wanted number must lie from min to
    // max - 1, or the search finds no end.
    for (std::uint32_t seed = 1;; ++seed) {
      Random().Seed(seed);
      if (Random().Range(min, max) == wanted) {
        // The comparison above has used up the draw, so the same seed is set again to put it back
        // in front.
        Random().Seed(seed);
        return;
      }
    }
  }
};

TEST_F(RandomHelperTest, WeightGivesEachEntryTheNumbersAboveTheWeightsBeforeIt) {
  struct Case {
    const char* Name;
    std::vector<int> Weights;
    std::vector<int> Numbers;  // 1 to the total, in order
    std::vector<std::string> Items;
  };
  // An entry owns the numbers above the sum before it, up to its own sum, and an earlier entry
  // wins. Weights 3, -1, 2 give the sums 3, 2, 4: a owns 1 to 3, b nothing, and c is left with 4.
  const Case cases[] = {
      {"one and three", {1, 3}, {1, 2, 3, 4}, {"a", "b", "b", "b"}},
      {"a zero weight owns nothing", {2, 0, 2}, {1, 2, 3, 4}, {"a", "a", "c", "c"}},
      {"a negative weight lowers those after it", {3, -1, 2}, {1, 2, 3, 4}, {"a", "a", "a", "c"}},
  };
  const std::vector<std::string> items{"a", "b", "c"};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    // The table refuses lists of different lengths, so the names are cut to the number of weights
    // in the case.
    const std::vector<std::string> entries(items.begin(), items.begin() + static_cast<long>(item.Weights.size()));
    const Weight table(item.Weights, entries);
    std::vector<std::string> picked;
    for (const int number : item.Numbers) picked.push_back(table.GetItemByNumber(number));
    EXPECT_EQ(picked, item.Items);
    // Numbers start at 1, so 0 and the total plus one are the nearest misses on either side.
    EXPECT_THROW(table.GetItemByNumber(0), std::out_of_range);
    EXPECT_THROW(table.GetItemByNumber(item.Numbers.back() + 1), std::out_of_range);
  }
}

TEST_F(RandomHelperTest, WeightRefusesTablesItCannotBuild) {
  const std::vector<std::string> two{"a", "b"}, none;
  const std::vector<int> oneWeight{1}, noWeights, overflowing{Largest, 1};
  // The matcher calls what it is given, so the construction is wrapped in a lambda instead of
  // being run here.
  const auto differentLengths = [&] { Weight{oneWeight, two}; };
  EXPECT_THAT(differentLengths, testing::ThrowsMessage<std::invalid_argument>("The count inequality."));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_THROW((Weight{noWeights, none}), std::invalid_argument);
  EXPECT_THROW((Weight{overflowing, two}), std::overflow_error);
}

TEST_F(RandomHelperTest, WeightReportsEachEntrysShareAndWeight) {
  const std::vector<std::string> items{"a", "b"}, three{"x", "y", "z"};
  const std::vector<int> weights{1, 3}, withZero{1, 0, 1};
  // The share is the weight over the total: 1 of 4 is 25% and 3 of 4 is 75%.
  EXPECT_EQ(Weight(weights, items).ShowPercentage(),
            "aprobability:25.00000%weight:1\r\nbprobability:75.00000%weight:3\r\n");
  EXPECT_EQ(Weight(withZero, three).ShowPercentage(),
            "xprobability:50.00000%weight:1\r\nyprobability:0.00000%weight:0\r\nzprobability:50.00000%weight:1\r\n");
  // A null item adds no text, so its line begins directly with the word probability.
  const std::vector<const char*> absent{nullptr};
  const std::vector<int> one{1};
  EXPECT_EQ(RandomHelper::Weight<const char*>(one, absent).ShowPercentage(), "probability:100.00000%weight:1\r\n");
}

TEST_F(RandomHelperTest, WeightDrawsFromOneToTheTotal) {
  const std::vector<std::string> items{"a", "b", "c"};
  const std::vector<int> weights{2, 0, 3};
  const Weight table(weights, items);
  std::vector<std::string> expected;
  // The upper bound is excluded: the weights 2, 0, 3 add up to 5, so the range is 1 to 6.
  for (const int draw : DrawsFromSeed(200, 1, 6)) expected.push_back(table.GetItemByNumber(draw));
  std::vector<std::string> picked;
  for (int i = 0; i < 200; ++i) picked.push_back(table.GetRandomItem());
  EXPECT_EQ(picked, expected);
  EXPECT_EQ(std::count(picked.begin(), picked.end(), "b"), 0);

  const std::vector<int> zeros{0, 0, 0};
  // With a total of 0 no entry owns a number, so a pick has nothing to return and throws.
  EXPECT_THROW((Weight{zeros, items}.GetRandomItem()), std::out_of_range);
  // An excluded bound of total + 1 would not fit in an int here.
  const std::vector<int> full{Largest};
  const std::vector<std::string> single{"only"};
  EXPECT_EQ(Weight(full, single).GetRandomItem(), "only") << "a total of the largest value does not overflow";
}

TEST_F(RandomHelperTest, WeightReadsTheCallersListsButKeepsItsRanges) {
  std::vector<std::string> items{"a", "b"};
  std::vector<int> weights{1, 3};
  // The table refers to the caller's lists, so they have to outlive it. Its number ranges are
  // fixed at this point, with a total of 4.
  const Weight table(weights, items);
  items[0] = "changed";
  weights[1] = 100;
  EXPECT_EQ(table.GetItemByNumber(1), "changed");
  // The weights now add up to 101, but 5 is still above the total taken at construction.
  EXPECT_THROW(table.GetItemByNumber(5), std::out_of_range);
  // One line mixes both sources: the share comes from the kept range, 3 of 4, and the weight from
  // the changed list.
  EXPECT_THAT(table.ShowPercentage(), HasSubstr("bprobability:75.00000%weight:100\r\n"));
}

TEST_F(RandomHelperTest, WeightByDoubleStringTruncatesTheProduct) {
  struct Case {
    const char* Text;
    int Multiplier, Weight;
  };
  // Truncation goes towards zero: -1.5 * 3 is -4.5 and gives -4, not -5.
  const Case cases[] = {
      {"0.25", 1000, 250}, {"1.9999", 1, 1}, {"-1.5", 3, -4}, {" 2 ", 5, 10}, {"+1e3", 2, 2000}, {".5", 3, 1},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(Weight::GetWeightByDoubleString(item.Text, item.Multiplier), item.Weight);
  }
  for (const char* text : {"abc", "", "1,5", "0x10", "nan", "inf", "1.5x"}) {
    SCOPED_TRACE(text);
    // The helper prints its message before it throws. Each capture has to be ended by reading it
    // before the next pass starts another.
    testing::internal::CaptureStdout();
    EXPECT_THROW(Weight::GetWeightByDoubleString(text, 1), std::invalid_argument);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("is not a number"));
  }
  // 3e9 is a valid double whose product does not fit in an int, while 1e400 does not even fit in a
  // double, hence two kinds of error.
  EXPECT_THROW(Weight::GetWeightByDoubleString("3e9", 1), std::overflow_error);
  EXPECT_THROW(Weight::GetWeightByDoubleString("1e400", 1), std::out_of_range);
}

TEST_F(RandomHelperTest, RandomItemCountsInTheCollectionsOwnOrder) {
  const std::set<int> numbers{9, 1, 5};  // enumerates 1, 5, 9
  const std::vector<int> ordered(numbers.begin(), numbers.end());
  std::vector<int> expected;
  for (const int draw : DrawsFromSeed(30, 0, 3)) expected.push_back(ordered[static_cast<std::size_t>(draw)]);
  std::vector<int> picked;
  for (int i = 0; i < 30; ++i) picked.push_back(RandomHelper::RandomItem(numbers));
  EXPECT_EQ(picked, expected);

  const std::list<std::vector<int>> groups{{1}, {2, 2}, {3, 3, 3}};
  const int draw = DrawsFromSeed(1, 0, 3)[0];
  // The group at index i holds i + 1 elements, so the size alone tells which one was picked.
  EXPECT_EQ(RandomHelper::CollectionsRandomItem(groups).size(), static_cast<std::size_t>(draw + 1));

  EXPECT_THROW(RandomHelper::RandomItem(std::vector<int>{}), std::out_of_range);
  EXPECT_THROW(RandomHelper::CollectionsRandomItem(std::vector<std::vector<int>>{}), std::out_of_range);
}

TEST_F(RandomHelperTest, ShuffleSwapsFromTheBackWithOneDrawPerElement) {
  for (const int size : {0, 1, 2, 10}) {
    SCOPED_TRACE(size);
    std::vector<int> expected(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) expected[static_cast<std::size_t>(i)] = i;
    std::vector<int> shuffled = expected;
    Random().Seed(Seed);
    // Index 0 also draws, although Range(0, 1) can give nothing but 0. Leaving that draw out would
    // keep the order but shift the source for later users.
    for (int i = size - 1; i >= 0; --i) {
      const int j = Random().Range(0, i + 1);
      std::swap(expected[static_cast<std::size_t>(j)], expected[static_cast<std::size_t>(i)]);
    }
    // The next draw shows how far the source has advanced, to be compared after the real shuffle.
    const int drawAfterwards = Random().Range(0, 1000);

    Random().Seed(Seed);
    RandomHelper::Shuffle(shuffled);
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(Random().Range(0, 1000), drawAfterwards) << "exactly one draw per element";
  }
}

TEST_F(RandomHelperTest, TinyAfterShuffleCopiesTheFirstElementsWithoutDrawing) {
  const std::vector<int> pocker{4, 8, 15};
  struct Case {
    int Count;
    std::vector<int> Taken;
  };
  const Case cases[] = {{0, {}}, {2, {4, 8}}, {3, {4, 8, 15}}};
  // This draw is rewound at once. If taking elements drew from the source, the same range would
  // continue from a later point of the sequence.
  const int firstDraw = DrawsFromSeed(1, 0, 1000)[0];
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Count);
    EXPECT_EQ(RandomHelper::GetTinyAfterShuffle(pocker, item.Count), item.Taken);
  }
  EXPECT_EQ(Random().Range(0, 1000), firstDraw);
  EXPECT_THROW(RandomHelper::GetTinyAfterShuffle(pocker, 4), std::out_of_range);
  EXPECT_THROW(RandomHelper::GetTinyAfterShuffle(pocker, -1), std::out_of_range);
}

TEST_F(RandomHelperTest, BirthPrecision1000ResolvesWholePerMilleSteps) {
  struct Case {
    float Probability;
    int Draw;  // 1 to 1000
    bool Born;
  };
  // The probability counts in whole thousandths: 0.9999 gives 999, so draw 1000 fails, and 0.0005
  // gives 0, so even draw 1 fails. Huge values count as certain, negative ones and NaN as
  // impossible.
  const Case cases[] = {
      {0.0005f, 1, false},    {0.001f, 1, true},  {0.001f, 2, false},  {0.5f, 500, true}, {0.5f, 501, false},
      {0.9999f, 1000, false}, {1.0f, 1000, true}, {1e30f, 1000, true}, {-0.5f, 1, false}, {std::nanf(""), 1, false},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::to_string(item.Probability) + " at draw " + std::to_string(item.Draw));
    SeedForDraw(1, 1001, item.Draw);
    EXPECT_EQ(RandomHelper::CanBirthPrecision1000(item.Probability), item.Born);
  }
}

TEST_F(RandomHelperTest, PlusAndMinusStaysWithinTheSymmetricRange) {
  for (const float range : {0.0f, 1.0f, 250.5f, -3.0f}) {
    SCOPED_TRACE(range);
    Random().Seed(Seed);
    std::vector<float> expected;
    for (int i = 0; i < 100; ++i) expected.push_back(Random().Range(-range, range));
    Random().Seed(Seed);
    for (const float value : expected) {
      // Exact equality is right for these floats, as both sides come from the same call on the
      // same source state.
      EXPECT_EQ(RandomHelper::GetRandomPlusAndMinus(range), value);
      EXPECT_LE(std::fabs(value), std::fabs(range));
    }
  }
}

TEST_F(RandomHelperTest, WeightsFromCumulativeThresholdsAreTheirSteps) {
  struct Case {
    std::vector<int> Thresholds, Weights;
  };
  // Each weight is the threshold minus the one before it, the first counting from 0: 10, 30 - 10,
  // 60 - 30. The last case, -1 - Largest, lands exactly on Smallest and still fits.
  const Case cases[] = {
      {{10, 30, 60}, {10, 20, 30}}, {{}, {}}, {{5}, {5}}, {{10, 5}, {10, -5}}, {{Largest, -1}, {Largest, Smallest}},
  };
  for (const auto& item : cases) EXPECT_EQ(RandomHelper::GetWeightItemByNormalRange(item.Thresholds), item.Weights);
  // 0 - Smallest is one above Largest, and Largest - (-2) is two above it.
  for (const std::vector<int>& overflowing : {std::vector<int>{Smallest, 0}, std::vector<int>{-2, Largest}}) {
    EXPECT_THROW(RandomHelper::GetWeightItemByNormalRange(overflowing), std::overflow_error);
  }
}

TEST_F(RandomHelperTest, RuleItemWalksTheListRoundWithTheCallersIndex) {
  const std::vector<std::string> list{"a", "b", "c"};
  int index = 0;
  std::vector<std::string> walked;
  for (int i = 0; i < 4; ++i) walked.push_back(ListExpand::GetRuleItem(list, index));
  EXPECT_THAT(walked, ElementsAre("a", "b", "c", "a"));
  // The index is advanced but not wrapped; the wrap happens on reading, so 3 gives item 0 and 8
  // gives item 2.
  EXPECT_EQ(index, 4);

  index = 8;
  EXPECT_EQ(ListExpand::GetRuleItem(list, index), "c");
  index = -1;
  EXPECT_THROW(ListExpand::GetRuleItem(list, index), std::out_of_range);
  const std::vector<std::string> empty;
  index = 0;
  EXPECT_THROW(ListExpand::GetRuleItem(empty, index), std::out_of_range);
  index = Largest;
  EXPECT_THROW(ListExpand::GetRuleItem(list, index), std::overflow_error);
  // The step past Largest fails before the caller's index is touched.
  EXPECT_EQ(index, Largest);
}

}  // namespace
