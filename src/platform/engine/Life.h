#pragma once
// Whether an engine object still exists, told without keeping any part of it. Every object holds
// a slot of one table of the process; a token names the slot and the generation the slot was in
// when the object took it. An object's end moves its slot on to the next generation, so that every
// token of it reads gone from then on, and only then lets another object take the slot. A token
// is two numbers: the holders of many (references, Lua values) stay small and allocate nothing.
// Objects begin and end on the main thread, so the table takes no lock.
#include <cstdint>

namespace engine {

class LifeToken {
 public:
  LifeToken() = default;  // of no object: never alive

  bool Alive() const;
  // No two objects alive at the same time share a slot.
  std::uint32_t Slot() const { return _slot; }
  // No two objects of a run share it; it tells nothing of where the object lies in memory.
  std::uint64_t Id() const { return static_cast<std::uint64_t>(_generation - 1) << 32 | _slot; }
  friend bool operator==(const LifeToken&, const LifeToken&) = default;

 private:
  friend class Lives;
  LifeToken(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

class Lives {
 public:
  static LifeToken Begin();
  static void End(const LifeToken& life);

 private:
  friend class LifeToken;
  // Slot 0 is never handed out and is in generation 1, so the token of no object reads gone.
  static inline constinit std::uint32_t _reserved[] = {1};
  static inline constinit const std::uint32_t* _generations = _reserved;
};

inline bool LifeToken::Alive() const { return Lives::_generations[_slot] == _generation; }

}  // namespace engine
