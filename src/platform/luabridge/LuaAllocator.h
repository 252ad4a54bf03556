#pragma once
// The memory of one Lua state. Small blocks are carved from large chunks, one run of chunks per
// block size, so the tables that a scene's components make one after another lie one after
// another, as do their hash parts and their proxies: a frame that walks them reads memory in
// order instead of jumping across a heap shared with every other allocation of the process. A
// block carries no header, as Lua always tells the size of the block it frees. Larger blocks go
// to the C allocator.
//
// Sanitizer builds give every block to the C allocator, so that the sanitizer sees each one.
#include <cstddef>
#include <vector>

namespace luabridge {

class LuaAllocator {
 public:
  LuaAllocator() = default;
  ~LuaAllocator();
  LuaAllocator(const LuaAllocator&) = delete;
  LuaAllocator& operator=(const LuaAllocator&) = delete;

  // The lua_Alloc function; its user data is the allocator.
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept;

  // False in sanitizer builds.
  static bool PoolsSmallBlocks();

  static constexpr std::size_t Granularity = 8;
  static constexpr std::size_t LargestSmallBlock = 256;
  static constexpr std::size_t ChunkBytesEach = std::size_t{64} << 10;

 private:
  struct FreeBlock {
    FreeBlock* Next;
  };
  struct SizeClass {
    FreeBlock* Free = nullptr;  // blocks given back, taken again first
    char* Next = nullptr;       // the untouched rest of the newest chunk
    char* End = nullptr;
  };
  static constexpr std::size_t ClassCount = LargestSmallBlock / Granularity;

  void* TakeSmall(std::size_t size) noexcept;
  void GiveSmall(void* block, std::size_t size) noexcept;

  SizeClass _classes[ClassCount];
  std::vector<void*> _chunks;
};

}  // namespace luabridge
