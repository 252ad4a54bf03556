/*
 * Serves small blocks from per-size free lists, and carves new ones from large chunks when a list
 * is empty. Given blocks return to their class's list, and chunks are freed only with the pool.
 * TakeOrAllocate and GiveOrFree send sizes the pool does not handle to the global operators.
 */
#include "BlockPool.h"

#include <cstdlib>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolsAtAll = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PoolsAtAll = false;
#else
constexpr bool PoolsAtAll = true;
#endif
#else
constexpr bool PoolsAtAll = true;
#endif

}  // namespace

BlockPool::BlockPool(std::size_t granularity, std::size_t largest, std::size_t chunkBytes)
    : _granularity(granularity), _largest(largest), _chunkBytes(chunkBytes), _classes(largest / granularity) {}

BlockPool::~BlockPool() {
  for (void* chunk : _chunks) std::free(chunk);
}

bool BlockPool::PoolsBlocks() { return PoolsAtAll; }

void* BlockPool::Take(std::size_t size) noexcept {
  SizeClass& sizeClass = _classes[ClassOf(size)];
  if (FreeBlock* reused = sizeClass.Free) {
    sizeClass.Free = reused->Next;
    return reused;
  }
  const std::size_t blockBytes = (ClassOf(size) + 1) * _granularity;
  if (sizeClass.Next == sizeClass.End) {
    void* chunk = std::malloc(_chunkBytes);
    if (!chunk) return nullptr;
    try {
      _chunks.push_back(chunk);
    } catch (const std::bad_alloc&) {
      std::free(chunk);
      return nullptr;
    }
    sizeClass.Next = static_cast<char*>(chunk);
    // Rounded down to whole blocks, so Next meets End exactly: a 4096-byte chunk of 48-byte blocks
    // ends at 4080.
    sizeClass.End = sizeClass.Next + _chunkBytes / blockBytes * blockBytes;
  }
  void* block = sizeClass.Next;
  sizeClass.Next += blockBytes;
  return block;
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  SizeClass& sizeClass = _classes[ClassOf(size)];
  // The link is written into the freed block itself, so its old content is lost and the latest
  // block given is the next one taken.
  sizeClass.Free = new (block) FreeBlock{sizeClass.Free};
}

void* BlockPool::TakeOrAllocate(std::size_t size) {
  if (!Pools(size)) return ::operator new(size);
  void* block = Take(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void BlockPool::GiveOrFree(void* block, std::size_t size) noexcept {
  if (!block) return;
  // The size must be the one asked for at allocation, as it alone decides where the block returns.
  if (Pools(size))
    Give(block, size);
  else
    ::operator delete(block);
}

}  // namespace engine
