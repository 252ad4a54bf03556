#pragma once
// The time budget of each call from the host into Lua, at no cost while calls end in time. A call
// only counts itself; the watchdog (BudgetWatchdog.h), which finds a call still running after the
// budget, has the environment's own thread arm a count hook through a signal, and the hook fails
// the call with "script ran too long". Until then no hook is set: the interpreter runs at full
// speed and scripts see no hook of the host's.
//
// Everything here is lock-free, as the signal handler and the watchdog's thread need.
#include <atomic>
#include <cstdint>

#include "Lua.h"

namespace luabridge {

class CallBudget {
 public:
  // On the environment's thread, for each call from top level.
  void StartCall() const { _call.store(_call.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  bool Armed() const { return _armed.load(std::memory_order_relaxed); }
  // Takes the budget's hook away from the main thread, giving back the one a script had set.
  void Disarm(lua_State* main) const;

  // Whether the call running now is the one the watchdog found overdue.
  bool Overdue() const {
    return Armed() && _call.load(std::memory_order_relaxed) == _overdue.load(std::memory_order_relaxed);
  }
  // Fails the overdue call with its Lua error. From here every instruction fails, in this thread
  // and the main one, until the host's call returns: a script that catches the error cannot go on.
  int Spend(lua_State* state) const;
  bool Spent() const { return _spent.load(std::memory_order_relaxed); }

  // The coroutine that runs now, so that an overdue call is stopped there too; kept by the
  // environment's coroutine.resume and coroutine.wrap. Returns the one that ran before.
  lua_State* EnterCoroutine(lua_State* coroutine) const { return _running.exchange(coroutine); }
  void LeaveCoroutine(lua_State* outer) const { _running.store(outer); }

  // For the watchdog's thread.
  std::uint64_t CallNumber() const { return _call.load(std::memory_order_relaxed); }
  void MarkOverdue(std::uint64_t call) const { _overdue.store(call, std::memory_order_relaxed); }
  // In the signal handler, on the environment's thread.
  void Arm(lua_State* main) const;

 private:
  mutable std::atomic<std::uint64_t> _call{0};
  mutable std::atomic<std::uint64_t> _overdue{~std::uint64_t{0}};
  mutable std::atomic<bool> _armed{false};
  mutable std::atomic<bool> _spent{false};
  mutable std::atomic<lua_State*> _running{nullptr};
  // A hook of the script's own on the main thread, which the budget's replaced.
  mutable lua_Hook _savedHook = nullptr;
  mutable int _savedMask = 0;
  mutable int _savedCount = 0;
};

// Replaces coroutine.resume and coroutine.wrap with equals that tell the budget which coroutine
// runs.
void TrackCoroutines(lua_State* state);

}  // namespace luabridge
