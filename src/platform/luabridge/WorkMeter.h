#pragma once
// Lets the library functions that the environment replaces (BudgetedLibrary.h) stop when their
// call has run past its budget: their loops add up the work they did, and every so much of it
// they ask the budget whether the call is overdue, which fails the call with the budget's error.
// The question is three relaxed loads; it is asked rarely enough to cost nothing measurable.
#include <cstddef>

#include "LuaCall.h"

namespace luabridge {

class WorkMeter {
 public:
  explicit WorkMeter(lua_State* state) : _state(state), _budget(HostOf(state).Budget) {}

  // Work in steps of a loop or bytes copied or compared, which take about as long.
  void Add(std::size_t work) {
    _work += work;
    if (_work < WorkBetweenChecks) [[likely]]
      return;
    _work = 0;
    if (_budget.Overdue()) _budget.Spend(_state);
  }

 private:
  static constexpr std::size_t WorkBetweenChecks = 1 << 16;

  lua_State* const _state;
  const CallBudget& _budget;
  std::size_t _work = 0;
};

}  // namespace luabridge
