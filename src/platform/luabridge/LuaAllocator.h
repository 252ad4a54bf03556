#pragma once
// The memory of one Lua state. Small blocks come from a pool of its own (BlockPool.h), so the
// tables that a scene's components make one after another lie one after another, as do their
// hash parts and their proxies; Lua always tells the size of the block it frees. Larger blocks go
// to the C allocator, as does every block in sanitizer builds.
#include <cstddef>

#include "platform/engine/BlockPool.h"

namespace luabridge {

class LuaAllocator {
 public:
  LuaAllocator() = default;
  LuaAllocator(const LuaAllocator&) = delete;
  LuaAllocator& operator=(const LuaAllocator&) = delete;

  // The lua_Alloc function; its user data is the allocator.
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept;

  // False in sanitizer builds.
  static bool PoolsSmallBlocks() { return engine::BlockPool::PoolsBlocks(); }

  static constexpr std::size_t Granularity = 8;
  static constexpr std::size_t LargestSmallBlock = 256;
  static constexpr std::size_t ChunkBytesEach = std::size_t{64} << 10;

 private:
  engine::BlockPool _pool{Granularity, LargestSmallBlock, ChunkBytesEach};
};

}  // namespace luabridge
