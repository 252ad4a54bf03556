/*
 * Serves Lua's single allocation callback from a block pool or the C heap, chosen by size alone.
 * Since no block records its origin, the old size that Lua passes must be exact: it decides where
 * a block is returned and keeps the byte count right.
 */
#include "LuaAllocator.h"

#include <cstdlib>
#include <cstring>

namespace luabridge {

void* LuaAllocator::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  auto& allocator = *static_cast<LuaAllocator*>(self);
  // A new block's oldSize tells the kind of object, not a size.
  if (!block) oldSize = 0;
  if (allocator.Refuses(oldSize, newSize)) [[unlikely]]
    return nullptr;
  void* result = allocator.Reallocate(block, oldSize, newSize);
  // A failed request leaves the old block with Lua, so the count stays.
  if (result || newSize == 0) allocator._inUse = allocator._inUse - oldSize + newSize;
  return result;
}

bool LuaAllocator::Refuses(std::size_t oldSize, std::size_t newSize) const noexcept {
  // With a limit of 1000 and 900 in use, growing a block from 100 to 250 exceeds it. Shrinking is
  // never refused here.
  if (_limit == 0 || newSize <= oldSize || _inUse + (newSize - oldSize) <= _limit) return false;
  lua_Debug frame;
  return lua_getstack(_state, 0, &frame) != 0;
}

void* LuaAllocator::Reallocate(void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  engine::BlockPool& pool = _pool;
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
      // realloc cannot take a pool block, so the contents are moved by hand.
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
  std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
  if (pool.Pools(oldSize))
    pool.Give(block, oldSize);
  else
    std::free(block);
  return moved;
}

}  // namespace luabridge
