// The spotlight masks as the tutorial's Lua points them.
#include <gtest/gtest.h>

#include <memory>

#include "lua/LuaHost.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiGraphics.h"
#include "ui/GuideCircleController.h"
#include "ui/GuideEventPenetrate.h"
#include "ui/GuideRectController.h"

namespace {

// A 2400 x 1080 screen under the root's canvas at a factor of 1; a 200 x 100 button and a mask.
class UiBindingTest : public LuaHostTest {
 protected:
  void SetUp() override {
    engine::EngineSettings settings;
    settings.Screen = {2400, 1080, 400};
    StartHost(settings);
    auto& canvas = engine::SceneObject::Create("Canvas", &engine::SceneObject::Create("Game"), true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject::Create("Button", &canvas, true).GetRectTransform()->SizeDelta = {200, 100};
    auto& mask = engine::SceneObject::Create("Mask", &canvas, true);
    mask.AddComponent<engine::Image>().ImageMaterial = std::make_shared<engine::Material>();
    Filter = &mask.AddComponent<host::GuideEventPenetrate>();
    Circle = &mask.AddComponent<host::GuideCircleController>();
    StepFrames(1);
  }
  host::GuideEventPenetrate* Filter = nullptr;
  host::GuideCircleController* Circle = nullptr;
};

// Only the circle controller is given a target, yet the filter on the same object reports it as
// targetImage, so ChangeTarget has to pass it on. The radius is half the button's diagonal: half
// of 200 x 100 is 100 and 50, and sqrt(100² + 50²) = 111.803.
TEST_F(UiBindingTest, LuaFindsAMasksControllerOnItsObjectAndPointsItAtATarget) {
  Run(R"(
    local mask = host.SceneObject.Find("Mask")
    local button = host.SceneObject.Find("Game/Canvas/Button")
    host.GuideCircleController.Of(mask):ChangeTarget(button.transform)
  )");
  EXPECT_EQ(Circle->Target(), engine::SceneObject::Find("Button")->GetRectTransform());
  EXPECT_TRUE(
      RunAs<bool>("return host.GuideEventPenetrate.Of(host.SceneObject.Find('Mask')).targetImage == "
                  "host.SceneObject.Find('Button').transform"));
  EXPECT_NEAR(RunAs<double>("return host.GuideCircleController.Of(host.SceneObject.Find('Mask')).radius"), 111.803,
              1e-3);
  // Of answers nil, not an error, for an object that lacks the component.
  EXPECT_TRUE(RunAs<bool>("return host.GuideRectController.Of(host.SceneObject.Find('Mask')) == nil"));

  Run("host.GuideEventPenetrate.Of(host.SceneObject.Find('Mask')):SetTargetImage(nil)");
  EXPECT_EQ(Filter->TargetImage(), nullptr);
}

// "Game" is created without the flag that gives the other objects a rectangle, so its transform is
// of the wrong type for ChangeTarget.
TEST_F(UiBindingTest, ATargetThatIsNotAUiRectangleIsABadArgument) {
  try {
    Run("host.GuideCircleController.Of(host.SceneObject.Find('Mask')):ChangeTarget(host.SceneObject.Find('Game')"
        ".transform)");
    ADD_FAILURE() << "a plain transform was taken";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("bad argument"), std::string::npos) << error.what();
  }
  // The argument is refused before the controller changes, so the target is still unset.
  EXPECT_EQ(Circle->Target(), nullptr);
}

}  // namespace
