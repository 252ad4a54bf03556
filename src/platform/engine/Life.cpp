#include "Life.h"

#include <vector>

namespace engine {
namespace {

// Never destroyed: an object of static storage may end after every other static is gone.
std::vector<std::uint32_t>& Generations() {
  static auto* generations = new std::vector<std::uint32_t>{1};
  return *generations;
}

std::vector<std::uint32_t>& FreeSlots() {
  static auto* free = new std::vector<std::uint32_t>;
  return *free;
}

}  // namespace

LifeToken Lives::Begin() {
  auto& generations = Generations();
  auto& free = FreeSlots();
  if (!free.empty()) {
    const std::uint32_t slot = free.back();
    free.pop_back();
    return {slot, generations[slot]};
  }
  const auto slot = static_cast<std::uint32_t>(generations.size());
  generations.push_back(1);
  _generations = generations.data();
  return {slot, 1};
}

void Lives::End(const LifeToken& life) {
  std::uint32_t& generation = Generations()[life._slot];
  // A slot whose generations have run out is retired: in generation 0, which no token names, it
  // reads gone for every token of it, for good.
  if (++generation != 0) FreeSlots().push_back(life._slot);
}

}  // namespace engine
