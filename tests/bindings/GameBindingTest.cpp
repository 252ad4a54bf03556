// The root as Lua reaches it: the published root, the interstitial flag and the system references,
// read and written from Lua and seen by every host caller; the panels a script registers.
#include <gtest/gtest.h>

#include "advert/AdvertSystem.h"
#include "core/Game.h"
#include "lua/LuaHost.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"

namespace {

class GameBindingTest : public LuaHostTest {
 protected:
  void SetUp() override {
    auto& lua = StartHost();
    auto& root = engine::SceneObject::Create("Game");
    TheRoot = &root.AddComponent<host::Game>();
    // Sits on the root's object but is not assigned to the root, so advertSystem reads as nil in
    // Lua until a test sets it.
    Advert = &root.AddComponent<host::AdvertSystem>();
    TheRoot->luaSystem = &lua;
    host::Game::I = TheRoot;
  }
  host::Game* TheRoot = nullptr;
  host::AdvertSystem* Advert = nullptr;
};

TEST_F(GameBindingTest, LuaReadsAndWritesTheRootAndItsMembers) {
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.luaSystem.gameObject.name == 'Lua'"));
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.advertSystem == nil and host.Game.I.HotUpdateSystem == nil"));

  Run("host.Game.I.IsPlayInserSuccess = true");
  EXPECT_TRUE(TheRoot->IsPlayInserSuccess);
  TheRoot->advertSystem = Advert;
  EXPECT_TRUE(RunAs<bool>("return host.Game.I.advertSystem.gameObject == host.Game.I.gameObject"));
  // Assigning nil in Lua clears the host's own reference, so Get() then yields a null pointer.
  Run("host.Game.I.advertSystem = nil");
  EXPECT_EQ(TheRoot->advertSystem.Get(), nullptr);
}

TEST_F(GameBindingTest, AWriteOfIReplacesTheRootEveryHostCallerSees) {
  auto& other = engine::SceneObject::Create("Other").AddComponent<host::Game>();
  // The names cross here: the Lua global other holds the first root, TheRoot, while the C++
  // variable other is the second one. Once the host has published the second, the write from Lua
  // must bring TheRoot back.
  SetGlobal("other", Run("return host.Game.I"));
  host::Game::I = &other;
  Run("host.Game.I = other");
  EXPECT_EQ(host::Game::I.Get(), TheRoot);
  Run("host.Game.I = nil");
  EXPECT_EQ(host::Game::I.Get(), nullptr);
}

}  // namespace

namespace {

// The root's static members read the scene and the build settings; its methods step and scale.
class GameMembersTest : public LuaHostTest {
 protected:
  void SetUp() override {
    // The channel is authored by name and read back as an enumeration value. OpenLog and
    // OpenTestAD differ, so a reader that returned one fixed value would fail.
    Content.WriteJson("Game/Resources/VersionToolData.asset.json",
                      {{"type", "VersionToolData"},
                       {"fields", {{"androidChannel", "Amazon"}, {"OpenLog", false}, {"OpenTestAD", true}}}});
    StartHost();
    LoadScene({nlohmann::json::object(
        {{"name", "Game"},
         {"components", {{{"type", "Game"}}}},
         {"children", {{{"name", "Canvas"}, {"rect", true}, {"components", {{{"type", "CanvasScaler"}}}}}}}})});
    host::Game::I = Object("Game").GetComponent<host::Game>();
  }
};

TEST_F(GameMembersTest, StaticMembersReadTheSuffixTheCanvasAndTheBuildSettings) {
  EXPECT_EQ(RunAs<std::string>("return host.Game.SystemSuffix"), "System");
  EXPECT_THAT(ErrorOf("host.Game.SystemSuffix = 'Service'"),
              testing::HasSubstr("Game has no writable static member 'SystemSuffix'"));
  EXPECT_TRUE(RunAs<bool>(R"(
    return host.Game.CanvasTrans.gameObject.name == 'Canvas'
       and host.Game.CurrentAndroidChannel == host.AndroidChannel.Amazon
       and host.Game.VData.androidChannel == host.AndroidChannel.Amazon
       and host.Game.IsOpenTestAD and host.Game.VData.OpenTestAD and not host.Game.VData.OpenLog)"));
}

TEST_F(GameMembersTest, SetMatchWidthOrHeightScalesTheCanvasFromLua) {
  Run("host.Game.I:SetMatchWidthOrHeight(true, false)");
  const auto* scaler = Object("Game/Canvas").GetComponent<engine::CanvasScaler>();
  // The arguments (true, false) give a match of 1 and a reference of 2400 by 1080.
  EXPECT_EQ(scaler->MatchWidthOrHeight, 1.0f);
  EXPECT_EQ(scaler->ReferenceResolution, (engine::Vector2{2400, 1080}));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "SetMatchWidthOrHeight Start Action"));
  EXPECT_EQ(
      RunAs<double>("return host.SceneObject.Find('Game/Canvas'):GetComponent('CanvasScaler').matchWidthOrHeight"),
      1.0);
  Run("host.Game.I:Update()");  // no system registered: a step with nothing to step
}

TEST_F(GameMembersTest, AScriptRegistersAPanelByItsClassName) {
  Content.WriteJson("Game/Resources/MainPanel.prefab.json",
                    {{"name", "Authored"}, {"rect", true}, {"components", {{{"type", "MainPanel"}}}}});
  // Puts a MainPanel component under the file name TipPanel, so the requested class and the one in
  // the template disagree.
  Content.WriteJson("Game/Resources/TipPanel.prefab.json",
                    {{"name", "Authored"}, {"rect", true}, {"components", {{{"type", "MainPanel"}}}}});
  // The second AddPanel must hand back the panel made by the first, and the object takes the class
  // name in place of the authored one.
  EXPECT_TRUE(RunAs<bool>(R"(
    local game = host.Game.I
    local panel = game:AddPanel('MainPanel')
    return panel == game:AddPanel('MainPanel') and panel.gameObject.name == 'MainPanel'
       and panel.gameObject.activeSelf and panel.game == game and panel.tier == host.PanelTier.Default)"));
  EXPECT_TRUE(RunAs<bool>("return host.Game.I:AddPanel('TipPanel') == nil"))
      << "the template under that name carries another class of panel";
  // A missing template raises a Lua error, whereas the mismatch above yields nil.
  EXPECT_THAT(ErrorOf("host.Game.I:AddPanel('LoadPanel')"),
              testing::HasSubstr("No panel template \"LoadPanel\" in the resource store"));
}

}  // namespace
