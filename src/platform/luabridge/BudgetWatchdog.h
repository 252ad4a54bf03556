#pragma once
// The thread that watches the calls of every environment with a time budget. It reads, a few
// times per budget, each environment's call number and the processor time its thread has used:
// a call that it still finds running once that thread has used the budget since it first saw the
// call is overdue, and a signal has the environment's thread arm the budget's hook (CallBudget.h).
//
// The budget is processor time of the environment's thread, not time on the clock, so a busy
// machine makes no call overdue; and a call ends between its budget and a quarter more (a call is
// first seen up to a look after it started, and found overdue up to a look after its budget).
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "LuaCall.h"

namespace luabridge {

class BudgetWatchdog {
 public:
  static BudgetWatchdog& Instance();

  // Called on the thread that runs the environment's Lua, which is the one then signalled; the
  // environment is forgotten before its state closes.
  void Watch(LuaHandleHost& host, std::chrono::nanoseconds budget);
  void Forget(LuaHandleHost& host);

 private:
  struct Watched {
    LuaHandleHost* Host;
    std::chrono::nanoseconds Budget;
    pthread_t Thread;
    clockid_t ThreadClock;
    std::atomic<LuaHandleHost*>* Overdue;  // the thread's own, read by its signal handler
    std::uint64_t Call = 0;
    std::chrono::nanoseconds CallSeenAt{};
    bool Signalled = false;
  };

  BudgetWatchdog();
  void Run();
  void Check(Watched& watched);
  std::chrono::nanoseconds Tick() const;

  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<Watched> _watched;
  std::thread _thread;
};

}  // namespace luabridge
