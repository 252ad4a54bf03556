#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Resources.h"
#include "support/TestContent.h"
#include "update/IOHelper.h"
#include "update/LuaSourcePacker.h"

namespace {

namespace fs = std::filesystem;
using host::LuaSourcePacker;

class LuaSourcePackerTest : public EngineTest {
 protected:
  fs::path Packed() const { return Content.Root() / "Game/Resources/Text/LuaFiles"; }
  std::string LoadedText(const std::string& path) {
    const auto asset = Engine().Resources.Load<engine::TextAsset>(path);
    return asset ? asset->Text() : "(none)";
  }
};

TEST_F(LuaSourcePackerTest, SourcesBecomeTextAssetsUnderTheirModulePaths) {
  Content.Write("Game/LuaFiles/main.lua", "\xEF\xBB\xBFprint('main')");
  Content.Write("Game/LuaFiles/ui/bar.lua", std::string("\xFF\xFEr\x00", 4));
  Content.Write("Game/LuaFiles/ui/bar.lua.meta", "editor data");
  const auto packed = LuaSourcePacker::Pack(Content.Root());
  EXPECT_EQ(packed.Folder, Packed());
  EXPECT_EQ(packed.FileCount, 2);
  StartEngine();
  // The packed file is main.lua.txt; resource paths leave out the last extension, so the asset
  // keeps the name of its source. Both byte order marks are gone, and the UTF-16 source arrives as
  // plain "r".
  EXPECT_EQ(LoadedText("Text/LuaFiles/main.lua"), "print('main')");
  EXPECT_EQ(LoadedText("Text/LuaFiles/ui/bar.lua"), "r");
  EXPECT_FALSE(fs::exists(Packed() / "ui/bar.lua.meta.txt"));
}

TEST_F(LuaSourcePackerTest, ADeletedSourceLeavesNoStaleCopy) {
  Content.Write("Game/LuaFiles/main.lua", "print('main')");
  Content.Write("Game/LuaFiles/old/gone.lua", "return {}");
  LuaSourcePacker::Pack(Content.Root());
  Content.Remove("Game/LuaFiles/old");
  // The second pack must drop the folder old/, not just lay new copies over the earlier ones.
  EXPECT_EQ(LuaSourcePacker::Pack(Content.Root()).FileCount, 1);
  EXPECT_FALSE(fs::exists(Packed() / "old"));
}

TEST_F(LuaSourcePackerTest, WithoutSourcesThePackedCopyStays) {
  Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", "print('main')");
  // A missing source folder has to be noticed before the old copy is cleared.
  EXPECT_THROW(LuaSourcePacker::Pack(Content.Root()), host::DirectoryNotFoundError);
  EXPECT_TRUE(fs::exists(Packed() / "main.lua.txt"));
}

TEST_F(LuaSourcePackerTest, TheFirstUnpackedSourceIsOneNewerThanItsCopyOrWithoutOne) {
  struct Case {
    const char* Name;
    const char* Touched;  // made newer than its copy after packing; none: nothing
    const char* Added;    // written after packing; none: nothing
    std::optional<fs::path> Unpacked;
  };
  const Case cases[] = {
      {"all packed", nullptr, nullptr, std::nullopt},
      {"an edited module in a folder", "Game/LuaFiles/ui/bar.lua", nullptr, fs::path("ui/bar.lua")},
      {"a new module", nullptr, "Game/LuaFiles/ui/deep/new.lua", fs::path("ui/deep/new.lua")},
      {"an edited editor file", "Game/LuaFiles/ui/bar.lua.meta", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Content.Remove("Game");
    Content.Write("Game/LuaFiles/main.lua", "print('main')");
    Content.Write("Game/LuaFiles/ui/bar.lua", "return {}");
    Content.Write("Game/LuaFiles/ui/bar.lua.meta", "editor data");
    LuaSourcePacker::Pack(Content.Root());
    if (c.Touched)
      fs::last_write_time(Content.Root() / c.Touched, fs::file_time_type::clock::now() + std::chrono::minutes(1));
    if (c.Added) Content.Write(c.Added, "return 1");
    EXPECT_EQ(LuaSourcePacker::FirstUnpacked(Content.Root()), c.Unpacked);
  }
  Content.Remove("Game/LuaFiles");
  EXPECT_EQ(LuaSourcePacker::FirstUnpacked(Content.Root()), std::nullopt) << "no sources, nothing unpacked";
}

}  // namespace
