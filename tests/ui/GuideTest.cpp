// The tutorial spotlight masks on the root's canvas: where the hole opens, how it shrinks, and
// which touches pass.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/GameContent.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiGraphics.h"
#include "platform/render/ScreenRenderer.h"
#include "ui/Damping.h"
#include "ui/GuideCircleController.h"
#include "ui/GuideRectController.h"

namespace {

using engine::Vector4;
using nlohmann::json;

// Canvas corners seen from a centre at (300, 100) of a 2400 x 1080 canvas.
const float FromBottomLeft = std::hypot(1500.0f, 640.0f);
// Seen from the canvas's centre the bottom-left corner is (-1200, -540), so its offsets from (300,
// 100) are 1500 and 640, about 1630.8; the top-left corner gives 1500 and 440, about 1563.2. The
// right-hand corners are nearer, at 1001.8 and 1104.4.
const float FromTopLeft = std::hypot(1500.0f, 440.0f);
const float FullScreenFromCentre = std::hypot(1200.0f, 540.0f);

// A 2400 x 1080 phone screen: the root's canvas is laid out at a factor of 1, so canvas units are
// pixels and the canvas's centre is the screen's. A 200 x 100 button lies in the Default layer and
// a full-screen mask with its controller in the Guide layer.
class GuideTest : public GameContentTest {
 protected:
  // Writes the material and the scene before LoadGame, so a test that needs another scene has to
  // pass it in here. The controller's type name goes into the scene as given, and an empty
  // maskImage leaves the mask's image without a material.
  void Build(const char* controller, json maskImage = {{"material", "UI/Materials/Guide"}}) {
    Content.WriteJson("Game/Resources/UI/Materials/Guide.mat.json",
                      {{"shader", "UI/Guide"},
                       {"properties", {{"_Center", {0, 0, 0, 0}}, {"_Slider", 0}, {"_SliderX", 0}, {"_SliderY", 0}}}});
    json button = Object("Button", {"Image"});
    button["rect"] = {{"sizeDelta", {200, 100}}};
    json other = Object("Other", {"Image"});
    other["rect"] = {{"sizeDelta", {200, 100}}, {"anchoredPosition", {300, 100}}};
    json mask = Object("Mask");
    mask["rect"] = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
    mask["components"] = json::array(
        {{{"type", "Image"}, {"fields", maskImage}}, {{"type", "GuideEventPenetrate"}}, {{"type", controller}}});
    auto& layers = Root["children"][0]["children"];
    // Each layer is stretched over its parent like the mask, so positions inside it count from the
    // screen's centre: "Other" at (300, 100) lies at pixel (1500, 640).
    for (auto& layer : layers) layer["rect"] = mask["rect"];
    layers[0]["children"] = json::array({button, other});
    layers[3]["children"] = json::array({mask});
    engine::EngineSettings settings;
    settings.Screen = {2400, 1080, 400};
    LoadGame(settings);
  }

  static engine::RectTransform& Rectangle(const char* name) {
    return *engine::SceneObject::Find(name)->GetRectTransform();
  }
  template <class Controller>
  static Controller& Mask() {
    return *engine::SceneObject::Find("Mask")->GetComponent<Controller>();
  }
  static engine::Material& Material() {
    return *engine::SceneObject::Find("Mask")->GetComponent<engine::Image>()->ImageMaterial;
  }
  std::string HitAt(engine::Vector2 point) {
    engine::SceneObject* hit = Engine().Pointer.Raycast(point);
    return hit ? hit->Name() : "nothing";
  }
};

// Half the diagonal of the 200 x 100 button is hypot(100, 50) = 111.803, the smallest circle
// around its centre that holds the whole rectangle. ChangeTarget sets the opening radius at once,
// before another frame runs; the frames after it bring the radius down.
TEST_F(GuideTest, TheCircleOpensOverTheScreenThenShrinksOntoHalfTheTargetsDiagonal) {
  Build("GuideCircleController");
  StepFrames(1);
  auto& circle = Mask<host::GuideCircleController>();
  EXPECT_EQ(circle.ShrinkTime(), 0.1f);
  circle.ChangeTarget(Rectangle("Button"));
  EXPECT_EQ(Material().GetVector("_Center"), (Vector4{0, 0, 0, 0})) << "a centred target on a centred canvas";
  EXPECT_NEAR(Material().GetFloat("_Slider"), FullScreenFromCentre, 1e-2f);
  EXPECT_NEAR(circle.Radius(), 111.803f, 1e-3f);

  StepFrames(1);
  const float firstStep = Material().GetFloat("_Slider");
  EXPECT_LT(firstStep, FullScreenFromCentre);
  EXPECT_GT(firstStep, circle.Radius());
  StepFrames(120);
  EXPECT_NEAR(Material().GetFloat("_Slider"), 111.803f, 1e-2f);
  // Once a step is nearly the drawn radius the material is left alone.
  Material().SetFloat("_Slider", -1);
  // A shrink between two positive radii cannot produce -1, so finding it again after five frames
  // shows that nothing was written.
  StepFrames(5);
  EXPECT_EQ(Material().GetFloat("_Slider"), -1);
}

// _SliderX opens at the larger distance to the bottom-left and top-right corners, 1630.8 against
// 1001.8, and _SliderY at the larger to the top-left and bottom-right ones, 1563.2 against 1104.4.
// Both are measured along a diagonal, not along their own axis.
TEST_F(GuideTest, TheRectangleOpensEachHalfExtentToItsFarthestCornersThenShrinksOntoTheTarget) {
  Build("GuideRectController");
  StepFrames(1);
  auto& rectangle = Mask<host::GuideRectController>();
  rectangle.ChangeTarget(Rectangle("Other"));
  EXPECT_EQ(Material().GetVector("_Center"), (Vector4{300, 100, 0, 0}));
  EXPECT_NEAR(Material().GetFloat("_SliderX"), FromBottomLeft, 1e-2f) << "bottom-left beats top-right";
  EXPECT_NEAR(Material().GetFloat("_SliderY"), FromTopLeft, 1e-2f) << "top-left beats bottom-right";
  EXPECT_EQ(rectangle.TargetOffsetX(), 100);
  EXPECT_EQ(rectangle.TargetOffsetY(), 50);
  StepFrames(120);
  EXPECT_NEAR(Material().GetFloat("_SliderX"), 100, 1e-2f);
  EXPECT_NEAR(Material().GetFloat("_SliderY"), 50, 1e-2f);
}

TEST_F(GuideTest, ALaterTargetReopensFromTheScreenAroundItsCentreAndKeepsTheSpringsVelocity) {
  Build("GuideCircleController");
  StepFrames(1);
  auto& circle = Mask<host::GuideCircleController>();
  circle.ChangeTarget(Rectangle("Button"));
  StepFrames(3);
  // Read before the second ChangeTarget, to show that the call resets the centre and the radius
  // but leaves the velocity, which is negative because the radius is falling.
  const float velocity = circle.ShrinkVelocity();
  EXPECT_LT(velocity, 0);
  circle.ChangeTarget(Rectangle("Other"));
  EXPECT_EQ(circle.ShrinkVelocity(), velocity);
  EXPECT_EQ(Material().GetVector("_Center"), (Vector4{300, 100, 0, 0}));
  EXPECT_NEAR(Material().GetFloat("_Slider"), FromBottomLeft, 1e-2f);
  EXPECT_EQ(circle.Target(), &Rectangle("Other"));
}

TEST_F(GuideTest, ATargetGivenBeforeTheFirstFrameIsKept) {
  Build("GuideCircleController");
  // No frame has run yet, so a set-up that cleared the target or the centre in the first frame
  // would fail here.
  auto& circle = Mask<host::GuideCircleController>();
  circle.ChangeTarget(Rectangle("Other"));
  StepFrames(1);
  EXPECT_EQ(circle.Target(), &Rectangle("Other"));
  EXPECT_EQ(Material().GetVector("_Center"), (Vector4{300, 100, 0, 0}));
  EXPECT_LT(Material().GetFloat("_Slider"), FromBottomLeft) << "the shrink has begun";
  EXPECT_THAT(Exceptions(), testing::IsEmpty());
}

TEST_F(GuideTest, TouchesPassTheMaskOnlyInsideTheTargetsRectangle) {
  Build("GuideCircleController");
  StepFrames(1);
  EXPECT_EQ(HitAt({1200, 540}), "Mask") << "without a target the mask blocks every touch";
  Mask<host::GuideCircleController>().ChangeTarget(Rectangle("Button"));
  StepFrames(120);
  EXPECT_EQ(HitAt({1200, 540}), "Button");
  // The button spans 200 x 100 around (1200, 540), so this point is exactly its corner: the edge
  // counts as inside.
  EXPECT_EQ(HitAt({1300, 590}), "Button") << "the target's corner";
  // Inside the drawn circle (radius 111.8) but outside the rectangle.
  EXPECT_EQ(HitAt({1305, 540}), "Mask");
  EXPECT_EQ(HitAt({1200, 645}), "Mask");
  EXPECT_EQ(HitAt({1500, 640}), "Mask") << "the other button is under the mask too";
  engine::SceneObject::Destroy(Rectangle("Button").Owner());
  StepFrames(1);
  EXPECT_EQ(HitAt({1200, 540}), "Mask") << "a target that is gone counts as none";
}

TEST_F(GuideTest, AMaskWithoutAMaterialStopsItsSetUpWithOneExceptionLine) {
  Build("GuideCircleController", json::object());
  // Three frames and a single line show that the failed set-up is not repeated each frame.
  StepFrames(3);
  EXPECT_THAT(Exceptions(), testing::ElementsAre("The mask \"Mask\" has no image with a material"));
}

TEST(DampingTest, SmoothDampIsACriticallyDampedStepThatNeverPassesItsTarget) {
  struct Case {
    const char* Name;
    float Current, Target, Velocity, Time, DeltaTime;
    float Output, VelocityAfter;
  };
  // From the formula, step for step: x = 2 / T * dt, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
  const float x = 2 / 0.1f * (1 / 60.0f);
  // With T = 0.1 and dt = 1/60, x is 1/3, k about 0.7167 and temp 333.3, so "shrinking" goes from
  // 1100 to about 1055.5 with a velocity of about -4778. The results are compared exactly, so the
  // order of the float operations matters here.
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float temp = (0 + 20 * 1000.0f) * (1 / 60.0f);
  const Case cases[] = {
      {"shrinking", 1100, 100, 0, 0.1f, 1 / 60.0f, 100 + (1000 + temp) * k, (0 - 20 * temp) * k},
      {"overshoot down", 10, 0, -1000, 0.1f, 0.1f, 0, 0},
      {"overshoot up", 0, 10, 1000, 0.1f, 0.1f, 10, 0},
      {"at the target", 5, 5, 0, 0.1f, 0.1f, 5, 0},
  };
  // In "overshoot down" temp is (-1000 + 20 * 10) * 0.1 = -80 and the raw step would end at (10 -
  // 80) / 6.8, about -10.3, past the target. The result is then the target itself, with the
  // velocity cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    float velocity = c.Velocity;
    EXPECT_EQ(host::SmoothDamp(c.Current, c.Target, velocity, c.Time, c.DeltaTime), c.Output);
    EXPECT_EQ(velocity, c.VelocityAfter);
  }
  float fromZero = 0, fromSmallest = 0;
  EXPECT_EQ(host::SmoothDamp(1, 0, fromZero, 0, 0.01f), host::SmoothDamp(1, 0, fromSmallest, 0.0001f, 0.01f))
      << "a smoothing time of 0 counts as 0.0001";
  EXPECT_EQ(fromZero, fromSmallest);
}

TEST(DampingTest, NearlyEqualAllowsAMillionthOfTheLargerMagnitude) {
  EXPECT_TRUE(host::NearlyEqual(1000000, 1000000.5f));
  EXPECT_FALSE(host::NearlyEqual(1000000, 1000002));
  // A tolerance relative to 0 would be 0, so a tiny absolute one applies: 7 times the smallest
  // denormal passes, while 1e-40, some 71,000 times it, does not.
  EXPECT_TRUE(host::NearlyEqual(0, std::numeric_limits<float>::denorm_min() * 7));
  EXPECT_FALSE(host::NearlyEqual(0, 1e-40f));
  EXPECT_FALSE(host::NearlyEqual(111.8f, 111.9f));
}

}  // namespace

// The masks as a snapshot draws them, with a red mask over the black screen: the hole lies where
// the material says, in canvas units, right after ChangeTarget, during the shrink and after it.
class GuideSnapshotTest : public GuideTest, public testing::WithParamInterface<const char*> {
 protected:
  // The mask is drawn at about half alpha over black, so a covered pixel has red near 128 and
  // green near 0, which clears the margin of 100.
  static bool Darkened(render::Rgba pixel) { return pixel.R > pixel.G + 100; }
  // A screen point, y from the bottom.
  render::Rgba At(int x, int y) {
    // Picture rows count from the top: y = 5 of 1080 becomes row 1074. Each call renders again and
    // so sees the material's present values.
    const render::Picture picture = _renderer.Render();
    return picture.At(x, picture.Height() - 1 - y);
  }
  // Points 4 pixels inside and outside the hole's edge, right of and above the centre of the
  // screen, where the target lies; an edge beyond the screen is not looked at.
  void ExpectTheHoleWhereTheMaterialSays(bool circle) {
    // A circle has one radius for both directions, a rectangle a half extent for each. After the
    // shrink the rectangle is probed at x 1296 and 1304, and at y 586 and 594.
    const float right = circle ? Material().GetFloat("_Slider") : Material().GetFloat("_SliderX");
    const float up = circle ? right : Material().GetFloat("_SliderY");
    EXPECT_FALSE(Darkened(At(1200, 540))) << "the target's centre";
    if (1200 + right + 4 < 2400) {
      EXPECT_FALSE(Darkened(At(static_cast<int>(1200 + right - 4), 540))) << "inside, right: " << right;
      EXPECT_TRUE(Darkened(At(static_cast<int>(1200 + right + 4), 540))) << "outside, right: " << right;
    }
    if (540 + up + 4 < 1080) {
      EXPECT_FALSE(Darkened(At(1200, static_cast<int>(540 + up - 4)))) << "inside, up: " << up;
      EXPECT_TRUE(Darkened(At(1200, static_cast<int>(540 + up + 4)))) << "outside, up: " << up;
    }
  }

 private:
  render::ScreenRenderer _renderer;
};

TEST_P(GuideSnapshotTest, TheHoleIsDrawnWhereTheMaterialPutsItAsItShrinks) {
  const bool circle = std::string(GetParam()) == "GuideCircleController";
  Build(GetParam(), {{"material", "UI/Materials/Guide"}, {"color", "#FF000080"}});
  Material().Shader = circle ? "UI/GuideCircle" : "UI/GuideRect";
  StepFrames(1);
  auto* target = &Rectangle("Button");
  if (circle)
    Mask<host::GuideCircleController>().ChangeTarget(*target);
  else
    Mask<host::GuideRectController>().ChangeTarget(*target);
  {
    SCOPED_TRACE("right after ChangeTarget: the whole screen is open");
    EXPECT_FALSE(Darkened(At(5, 5)));
    EXPECT_FALSE(Darkened(At(2395, 1075)));
  }
  StepFrames(3);
  {
    SCOPED_TRACE("during the shrink");
    const float drawn = Material().GetFloat(circle ? "_Slider" : "_SliderX");
    // Still larger than the final size, so the hole is caught in motion. The upper bound of 1000
    // keeps the right-hand edge on the screen, at 2200 or less, so that its probes are not
    // skipped.
    EXPECT_GT(drawn, circle ? 112.0f : 101.0f);
    EXPECT_LT(drawn, 1000.0f);
    ExpectTheHoleWhereTheMaterialSays(circle);
  }
  StepFrames(60);
  {
    SCOPED_TRACE("after the shrink");
    EXPECT_NEAR(Material().GetFloat(circle ? "_Slider" : "_SliderX"), circle ? 111.8f : 100.0f, 0.1f);
    ExpectTheHoleWhereTheMaterialSays(circle);
    EXPECT_TRUE(Darkened(At(5, 5)));
  }
}

// The string both names the component in the scene and picks the branch in the test, so it must be
// the controller's exact type name.
INSTANTIATE_TEST_SUITE_P(BothMasks, GuideSnapshotTest, testing::Values("GuideCircleController", "GuideRectController"));
