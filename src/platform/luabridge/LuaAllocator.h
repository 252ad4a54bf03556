#pragma once
// The memory of one Lua state. Small blocks come from a pool of its own (BlockPool.h), so the
// tables that a scene's components make one after another lie one after another, as do their
// hash parts and their proxies; Lua always tells the size of the block it frees. Larger blocks go
// to the C allocator, as does every block in sanitizer builds. It counts the bytes Lua holds and
// may refuse to go past a limit.
#include <cstddef>

#include "Lua.h"
#include "platform/engine/BlockPool.h"

namespace luabridge {

class LuaAllocator {
 public:
  LuaAllocator() = default;
  LuaAllocator(const LuaAllocator&) = delete;
  LuaAllocator& operator=(const LuaAllocator&) = delete;

  // The lua_Alloc function; its user data is the allocator.
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept;

  // Beyond bytes (0: no limit) a block is refused while the state runs a call, which Lua then
  // fails with its "not enough memory" error, after a full collection has not made room. Between
  // calls, where the host pushes what it hands the next one, nothing is refused: an error there
  // would have no call to end and would end the process.
  void Limit(lua_State* state, std::size_t bytes) {
    _state = state;
    _limit = bytes;
  }
  std::size_t InUse() const { return _inUse; }
  std::size_t LimitBytes() const { return _limit; }  // 0: none

  // False in sanitizer builds.
  static bool PoolsSmallBlocks() { return engine::BlockPool::PoolsBlocks(); }

  static constexpr std::size_t Granularity = 8;
  static constexpr std::size_t LargestSmallBlock = 256;
  static constexpr std::size_t ChunkBytesEach = std::size_t{64} << 10;

 private:
  void* Reallocate(void* block, std::size_t oldSize, std::size_t newSize) noexcept;
  bool Refuses(std::size_t oldSize, std::size_t newSize) const noexcept;

  engine::BlockPool _pool{Granularity, LargestSmallBlock, ChunkBytesEach};
  std::size_t _inUse = 0;
  std::size_t _limit = 0;
  lua_State* _state = nullptr;
};

}  // namespace luabridge
