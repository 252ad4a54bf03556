/*
 * Runs a delayed call as a coroutine task owned by a behaviour.
 */
#include "BehaviourExpand.h"

#include <utility>

#include "platform/engine/Task.h"

namespace host {
namespace {

// The parameters are taken by value because the coroutine outlives the call to Delay.
engine::Task WaitThenCall(float second, std::function<void()> action) {
  co_await engine::WaitSeconds{second};
  if (action) action();
}

}  // namespace

void BehaviourExpand::Delay(engine::Behaviour& component, float second, std::function<void()> action) {
  component.StartTask(WaitThenCall(second, std::move(action)));
}

}  // namespace host
