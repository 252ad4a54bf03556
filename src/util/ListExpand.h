#pragma once
// A cyclic picker over a list.
#include <stdexcept>
#include <vector>

#include "CheckedMath.h"
#include "DecimalText.h"

namespace host {

class ListExpand {
 public:
  // The element at index modulo the list's length, moving index on by one first, so calls with the
  // same index variable walk the list round and round. Raises std::out_of_range for an empty list
  // or a negative index (the index has moved on all the same), std::overflow_error when the index
  // cannot move on.
  template <class T>
  static T GetRuleItem(const std::vector<T>& list, int& index) {
    const int i = index;
    index = CheckedMath::Add(i, 1);
    if (list.empty() || i < 0)
      throw std::out_of_range("No element " + DecimalText(i) + " in a list of " + DecimalText(list.size()));
    return list[static_cast<std::size_t>(i) % list.size()];
  }
};

}  // namespace host
