#pragma once
// The components of a scene object, in order. Most objects have one, which the list holds in
// itself: a vector would give every object a heap block of its own for it.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Component;

class ComponentList {
 public:
  using Item = std::unique_ptr<Component>;

  ComponentList() = default;
  ~ComponentList();
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  const Item* begin() const { return Items(); }
  const Item* end() const { return Items() + _size; }
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  const Item& operator[](std::size_t index) const { return Items()[index]; }

  void push_back(Item item);
  // Destroys the components in order.
  void clear();

 private:
  const Item* Items() const { return _spilled ? _spilled.get() : &_only; }
  Item* Items() { return _spilled ? _spilled.get() : &_only; }

  Item _only;                        // while there is room for one
  std::unique_ptr<Item[]> _spilled;  // once there was a second
  std::uint32_t _size = 0;
  std::uint32_t _capacity = 1;
};

}  // namespace engine
