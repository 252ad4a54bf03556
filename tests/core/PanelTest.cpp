/*
 * Adds panels to a running game from prefab templates and checks where they hang, when they are
 * stepped and released, and what a bad template leaves behind. A test writes its templates, and
 * where needed edits the root description, before StartGame, then calls AddPanel. The panel
 * classes write their life-cycle calls to the same journal as the systems, so one list shows the
 * order of both.
 */
#include <gmock/gmock.h>

#include "GameContent.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tweening.h"

namespace {

using testing::ElementsAre;

// Entries take their prefix from TypeName(), so the derived classes need no code of their own.
// Initialize runs the base first, so its entry appears only if the base did not throw.
class JournalPanel : public host::Panel {
 public:
  void EachFrame() override { Journal().push_back(std::string(TypeName()) + ".EachFrame"); }
  void Release() override { Journal().push_back(std::string(TypeName()) + ".Release"); }
  void Initialize() override {
    host::Panel::Initialize();
    Journal().push_back(std::string(TypeName()) + ".Initialize");
  }
};

class FirstPanel : public JournalPanel {
  ENGINE_TYPE_NAME(FirstPanel)
};

class SecondPanel : public JournalPanel {
  ENGINE_TYPE_NAME(SecondPanel)
};

class PanelTest : public GameContentTest {
 protected:
  // The templates name their panel component by type string, so both classes are registered before
  // a test can load one. SetUp runs for each test, hence RegisterOnce.
  void SetUp() override {
    GameContentTest::SetUp();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<FirstPanel>>();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<SecondPanel>>();
  }

  // The object is called "Authored" plus the type so that a test can tell a renamed instance from
  // one that kept its template's name. The tier names the layer the panel should hang under.
  void WritePanelTemplate(const std::string& type, const char* tier) {
    nlohmann::json panel = Object("Authored" + type);
    panel["rect"] = {{"anchoredPosition", {10, 20}}};
    panel["components"].push_back({{"type", type}, {"fields", {{"tier", tier}}}});
    Content.WriteJson("Game/Resources/" + type + ".prefab.json", panel);
  }
};

TEST_F(PanelTest, PanelsHangUnderTheirLayerHiddenAndAreRegisteredOnce) {
  WritePanelTemplate("FirstPanel", "PopUp");
  StartGame();
  auto* first = TheGame().AddPanel<FirstPanel>();
  ASSERT_NE(first, nullptr);
  // A second add must hand back the same panel, and the single Initialize entry shows that it was
  // not set up again.
  EXPECT_EQ(TheGame().AddPanel<FirstPanel>(), first);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "FirstPanel.Initialize"), 1);
  EXPECT_EQ(first->Owner().Name(), "FirstPanel");
  EXPECT_EQ(first->Owner().Parent()->Name(), "PopUp");
  EXPECT_EQ(first->Owner().GetRectTransform()->AnchoredPosition, (engine::Vector2{10, 20}));
  EXPECT_FALSE(first->Owner().ActiveSelf());
  EXPECT_EQ(first->game.Get(), &TheGame());
}

TEST_F(PanelTest, PanelsFollowTheSystemsInEveryFrameAndInTheRelease) {
  WritePanelTemplate("FirstPanel", "Default");
  WritePanelTemplate("SecondPanel", "Guide");
  StartGame();
  // SecondPanel goes in first, so the expected order can come only from registration and not from
  // the names.
  TheGame().AddPanel<SecondPanel>();
  TheGame().AddPanel<FirstPanel>();
  Journal().clear();
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("AdvertSystem.EachFrame", "HotUpdateSystem.EachFrame", "LuaSystem.EachFrame",
                                     "SecondPanel.EachFrame", "FirstPanel.EachFrame"))
      << "hidden panels are stepped too";
  Journal().clear();
  // Ends the engine inside the test body, so the release calls are in the journal before it is
  // compared.
  TearDownEngine();
  EXPECT_THAT(Journal(), ElementsAre("AdvertSystem.Release", "HotUpdateSystem.Release", "LuaSystem.Release",
                                     "SecondPanel.Release", "FirstPanel.Release"));
}

TEST_F(PanelTest, AMissingLayerLeavesThePanelAtTheTopLevel) {
  WritePanelTemplate("FirstPanel", "Curtain");
  // Drops the last layer under the root's first child, which has to be the Curtain layer the
  // template asks for. This must happen before StartGame builds the tree.
  auto& layers = Root["children"][0]["children"];
  layers.erase(layers.end() - 1);
  StartGame();
  EXPECT_EQ(TheGame().AddPanel<FirstPanel>()->Owner().Parent(), nullptr);
}

TEST_F(PanelTest, TemplatesWithoutAPanelOrMissingRegisterNothing) {
  Content.WriteJson("Game/Resources/SecondPanel.prefab.json", Object("NotAPanel", {"Canvas"}));
  StartGame();
  const auto rootsBefore = Engine().Roots().size();
  // FirstPanel has no template at all, while SecondPanel's template loads but holds no panel
  // component. The root count is taken after a frame, when the useless instance must be gone.
  EXPECT_THROW(TheGame().AddPanel<FirstPanel>(), std::runtime_error);
  EXPECT_THROW(TheGame().AddPanel<SecondPanel>(), std::runtime_error);
  StepFrames(1);
  EXPECT_EQ(Engine().Roots().size(), rootsBefore) << "the instance without a panel is gone again";
  EXPECT_TRUE(TheGame().Panels().Keys().empty());
}

}  // namespace

namespace {

TEST_F(PanelTest, APanelsOpenTweenHoldsTheTweenUntilItIsKilled) {
  WritePanelTemplate("FirstPanel", "PopUp");
  StartGame();
  auto* panel = TheGame().AddPanel<FirstPanel>();
  panel->openTween = &tween::Shortcuts::Scale(panel->GetTransform(), {1, 1, 1}, 0.25f);
  // The frame counts bracket the 0.25 s tween: 5 frames must take less than that and 25 at least
  // that much, so a frame step between 0.01 s and just under 0.05 s fits.
  StepFrames(5);
  EXPECT_TRUE(panel->openTween->IsPlaying());
  StepFrames(20);
  EXPECT_FALSE(panel->openTween);  // done and killed: the handle reads empty, never another tween
}

}  // namespace
