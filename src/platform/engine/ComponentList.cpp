/*
 * Moves the components from the inline slot to a heap array once a second one arrives.
 */
#include "ComponentList.h"

#include <algorithm>
#include <utility>

#include "Component.h"

namespace engine {

ComponentList::~ComponentList() { clear(); }

void ComponentList::push_back(Item item) {
  if (_size == _capacity) {
    // Capacity goes from 1 to 4, then doubles.
    const std::uint32_t capacity = std::max<std::uint32_t>(4, _capacity * 2);
    auto grown = std::make_unique<Item[]>(capacity);
    // Items() still names the old storage until _spilled is assigned.
    std::move(Items(), Items() + _size, grown.get());
    _spilled = std::move(grown);
    _capacity = capacity;
  }
  Items()[_size++] = std::move(item);
}

void ComponentList::clear() {
  for (std::uint32_t i = 0; i < _size; ++i) Items()[i].reset();
  _size = 0;
}

}  // namespace engine
