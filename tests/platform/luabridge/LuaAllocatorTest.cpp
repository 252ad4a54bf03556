#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/luabridge/LuaAllocator.h"

namespace {

using luabridge::LuaAllocator;

// Fills a block with a pattern of its own, so a block moved or overlapped by another shows.
void Fill(void* block, std::size_t size, char seed) {
  for (std::size_t i = 0; i < size; ++i) static_cast<char*>(block)[i] = static_cast<char>(seed + i);
}
bool Holds(const void* block, std::size_t size, char seed) {
  for (std::size_t i = 0; i < size; ++i)
    if (static_cast<const char*>(block)[i] != static_cast<char>(seed + i)) return false;
  return true;
}

void* New(LuaAllocator& allocator, std::size_t size) { return LuaAllocator::Allocate(&allocator, nullptr, 5, size); }
void Free(LuaAllocator& allocator, void* block, std::size_t size) {
  LuaAllocator::Allocate(&allocator, block, size, 0);
}

TEST(LuaAllocatorTest, BlocksOfOneSizeMadeInARowLieInARow) {
  if (!LuaAllocator::PoolsSmallBlocks()) GTEST_SKIP() << "the sanitizer build gives every block to the C allocator";
  LuaAllocator allocator;
  std::vector<char*> tables;
  for (int i = 0; i < 1000; ++i) {
    tables.push_back(static_cast<char*>(New(allocator, 56)));
    New(allocator, 64);  // another size between them takes memory elsewhere
  }
  int adjacent = 0;
  for (std::size_t i = 1; i < tables.size(); ++i) adjacent += tables[i] - tables[i - 1] == 56;
  // Only a change of chunk breaks the row.
  EXPECT_GE(adjacent, 995);
}

TEST(LuaAllocatorTest, ResizingKeepsTheContentsAcrossEveryKindOfMove) {
  struct Case {
    std::size_t From, To;
  };
  for (const auto [from, to] : std::vector<Case>{
           {24, 20},      // same size class: the block stays
           {24, 200},     // small to a larger small class
           {200, 24},     // and back
           {100, 4096},   // small to the C allocator
           {4096, 100},   // the C allocator to small
           {4096, 8192},  // within the C allocator
       }) {
    LuaAllocator allocator;
    void* block = New(allocator, from);
    Fill(block, from, 7);
    void* resized = LuaAllocator::Allocate(&allocator, block, from, to);
    ASSERT_NE(resized, nullptr);
    EXPECT_TRUE(Holds(resized, std::min(from, to), 7)) << from << " to " << to;
    // The block and its neighbours are separate memory.
    void* neighbour = New(allocator, to);
    Fill(neighbour, to, 50);
    EXPECT_TRUE(Holds(resized, std::min(from, to), 7)) << from << " to " << to;
    Free(allocator, resized, to);
    Free(allocator, neighbour, to);
  }
}

TEST(LuaAllocatorTest, AFreedBlockIsTakenAgainAndFreeingNothingIsHarmless) {
  LuaAllocator allocator;
  void* first = New(allocator, 40);
  Free(allocator, first, 40);
  void* second = New(allocator, 40);
  if (LuaAllocator::PoolsSmallBlocks()) EXPECT_EQ(second, first);
  Free(allocator, second, 40);
  Free(allocator, nullptr, 0);
  EXPECT_EQ(LuaAllocator::Allocate(&allocator, nullptr, 0, 0), nullptr);
}

}  // namespace
