#pragma once
// Small blocks carved from large chunks, one run of chunks per block size, so that objects of one
// size made one after another lie one after another: a walk over many of them reads memory in
// order instead of jumping across a heap shared with every other allocation of the process. A
// block given back is taken again first. A block carries no header, as its owner tells the size
// it gives back. The chunks are freed with the pool.
//
// Sanitizer builds pool nothing, so that the sanitizer sees each block: Pools is false there and
// the owner takes every block from the C++ or C allocator.
#include <cstddef>
#include <vector>

namespace engine {

class BlockPool {
 public:
  // Block sizes are multiples of granularity, up to largest, which is a multiple of it too.
  BlockPool(std::size_t granularity, std::size_t largest, std::size_t chunkBytes);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // False in sanitizer builds.
  static bool PoolsBlocks();

  // Whether a block of that size comes from the pool.
  bool Pools(std::size_t size) const { return PoolsBlocks() && size <= _largest; }
  // Whether blocks of the two sizes are of one size in the pool.
  bool SameBlock(std::size_t a, std::size_t b) const { return ClassOf(a) == ClassOf(b); }
  // None when no memory is left. The size must be pooled.
  void* Take(std::size_t size) noexcept;
  void Give(void* block, std::size_t size) noexcept;
  // A block of any size: from the pool when it pools the size, else from the C++ allocator.
  void* TakeOrAllocate(std::size_t size);
  void GiveOrFree(void* block, std::size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* Next;
  };
  struct SizeClass {
    FreeBlock* Free = nullptr;  // blocks given back, taken again first
    char* Next = nullptr;       // the untouched rest of the newest chunk
    char* End = nullptr;
  };

  std::size_t ClassOf(std::size_t size) const { return (size + _granularity - 1) / _granularity - 1; }

  std::size_t _granularity;
  std::size_t _largest;
  std::size_t _chunkBytes;
  std::vector<SizeClass> _classes;
  std::vector<void*> _chunks;
};

// The storage of what scenes make by the thousand: a base class whose Kind names the pool of the
// process its blocks come from, by size. Things of one kind made one after another lie one after
// another, so a walk over them reads memory in order, and freeing them costs the same however
// many there are, where the C allocator merges each freed block with its freed neighbours. Kinds
// walked apart (components, scene objects) keep pools apart, so neither breaks the other's rows.
// Main thread only, as every scene object and component is made and destroyed there.
template <class Kind>
class Pooled {
 public:
  static void* operator new(std::size_t size) { return Blocks().TakeOrAllocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { Blocks().GiveOrFree(block, size); }

 private:
  // Never destroyed: an object of static storage may be destroyed after every other static.
  static BlockPool& Blocks() {
    // Blocks of 16 bytes and multiples, the alignment that operator new promises.
    static auto* pool = new BlockPool(16, 512, std::size_t{64} << 10);
    return *pool;
  }
};

}  // namespace engine
