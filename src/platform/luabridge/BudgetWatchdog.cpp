#include "BudgetWatchdog.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace luabridge {
namespace {

// The environment of this thread that the watchdog found overdue, for the signal handler.
thread_local std::atomic<LuaHandleHost*> OverdueHere{nullptr};

int OverdueSignal() { return SIGRTMIN + 5; }

void OnOverdueSignal(int) {
  const int savedErrno = errno;
  if (LuaHandleHost* host = OverdueHere.exchange(nullptr)) host->Budget.Arm(host->State());
  errno = savedErrno;
}

std::chrono::nanoseconds ThreadTime(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0) return {};
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A call ends within an eighth of its budget past it, and a long budget is still looked at often
// enough that a loop ends soon after it; a short one is not checked more often than the clock can tell.
constexpr int TicksPerBudget = 8;
constexpr std::chrono::nanoseconds ShortestTick = std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds LongestTick = std::chrono::milliseconds(100);

}  // namespace

BudgetWatchdog& BudgetWatchdog::Instance() {
  // Never destroyed: environments that outlive the other statics still forget themselves here.
  static auto* watchdog = new BudgetWatchdog();
  return *watchdog;
}

BudgetWatchdog::BudgetWatchdog() {
  struct sigaction action {};
  action.sa_handler = &OnOverdueSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (sigaction(OverdueSignal(), &action, nullptr) != 0) throw std::runtime_error("Cannot handle the budget's signal");
  _thread = std::thread([this] { Run(); });
  _thread.detach();
}

void BudgetWatchdog::Watch(LuaHandleHost& host, std::chrono::nanoseconds budget) {
  clockid_t clock{};
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) throw std::runtime_error("Cannot read the thread's time");
  const std::lock_guard lock(_mutex);
  std::erase_if(_watched, [&](const Watched& watched) { return watched.Host == &host; });
  _watched.push_back({&host, budget, pthread_self(), clock, &OverdueHere});
  _changed.notify_one();
}

void BudgetWatchdog::Forget(LuaHandleHost& host) {
  const std::lock_guard lock(_mutex);
  for (const Watched& watched : _watched) {
    if (watched.Host != &host) continue;
    LuaHandleHost* expected = &host;
    watched.Overdue->compare_exchange_strong(expected, nullptr);
  }
  std::erase_if(_watched, [&](const Watched& watched) { return watched.Host == &host; });
}

std::chrono::nanoseconds BudgetWatchdog::Tick() const {
  std::chrono::nanoseconds tick = LongestTick;
  for (const Watched& watched : _watched) tick = std::min(tick, watched.Budget / TicksPerBudget);
  return std::max(tick, ShortestTick);
}

void BudgetWatchdog::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    if (_watched.empty())
      _changed.wait(lock);
    else
      _changed.wait_for(lock, Tick());
    for (Watched& watched : _watched) Check(watched);
  }
}

void BudgetWatchdog::Check(Watched& watched) {
  const std::chrono::nanoseconds now = ThreadTime(watched.ThreadClock);
  const std::uint64_t call = watched.Host->Budget.CallNumber();
  if (call != watched.Call) {
    watched.Call = call;
    watched.CallSeenAt = now;
    watched.Signalled = false;
    return;
  }
  if (now - watched.CallSeenAt < watched.Budget) return;
  // Once is enough for a call the hook can reach; a call the hook failed that still runs has
  // gone on in a coroutine the hook did not reach yet.
  if (watched.Signalled && !watched.Host->Budget.Spent()) return;
  watched.Host->Budget.MarkOverdue(call);
  watched.Overdue->store(watched.Host);
  pthread_kill(watched.Thread, OverdueSignal());
  watched.Signalled = true;
}

}  // namespace luabridge
