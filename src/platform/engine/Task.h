#pragma once
// Frame-stepped tasks as C++20 coroutines. A task is owned by the behaviour that starts it; its
// first step runs inside the start call and each co_await hands control back to the frame loop:
//   co_await NextFrame{};  co_await WaitSeconds{0.5f};  co_await EndOfFrame{};  co_await WaitUntil{done};
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "Object.h"

namespace engine {

struct TaskWait {
  enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until };
  Kind What = Kind::None;
  std::int64_t AfterFrame = 0;  // NextFrame, Seconds: resume in a frame later than this one
  double Until = 0;             // Seconds: resume once the game clock reaches this
  std::function<bool()> Predicate;
};

class Task {
 public:
  struct promise_type {
    TaskWait Wait;
    std::exception_ptr Error;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  Handle Get() const { return _handle; }
  void Reset() {
    if (_handle) std::exchange(_handle, {}).destroy();
  }

 private:
  explicit Task(Handle handle) : _handle(handle) {}
  Handle _handle;
};

namespace detail {
std::int64_t CurrentFrame();
double CurrentTime();
}  // namespace detail

struct TaskAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct NextFrame : TaskAwaiter {
  void await_suspend(Task::Handle handle) const {
    handle.promise().Wait = {TaskWait::Kind::NextFrame, detail::CurrentFrame(), 0, {}};
  }
};

// The constructors keep the documented WaitSeconds{0.5f} form: as aggregates with a base, the
// value would initialize the base. Like NextFrame, a timed wait always yields at least one frame,
// also when it is awaited inside a frame that the wait would already be over in.
struct WaitSeconds : TaskAwaiter {
  explicit WaitSeconds(float seconds) : Seconds(seconds) {}
  float Seconds;
  void await_suspend(Task::Handle handle) const {
    handle.promise().Wait = {TaskWait::Kind::Seconds, detail::CurrentFrame(), detail::CurrentTime() + Seconds, {}};
  }
};

struct EndOfFrame : TaskAwaiter {
  void await_suspend(Task::Handle handle) const { handle.promise().Wait = {TaskWait::Kind::EndOfFrame, 0, 0, {}}; }
};

// Waits until a predicate that the task keeps in a named variable holds:
//   auto done = [&] { return request.Done(); };  co_await WaitUntil{done};
// Awaiters hold nothing that needs destroying, because GCC 12 destroys such temporaries of a
// co_await operand twice; taking the predicate by reference makes a temporary one a compile error.
template <class Predicate>
struct WaitUntil : TaskAwaiter {
  explicit WaitUntil(Predicate& ready) : Ready(ready) {}
  Predicate& Ready;
  bool await_ready() const { return Ready(); }
  void await_suspend(Task::Handle handle) const {
    handle.promise().Wait = {TaskWait::Kind::Until, 0, 0, [&ready = Ready] { return ready(); }};
  }
};

// Tells whether a started task is still running, and names it to stop it. It does not keep the
// task alive.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<const bool> running) : _running(std::move(running)) {}
  bool Running() const { return !_running.expired(); }
  bool Names(const std::shared_ptr<const bool>& running) const {
    return running && !_running.owner_before(running) && !running.owner_before(_running);
  }

 private:
  std::weak_ptr<const bool> _running;
};

// What a task body supplied step by step waits for after a step; none means the next frame.
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  float Seconds = 0;
};
struct WaitForCondition {
  std::function<bool()> Condition;  // none never holds
};
using TaskYield = std::variant<std::monostate, WaitForEndOfFrame, WaitForSeconds, WaitForCondition>;

// A task body supplied from outside C++, by a script: MoveNext runs the next step and tells
// whether the body goes on, Current then tells what it waits for, Reset starts it over.
class Enumerator : public Object {
 public:
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
  virtual TaskYield Current() const = 0;
};

// The task that steps the body, waiting after each step as it asks, until MoveNext says it is done.
Task StepEnumerator(std::shared_ptr<Enumerator> body);

}  // namespace engine
