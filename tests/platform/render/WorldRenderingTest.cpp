// The world drawn through the cameras before the canvases: where a sprite lands for its object's
// position, scale and rotation, its flips and colour, the sorting of one sprite against another,
// what a camera's size, position, background and culling do, and the UI over it all.
#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/ScreenRenderer.h"
#include "support/TestContent.h"

namespace {

using nlohmann::json;
using render::Rgba;

constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Green{0, 255, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};
constexpr Rgba White{255, 255, 255, 255};
constexpr Rgba Grey{128, 128, 128, 255};  // the cameras' background here
constexpr Rgba Black{0, 0, 0, 255};
constexpr Rgba Yellow{255, 255, 0, 255};
// A quaternion holds the sine and cosine of half the angle, so a turn of 90 degrees takes those of
// 45, as its z and w.
constexpr float QuarterTurn = 0.70710678f;  // sin and cos of 45 degrees: a quaternion of 90 about z

json Placed(json position, json more = json::object()) {
  more["position"] = std::move(position);
  return more;
}

// The layer is the object's own, which a camera's culling mask tests. The sorting layer that
// decides the drawing order is a different thing and goes in fields as sortingLayerName.
json SpriteObject(const std::string& name, json transform, json fields = json::object(), int layer = 0) {
  if (!fields.contains("sprite")) fields["sprite"] = "Sprite/Quarters";
  return {{"name", name},
          {"layer", layer},
          {"transform", std::move(transform)},
          {"components", json::array({{{"type", "SpriteRenderer"}, {"fields", std::move(fields)}}})}};
}

// The orthographic size is half the height of the view: 0.5 shows one world unit over the screen's
// 100 rows. The background is set last, so that every camera here has the Grey the tests look for.
json CameraObject(json fields = json::object(), json position = {0, 0, -10}) {
  if (!fields.contains("orthographicSize")) fields["orthographicSize"] = 0.5;
  fields["backgroundColor"] = "#808080";
  return {{"name", "Camera"},
          {"transform", {{"position", std::move(position)}}},
          {"components", json::array({{{"type", "Camera"}, {"fields", std::move(fields)}}})}};
}

// A 200 x 100 screen under a camera of size 0.5 at the origin: 100 pixels to a world unit, so a
// sprite's pixel covers a screen pixel and the world's origin is the screen's centre.
class WorldRenderingTest : public EngineTest {
 protected:
  void SetUp() override {
    // A 20 x 20 sprite of four quarters: red and green on top, blue and white below.
    render::Picture quarters(20, 20);
    // Picture rows count from the top, so y below 10 is the upper half. At 100 pixels to a unit
    // the sprite is 0.2 units wide and high.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) quarters.Set(x, y, y < 10 ? (x < 10 ? Red : Green) : (x < 10 ? Blue : White));
    std::filesystem::create_directories(Content.Root() / "Game/Resources/Sprite");
    quarters.WritePng(Content.Root() / "Game/Resources/Sprite/Quarters.png");
    render::Picture white(20, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) white.Set(x, y, White);
    white.WritePng(Content.Root() / "Game/Resources/Sprite/White.png");
  }

  // Draws once, straight after loading, and At reads only that picture. Whatever a test wants to
  // see therefore has to be in the scene it passes in.
  void Show(json objects) {
    Content.WriteJson("Game/Scenes/World.scene.json", {{"objects", std::move(objects)}});
    engine::EngineSettings settings;
    settings.Screen = {200, 100, 160};
    StartEngine(settings);
    Engine().Scenes.LoadScene("World");
    _picture = std::make_unique<render::Picture>(render::ScreenRenderer().Render());
  }

  // A pixel by its screen point: x from the left, y from the bottom, as the engine counts.
  Rgba At(int x, int y) const { return _picture->At(x, _picture->Height() - 1 - y); }

 private:
  std::unique_ptr<render::Picture> _picture;
};

// Unmoved, the sprite covers columns 90 to 110 and rows 40 to 60, and the points 5 pixels from its
// centre fall in the middle of the four quarters. Moving it by (0.5, 0.2) shifts it by 50 and 20
// pixels, to a centre at (150, 70).
TEST_F(WorldRenderingTest, ASpriteIsPlacedByItsObjectsPositionScaleAndRotationAndFlipped) {
  const struct {
    const char* What;
    json Transform;
    // In the scaled case the sprite is 60 pixels wide, columns 70 to 130, so the points at 75 and
    // 125 would be background without the scale, while the rows stay as they were.
    json Fields;
    // Screen points of the sprite's upper-left, upper-right, lower-left and lower-right quarters.
    std::array<std::pair<int, int>, 4> Points;
    // Listed in the order of the points, by place on the screen and not by place in the sprite.
    // After a quarter turn anticlockwise the upper-right green is at the upper left and white,
    // from below it, at the upper right. The tint #FFFF00 takes away the blue channel, so blue
    // turns black and white turns yellow.
    std::array<Rgba, 4> Expected;
  } cases[] = {
      {"at the origin", Placed({0, 0, 0}), {}, {{{95, 55}, {105, 55}, {95, 45}, {105, 45}}}, {Red, Green, Blue, White}},
      {"moved right and up",
       Placed({0.5, 0.2, 0}),
       {},
       {{{145, 75}, {155, 75}, {145, 65}, {155, 65}}},
       {Red, Green, Blue, White}},
      {"scaled 3 times across, once up",
       Placed({0, 0, 0}, {{"scale", {3, 1, 1}}}),
       {},
       {{{75, 55}, {125, 55}, {75, 45}, {125, 45}}},
       {Red, Green, Blue, White}},
      {"turned a quarter anticlockwise",
       Placed({0, 0, 0}, {{"rotation", {0, 0, QuarterTurn, QuarterTurn}}}),
       {},
       {{{95, 55}, {105, 55}, {95, 45}, {105, 45}}},
       {Green, White, Red, Blue}},
      {"flipped left to right",
       Placed({0, 0, 0}),
       {{"flipX", true}},
       {{{95, 55}, {105, 55}, {95, 45}, {105, 45}}},
       {Green, Red, White, Blue}},
      {"flipped upside down",
       Placed({0, 0, 0}),
       {{"flipY", true}},
       {{{95, 55}, {105, 55}, {95, 45}, {105, 45}}},
       {Blue, White, Red, Green}},
      {"multiplied by its colour",
       Placed({0, 0, 0}),
       {{"color", "#FFFF00"}},
       {{{95, 55}, {105, 55}, {95, 45}, {105, 45}}},
       {Red, Green, Black, Yellow}},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(check.What);
    Show(json::array({CameraObject(), SpriteObject("Hero", check.Transform, check.Fields)}));
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(At(check.Points[i].first, check.Points[i].second), check.Expected[i]) << i;
    EXPECT_EQ(At(5, 5), Grey) << "the camera's background beyond the sprite";
    // The next case writes the same scene file again and starts its own engine.
    TearDownEngine();
  }
}

TEST_F(WorldRenderingTest, SpritesAreSortedByLayerThenOrderThenSceneOrder) {
  // Written before Show starts the engine. The list's order is the drawing order, so Front comes
  // over Default whatever the sprites' own order numbers are.
  Content.Write("Game/ProjectSettings.json", R"({"sortingLayers": ["Back", "Default", "Front"]})");
  // Each pair overlaps at the screen point of the case: the second named is drawn on top.
  const auto at = [](float x) { return Placed({x, 0, 0}); };
  // An evenly white sprite takes on exactly its tint, so the colour at a point names the sprite on
  // top there.
  const auto white = [](json fields) {
    fields["sprite"] = "Sprite/White";
    return fields;
  };
  Show(json::array(
      {CameraObject(), SpriteObject("OrderZero", at(-0.7f), white({{"color", "#0000FF"}})),
       SpriteObject("HigherOrder", at(-0.7f), white({{"color", "#FF0000"}, {"sortingOrder", 1}})),
       SpriteObject("FrontLayer", at(0), white({{"color", "#00FF00"}, {"sortingLayerName", "Front"}})),
       SpriteObject("DefaultLayerHighOrder", at(0), white({{"color", "#FF0000"}, {"sortingOrder", 99}})),
       SpriteObject("BackLayer", at(0.7f), white({{"color", "#00FF00"}, {"sortingLayerName", "Back"}})),
       SpriteObject("FirstInScene", at(0.7f), white({{"color", "#0000FF"}})),
       SpriteObject("Unlisted", at(0.7f), white({{"color", "#FFFFFF"}, {"sortingLayerName", "Nowhere"}}))}));
  // The sprites stand at -0.7, 0 and 0.7 units, which are columns 30, 100 and 170.
  EXPECT_EQ(At(30, 55), Red) << "a higher order in the same layer is drawn later";
  // The green sprite comes first in the scene and has order 0 against 99, so only its layer can
  // have put it on top.
  EXPECT_EQ(At(100, 55), Green) << "a later layer wins over any order";
  EXPECT_EQ(At(170, 55), White) << "an unlisted layer is Default, and later in the scene";
  EXPECT_THAT(Log.Texts(engine::LogLevel::Warning),
              testing::ElementsAre("Snapshot: the sorting layer \"Nowhere\" of \"Unlisted\" is not in the project's "
                                   "sortingLayers; it is drawn in \"Default\""));
}

// The sprite stays at the world's origin and only the camera changes. Half a unit to the right is
// 50 pixels, so the sprite's centre goes from column 100 to 50. At size 1 a unit is 50 pixels and
// the sprite 10 wide, which puts the quarters' centres only 2.5 pixels from the middle.
TEST_F(WorldRenderingTest, ACamerasSizeAndPositionDecideWhatIsSeen) {
  const struct {
    const char* What;
    json Fields;
    json Position;
    // These two are screen points. In the checks below check.Red is such a point, while plain Red
    // is the colour.
    std::pair<int, int> Red, White;  // the sprite's upper-left and lower-right quarters
  } cases[] = {
      {"moved half a unit right: the world moves left", {}, {0.5, 0, -10}, {45, 55}, {55, 45}},
      {"twice the size: the world halves", {{"orthographicSize", 1}}, {0, 0, -10}, {97, 52}, {102, 47}},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(check.What);
    Show(json::array({CameraObject(check.Fields, check.Position), SpriteObject("Hero", Placed({0, 0, 0}))}));
    EXPECT_EQ(At(check.Red.first, check.Red.second), Red);
    EXPECT_EQ(At(check.White.first, check.White.second), White);
    TearDownEngine();
  }
}

TEST_F(WorldRenderingTest, ACameraDrawsOnlyTheLayersItsCullingMaskNames) {
  // The objects' layers are given by number and the mask's by name: 0 is Default, 4 is Water and 5
  // is UI. All three sprites are in view, so the missing one is left out by its layer and not by
  // its place.
  Show(json::array({CameraObject({{"cullingMask", {"Default", "Water"}}}),
                    SpriteObject("OnDefault", Placed({-0.5, 0, 0})), SpriteObject("OnWater", Placed({0, 0, 0}), {}, 4),
                    SpriteObject("OnUi", Placed({0.5, 0, 0}), {}, 5)}));
  EXPECT_EQ(At(45, 55), Red);
  EXPECT_EQ(At(95, 55), Red);
  EXPECT_EQ(At(145, 55), Grey) << "the UI layer is culled";
}

TEST_F(WorldRenderingTest, AMaskNamingNoLayerIsAnAuthoringError) {
  Content.WriteJson("Game/Scenes/World.scene.json",
                    {{"objects", json::array({CameraObject({{"cullingMask", {"Nope"}}})})}});
  // The engine is started here and not through Show, and outside the lambda below, so the error
  // can come only from loading the scene.
  StartEngine();
  EXPECT_THAT([&] { Engine().Scenes.LoadScene("World"); },
              testing::ThrowsMessage<std::exception>(testing::HasSubstr("\"cullingMask\": no layer \"Nope\"")));
}

TEST_F(WorldRenderingTest, TheCanvasesAreDrawnOverTheWorld) {
  // The panel's anchors run from 0 to half the width and over the full height, columns 0 to 100.
  // The canvas is listed first in the scene, so its place on top cannot come from the order of the
  // objects.
  const json canvas = {
      {"name", "Canvas"},
      {"rect", true},
      {"components", json::array({{{"type", "Canvas"}}})},
      {"children",
       json::array({{{"name", "Panel"},
                     {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 1}}, {"sizeDelta", {0, 0}}}},
                     {"components", json::array({{{"type", "Image"}, {"fields", {{"color", "#FFFF00"}}}}})}}})}};
  Show(json::array({canvas, CameraObject(), SpriteObject("Hero", Placed({0, 0, 0}))}));
  EXPECT_EQ(At(95, 55), Yellow) << "the panel over the sprite's left half";
  EXPECT_EQ(At(5, 5), Yellow) << "and over the camera's background";
  EXPECT_EQ(At(105, 45), White) << "the sprite beside the panel";
  EXPECT_EQ(At(150, 20), Grey);
}

TEST_F(WorldRenderingTest, AFrameDrawnIntoTheCallersPixelsIsTheSnapshotsPicture) {
  // Scaled by 1.5, the sprite's pixels no longer match screen pixels one to one, so the two ways
  // of drawing are also compared where the sprite is resampled.
  Show(json::array({CameraObject(), SpriteObject("Hero", Placed({0.3, 0, 0}, {{"scale", {1.5, 1.5, 1}}}))}));
  render::ScreenRenderer renderer;
  // The stride is in bytes, 832, while the buffer is indexed in whole pixels, 208 to a row.
  constexpr int Stride = 4 * 208;  // rows longer than the screen's 200 pixels
  // The filling value lets the check after the loop tell a pixel that was left alone from one that
  // was drawn.
  std::vector<std::uint32_t> pixels(208 * 100, 0xDEADBEEF);
  renderer.RenderInto(pixels.data(), Stride);
  const render::Picture picture = renderer.Render();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgba colour = picture.At(x, y);  // opaque throughout: premultiplied is plain
      // Each pixel is one 32-bit number with alpha in the top byte, then red, green and blue.
      const std::uint32_t expected = 0xFF000000u | colour.R << 16 | colour.G << 8 | colour.B;
      // ASSERT stops at the first pixel that differs, where EXPECT could report all 20000 of them.
      ASSERT_EQ(pixels[y * 208 + x], expected) << x << ", " << y;
    }
  EXPECT_EQ(pixels[200], 0xDEADBEEF) << "the rest of a row is left alone";
  // A row of 199 pixels cannot hold the screen's 200, and must be refused.
  EXPECT_THROW(renderer.RenderInto(pixels.data(), 4 * 199), std::invalid_argument);
}

TEST_F(WorldRenderingTest, WithoutACameraNoWorldIsDrawn) {
  Show(json::array({SpriteObject("Hero", Placed({0, 0, 0}))}));
  // The sprite's red quarter would be at this point. Black and not Grey shows that without a
  // camera its background is missing too.
  EXPECT_EQ(At(95, 55), Black);
}

}  // namespace
