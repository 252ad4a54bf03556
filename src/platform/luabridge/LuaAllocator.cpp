#include "LuaAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace luabridge {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

bool IsSmall(std::size_t size) { return Pooled && size <= LuaAllocator::LargestSmallBlock; }

std::size_t ClassOf(std::size_t size) { return (size + LuaAllocator::Granularity - 1) / LuaAllocator::Granularity - 1; }

}  // namespace

bool LuaAllocator::PoolsSmallBlocks() { return Pooled; }

LuaAllocator::~LuaAllocator() {
  for (void* chunk : _chunks) std::free(chunk);
}

void* LuaAllocator::TakeSmall(std::size_t size) noexcept {
  SizeClass& sizeClass = _classes[ClassOf(size)];
  if (FreeBlock* reused = sizeClass.Free) {
    sizeClass.Free = reused->Next;
    return reused;
  }
  const std::size_t blockBytes = (ClassOf(size) + 1) * Granularity;
  if (sizeClass.Next == sizeClass.End) {
    void* chunk = std::malloc(ChunkBytesEach);
    if (!chunk) return nullptr;
    try {
      _chunks.push_back(chunk);
    } catch (const std::bad_alloc&) {
      std::free(chunk);
      return nullptr;
    }
    sizeClass.Next = static_cast<char*>(chunk);
    sizeClass.End = sizeClass.Next + ChunkBytesEach / blockBytes * blockBytes;
  }
  void* block = sizeClass.Next;
  sizeClass.Next += blockBytes;
  return block;
}

void LuaAllocator::GiveSmall(void* block, std::size_t size) noexcept {
  SizeClass& sizeClass = _classes[ClassOf(size)];
  sizeClass.Free = new (block) FreeBlock{sizeClass.Free};
}

void* LuaAllocator::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  auto& allocator = *static_cast<LuaAllocator*>(self);
  // A new block's oldSize tells the kind of object, not a size.
  if (!block) oldSize = 0;
  if (newSize == 0) {
    if (!block) return nullptr;
    if (IsSmall(oldSize))
      allocator.GiveSmall(block, oldSize);
    else
      std::free(block);
    return nullptr;
  }
  if (!IsSmall(newSize)) {
    if (block && IsSmall(oldSize)) {
      void* moved = std::malloc(newSize);
      if (!moved) return nullptr;
      std::memcpy(moved, block, oldSize);
      allocator.GiveSmall(block, oldSize);
      return moved;
    }
    return std::realloc(block, newSize);
  }
  if (block && IsSmall(oldSize) && ClassOf(oldSize) == ClassOf(newSize)) return block;
  void* moved = allocator.TakeSmall(newSize);
  if (!moved || !block) return moved;
  std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
  if (IsSmall(oldSize))
    allocator.GiveSmall(block, oldSize);
  else
    std::free(block);
  return moved;
}

}  // namespace luabridge
