/*
 * Checks how a path is split into the names Lua needs, and that holders of equal paths share one
 * record for as long as one of them remains.
 */
#include <gmock/gmock.h>

#include "lua/ModulePath.h"

namespace {

using host::ModulePath;

TEST(ModulePathTest, APathNamesItsModuleClassAndChunk) {
  struct Case {
    const char* FilePath;
    const char* Module;
    const char* ClassName;
  };
  // Slashes and dots give the same module. The class is what follows the last separator, so "ui/"
  // leaves it empty.
  const Case cases[] = {
      {"ui/level/Item", "ui.level.Item", "Item"},
      {"ui.level.Item", "ui.level.Item", "Item"},
      {"root", "root", "root"},
      {"ui/", "ui.", ""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.FilePath);
    const auto path = ModulePath::Of(each.FilePath);
    EXPECT_EQ(path->FilePath, each.FilePath);
    EXPECT_EQ(path->Module, each.Module);
    EXPECT_EQ(path->ClassName, each.ClassName);
    EXPECT_EQ(path->Chunk, " return  require ('" + std::string(each.Module) + "')");
  }
}

TEST(ModulePathTest, HoldersOfOnePathShareOneRecordThatOutlivesEachButTheLast) {
  auto first = ModulePath::Of("game/Shared");
  const auto second = ModulePath::Of("game/Shared");
  // Compares the addresses of the records, since equal contents would not prove sharing.
  EXPECT_EQ(first.operator->(), second.operator->());
  EXPECT_NE(ModulePath::Of("game/Other").operator->(), second.operator->());
  first = {};
  EXPECT_EQ(second->ClassName, "Shared") << "the other holder keeps it";
}

}  // namespace
