/*
 * Serves as a Lua state's allocation function, choosing between pool and C heap by size, so a
 * block's old size tells which of them must take it back.
 */
#include "LuaAllocator.h"

#include <cstdlib>
#include <cstring>

namespace luabridge {

void* LuaAllocator::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  engine::BlockPool& pool = static_cast<LuaAllocator*>(self)->_pool;
  // A new block's oldSize tells the kind of object, not a size.
  if (!block) oldSize = 0;
  if (newSize == 0) {
    if (!block) return nullptr;
    if (pool.Pools(oldSize))
      pool.Give(block, oldSize);
    else
      std::free(block);
    return nullptr;
  }
  if (!pool.Pools(newSize)) {
    if (block && pool.Pools(oldSize)) {
      // realloc cannot take a pool block, so it is moved by hand. On failure the old block stays
      // intact, as Lua expects.
      void* moved = std::malloc(newSize);
      if (!moved) return nullptr;
      std::memcpy(moved, block, oldSize);
      pool.Give(block, oldSize);
      return moved;
    }
    return std::realloc(block, newSize);
  }
  if (block && pool.Pools(oldSize) && pool.SameBlock(oldSize, newSize)) return block;
  void* moved = pool.Take(newSize);
  if (!moved || !block) return moved;
  // Shrinking from 300 to 40 bytes copies 40, not 300.
  std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
  if (pool.Pools(oldSize))
    pool.Give(block, oldSize);
  else
    std::free(block);
  return moved;
}

}  // namespace luabridge
