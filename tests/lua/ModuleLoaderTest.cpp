/*
 * Checks where the host finds the source of a Lua module, what it reports and how a failed require
 * reads. Packaged modules stand for a device build, and files below the Lua root stand for the
 * development environment. Each test lays out its modules first, then calls StartHost, and asks
 * CustomLoader directly or goes through require. SendStartPlay comes before a require, because no
 * Lua source can be loaded until the Lua system has started. The expected paths follow from the
 * module name, with dots turned into folders.
 */
#include <gmock/gmock.h>

#include "LuaHost.h"
#include "support/LogSwitch.h"

namespace {

using engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;

class ModuleLoaderTest : public LuaHostTest {
 protected:
  // IsEditor is what turns the host to the sources on disk; StartHost without these settings reads
  // the packaged ones.
  static engine::EngineSettings Development() {
    engine::EngineSettings settings;
    settings.IsEditor = true;
    return settings;
  }
  // Built from the content folder rather than asked of the host, so that comparing it with
  // LuaRoot() is a real check.
  std::string LuaRootOnDisk() const { return Content.Root().string() + "/Game/LuaFiles"; }
};

TEST_F(ModuleLoaderTest, DeviceBuildLoadsThePackagedSourceAndLogsItsPathAndText) {
  struct Case {
    const char* Module;
    const char* Path;
  };
  // One name without dots and one with them: "ui.level.Item" becomes "LuaFiles/ui/level/Item.lua".
  const Case cases[] = {{"main", "LuaFiles/main.lua"}, {"ui.level.Item", "LuaFiles/ui/level/Item.lua"}};
  // Line ends and text beyond ASCII come back byte for byte.
  const std::string source = "-- \xE9\x97\x9C\xE5\x8D\xA1\r\nreturn {}\r\n";
  for (const auto& each : cases) PackageModule(each.Module, source);
  auto& system = StartHost();
  const FacadeSilenced silenced;  // the lines go straight to the engine log, which nothing silences

  for (const auto& each : cases) {
    SCOPED_TRACE(each.Module);
    // Drops the lines of the start and of the previous module, since the match below wants exactly
    // two.
    Log.Clear();
    // CustomLoader overwrites its argument with the resolved path, so it gets a copy and not the
    // table's text.
    std::string name = each.Module;
    const auto bytes = system.CustomLoader(name);
    EXPECT_EQ(name, each.Path) << "the resolved path becomes the module's chunk name";
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, source);
    EXPECT_THAT(Log.Lines(), ElementsAre("[info] filePath:" + std::string(each.Path), "[info] " + source));
  }
}

TEST_F(ModuleLoaderTest, DeviceBuildModulesCarryTheirPathAsChunkName) {
  PackageFixture("main");
  PackageFixture("root");
  PackageFixture("ui.level.Item");
  PackageFixture("errors.Broken");
  StartHost();
  SendStartPlay();

  // Lua takes a chunk name that begins with "@" as a file name, which is why the error below reads
  // as path:line.
  EXPECT_EQ(RunAs<std::string>("return require('ui.level.Item').source"), "@LuaFiles/ui/level/Item.lua");
  EXPECT_THAT(ErrorOf("require('errors.Broken')"), HasSubstr("LuaFiles/errors/Broken.lua:3: broken module"));
  const std::string missing = ErrorOf("require('absent.Module')");
  EXPECT_THAT(missing, HasSubstr("LuaFiles/absent/Module.lua"));
  // A failed require leaves no entry behind, so a later one searches again instead of returning a
  // stale value.
  EXPECT_TRUE(Run("return package.loaded['absent.Module']").IsNil());
}

TEST_F(ModuleLoaderTest, DevelopmentEnvironmentReadsSourcesBelowTheLuaRootOnDisk) {
  PlaceModuleOnDisk("main", Fixture("main.lua"));
  PlaceModuleOnDisk("root", Fixture("root.lua"));
  PlaceModuleOnDisk("ui.level.Item", Fixture("ui/level/Item.lua"));
  // Raises an error if run, so picking the wrong source can't go unnoticed.
  PackageModule("ui.level.Item", "error('the packaged copy is for devices')");
  auto& system = StartHost(Development());
  const std::string itemPath = LuaRootOnDisk() + "/ui/level/Item.lua";
  EXPECT_EQ(host::LuaSystem::LuaRoot(), LuaRootOnDisk());

  std::string name = "ui.level.Item";
  const auto bytes = system.CustomLoader(name);
  EXPECT_EQ(name, itemPath);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, Fixture("ui/level/Item.lua"));
  EXPECT_EQ(Log.Entries().size(), 0u) << "nothing is logged in the development environment";

  SendStartPlay();
  EXPECT_EQ(RunAs<std::string>("return require('ui.level.Item').source"), "@" + itemPath);
  EXPECT_THAT(ErrorOf("require('absent.Module')"),
              HasSubstr("no file absent/Module.lua in the game's Lua folder " + LuaRootOnDisk()));
}

TEST_F(ModuleLoaderTest, DevelopmentEnvironmentLeavesEmmyCoreToThePreloadedModules) {
  PlaceModuleOnDisk("main", Fixture("main.lua"));
  PlaceModuleOnDisk("root", Fixture("root.lua"));
  PlaceModuleOnDisk("emmy_core", "return 'read by the host loader'");
  auto& system = StartHost(Development());

  std::string name = "emmy_core";
  // No bytes and an unchanged name mean the loader declines, although a file of that name lies
  // below the Lua root.
  EXPECT_FALSE(system.CustomLoader(name));
  EXPECT_EQ(name, "emmy_core");

  SendStartPlay();
  const std::string error = ErrorOf("require('emmy_core')");
  EXPECT_THAT(error, HasSubstr("module 'emmy_core' not found"));
  EXPECT_THAT(error, HasSubstr("no field package.preload['emmy_core']"));
  EXPECT_THAT(error, testing::Not(HasSubstr("no file"))) << "no file along package.path or package.cpath was tried";
}

// A module lying along package.path, the working folder by default, is not the game's: neither a
// component that binds while its scene loads nor a require after the start runs it.
TEST_F(ModuleLoaderTest, ModulesComeOnlyFromTheGamesOwnSources) {
  PackageFixture("main");
  PackageFixture("root");
  Content.Write("game/PlayButton.lua", "print('stray code ran') return {}");
  StartHost();
  // Lua puts the module name, its dots turned into folders, in place of "?", so the standard path
  // search would find the stray file.
  Run("package.path = '" + Content.Root().string() + "/?.lua'");

  // The scene is loaded before SendStartPlay on purpose: the component binds too early and must
  // report that instead of running the file.
  LoadScene({LuaObject("Play", {Mono("game/PlayButton")})});
  ASSERT_EQ(Exceptions().size(), 1u);
  EXPECT_EQ(Exceptions()[0],
            "LuaMono on \"Play\" binds its module 'game.PlayButton' before the Lua system has started, when no Lua "
            "source can be loaded yet: keep the object inactive in the scene and activate it from Lua (in root's "
            "Awake, say), or add it once the game runs");

  SendStartPlay();
  EXPECT_THAT(ErrorOf("require('game.PlayButton')"),
              HasSubstr("no text asset LuaFiles/game/PlayButton.lua in the resource store's folder " +
                        (Content.Root() / "Game/Resources/Text").string()));
  EXPECT_THAT(Log.Lines(), testing::Not(testing::Contains("[info] stray code ran")));
}

}  // namespace
