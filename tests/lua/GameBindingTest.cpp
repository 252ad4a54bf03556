// The root as Lua reaches it: the published root, the interstitial flag and the system references,
// read and written from Lua and seen by every host caller.
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "advert/AdvertSystem.h"
#include "core/Game.h"
#include "platform/engine/SceneObject.h"

namespace {

// The root and the advert system share one object, while the Lua system sits on its own object
// named "Lua". The advert system is not assigned to the root here, so the tests can first see an
// unset reference.
class GameBindingTest : public LuaHostTest {
 protected:
  void SetUp() override {
    auto& lua = StartHost();
    auto& root = engine::SceneObject::Create("Game");
    TheRoot = &root.AddComponent<host::Game>();
    Advert = &root.AddComponent<host::AdvertSystem>();
    TheRoot->luaSystem = &lua;
    host::Game::I = TheRoot;
  }
  host::Game* TheRoot = nullptr;
  host::AdvertSystem* Advert = nullptr;
};

TEST_F(GameBindingTest, LuaReadsAndWritesTheRootAndItsMembers) {
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.luaSystem.gameObject.name == 'Lua'"));
  // A reference that was never set reads as nil in Lua, and writing nil below clears the host's
  // reference to null.
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.advertSystem == nil and host.Game.I.HotUpdateSystem == nil"));

  Run("host.Game.I.IsPlayInserSuccess = true");
  EXPECT_TRUE(TheRoot->IsPlayInserSuccess);
  TheRoot->advertSystem = Advert;
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.advertSystem.gameObject == host.Game.I.gameObject"));
  Run("host.Game.I.advertSystem = nil");
  EXPECT_EQ(TheRoot->advertSystem.Get(), nullptr);
}

TEST_F(GameBindingTest, AWriteOfIReplacesTheRootEveryHostCallerSees) {
  auto& other = engine::SceneObject::Create("Other").AddComponent<host::Game>();
  // Lua's global "other" holds the original root, while the C++ variable of that name is the new
  // one. The script's write therefore puts TheRoot back.
  SetGlobal("other", Run("return host.Game.I"));
  host::Game::I = &other;
  Run("host.Game.I = other");
  EXPECT_EQ(host::Game::I.Get(), TheRoot);
  Run("host.Game.I = nil");
  EXPECT_EQ(host::Game::I.Get(), nullptr);
}

}  // namespace
