// The task over a body supplied step by step. Apart from the scheduler, which the fuzz targets
// build: clang 14 cannot compile this coroutine with their sanitizers, and they never step one.
#include <memory>
#include <stdexcept>
#include <variant>

#include "Task.h"

namespace engine {

Task StepEnumerator(std::shared_ptr<Enumerator> body) {
  if (!body) throw std::invalid_argument("A task needs a body to step");
  while (body->MoveNext()) {
    // Named, in the task's frame: the awaiters refer to what they wait on.
    TaskYield current = body->Current();
    if (const auto* seconds = std::get_if<WaitForSeconds>(&current)) {
      co_await WaitSeconds{seconds->Seconds};
    } else if (std::holds_alternative<WaitForEndOfFrame>(current)) {
      co_await EndOfFrame{};
    } else if (auto* condition = std::get_if<WaitForCondition>(&current)) {
      auto holds = [&condition = condition->Condition] { return condition && condition(); };
      co_await WaitUntil{holds};
    } else {
      co_await NextFrame{};
    }
  }
}

}  // namespace engine
