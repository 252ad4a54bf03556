#pragma once
// Random choices for game code, all drawn from the engine's one shared random source, which
// nothing here seeds. Positions that do not exist raise std::out_of_range.
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CheckedMath.h"
#include "DecimalText.h"
#include "StringHelper.h"
#include "log/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomSource.h"

namespace host {

class RandomHelper {
 public:
  // Picks items with a chance proportional to their integer weights. Entry i owns the numbers
  // above the sum of the weights before it, up to that sum plus its own weight. The table refers
  // to the caller's two lists, which must outlive it; the ranges are fixed at construction, while
  // items and weights are read from the lists when used.
  template <class T>
  class Weight {
   public:
    // Raises std::invalid_argument "The count inequality." for lists of different lengths,
    // std::invalid_argument for empty lists and std::overflow_error when the weights add up
    // beyond the 32-bit range.
    Weight(const std::vector<int>& weights, const std::vector<T>& items) : _items(items), _weights(weights) {
      if (weights.size() != items.size()) throw std::invalid_argument("The count inequality.");
      if (weights.empty()) throw std::invalid_argument("A weighted table needs at least one entry");
      int total = 0;
      for (const int weight : weights) {
        const int low = total;
        total = CheckedMath::Add(total, weight);
        _rangeDic.push_back({low, total});
      }
      _sum = total;
    }
    // The table keeps references to the lists, so temporaries would leave it dangling.
    Weight(std::vector<int>&&, const std::vector<T>&) = delete;
    Weight(const std::vector<int>&, std::vector<T>&&) = delete;
    Weight(std::vector<int>&&, std::vector<T>&&) = delete;

    // One line per entry: item, "probability:", its share of the total as GetRatio "f5" gives it,
    // "weight:" and its weight, each line ending in "\r\n".
    std::string ShowPercentage() const {
      std::string text;
      for (std::size_t i = 0; i < _rangeDic.size(); ++i) {
        const auto& [low, high] = _rangeDic[i];
        const float share = static_cast<float>(high - low) / static_cast<float>(_sum);
        text += LogValue(_items.at(i)).Text().value_or("") + "probability:" + StringHelper::GetRatio(share, "f5") +
                "weight:" + DecimalText(_weights.at(i)) + "\r\n";
      }
      return text;
    }
    // Raises std::out_of_range when the total is 0 or less.
    T GetRandomItem() const {
      // Drawn below _sum and moved up by one, so a total of the largest 32-bit value cannot overflow
      // the exclusive bound; the draw is the same as one from 1 to _sum + 1.
      return GetItemByNumber(engine::Engine::Get().Random.Range(0, _sum) + 1);
    }
    // The item of the entry that owns the number; raises std::out_of_range outside 1 to the total.
    T GetItemByNumber(int number) const {
      const int index = GetAccordWithKey(number);
      if (index < 0) throw std::out_of_range("No entry of the weighted table owns " + DecimalText(number));
      return _items.at(static_cast<std::size_t>(index));
    }
    // floatString read as a number, times w, truncated toward zero. A text that is not a number is
    // reported on the standard output and its error raised again; a product beyond the 32-bit range
    // raises std::overflow_error.
    static int GetWeightByDoubleString(std::string_view floatString, int w) {
      return RandomHelper::WeightFromText(floatString, w);
    }

   private:
    int GetAccordWithKey(int randomNumber) const {
      for (std::size_t i = 0; i < _rangeDic.size(); ++i)
        if (_rangeDic[i].first < randomNumber && randomNumber <= _rangeDic[i].second) return static_cast<int>(i);
      return -1;
    }

    const std::vector<T>& _items;
    std::vector<std::pair<int, int>> _rangeDic;  // entry index -> (low, high]
    int _sum = 0;
    const std::vector<int>& _weights;
  };

  // Each element equally likely, in the collection's own order of enumeration.
  template <std::ranges::forward_range Collection>
  static std::ranges::range_value_t<Collection> RandomItem(const Collection& ic) {
    const auto count = std::ranges::distance(ic);
    if (count == 0) throw std::out_of_range("No item to pick from an empty collection");
    const int position = engine::Engine::Get().Random.Range(0, static_cast<int>(count));
    return *std::ranges::next(std::ranges::begin(ic), position);
  }
  // One of the inner collections, each equally likely.
  template <std::ranges::forward_range Collections>
  requires std::ranges::range<std::ranges::range_value_t<Collections>>
  static std::ranges::range_value_t<Collections> CollectionsRandomItem(const Collections& icc) {
    return RandomItem(icc);
  }
  // The first count elements, in order; it does not shuffle. Raises std::out_of_range for a count
  // below 0 or above the list's length.
  template <class T>
  static std::vector<T> GetTinyAfterShuffle(const std::vector<T>& pocker, int count) {
    if (count < 0 || static_cast<std::size_t>(count) > pocker.size())
      throw std::out_of_range("Cannot take " + DecimalText(count) + " of " + DecimalText(pocker.size()) + " elements");
    return std::vector<T>(pocker.begin(), pocker.begin() + count);
  }
  // Fisher-Yates from the back, one draw per element, the last of them always 0.
  template <class T>
  static void Shuffle(std::vector<T>& poker) {
    for (auto i = static_cast<int>(poker.size()) - 1; i >= 0; --i) {
      const int j = engine::Engine::Get().Random.Range(0, i + 1);
      using std::swap;
      swap(poker[static_cast<std::size_t>(j)], poker[static_cast<std::size_t>(i)]);
    }
  }
  // True for a draw from 1 to 1000 up to birthProbability * 1000 truncated: whole per-mille steps,
  // never below 0.001, always from 1 on.
  static bool CanBirthPrecision1000(float birthProbability);
  // A value from -val to val, both included.
  static float GetRandomPlusAndMinus(float val);
  // Weights from cumulative thresholds: each threshold minus the one before it, the first minus 0.
  // Raises std::overflow_error where a difference leaves the 32-bit range.
  static std::vector<int> GetWeightItemByNormalRange(const std::vector<int>& normalRange);

 private:
  static int WeightFromText(std::string_view floatString, int w);
};

}  // namespace host
