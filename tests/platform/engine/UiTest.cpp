/*
 * Tests the user interface from layout to input: the scale of a canvas, the placing of elements,
 * conversion of screen points, raycasts, and pointer events fed by calls or by a script. The
 * fixture puts a canvas at factor 2 over a 1000 x 500 screen, so one canvas unit is two pixels.
 * Pointer calls only queue input; a stepped frame delivers it to PointerProbe components, which
 * append to the list that Events returns. That list outlives a single test, so SetUp clears it.
 */
#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/PointerScript.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiGraphics.h"
#include "support/TestContent.h"

namespace {

using engine::CanvasScaler;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

using ScaleMode = CanvasScaler::ScaleMode;

constexpr float Tolerance = 1e-3f;

// Compares X and Y only; a difference in Z goes unnoticed.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.X, expected.X, Tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, Tolerance);
}

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Journals the pointer events its object receives as "Object.Kind".
class PointerProbe : public engine::Behaviour {
  ENGINE_TYPE_NAME(PointerProbe)
 public:
  void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
  void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }

 private:
  void Note(const char* kind) { Events().push_back(Owner().Name() + "." + kind); }
};

// Lets points through only right of a line.
class LeftBlocker : public engine::Behaviour, public engine::RaycastFilter {
  ENGINE_TYPE_NAME(LeftBlocker)
 public:
  float FromX = 0;
  // The line itself counts as the right side: with FromX at 500, a point at 500 is taken and one
  // at 499 passes through.
  bool IsRaycastLocationValid(const Vector2& point, const engine::Camera*) const override { return point.X >= FromX; }
};

// A 1000 x 500 screen with one canvas over it at the scaler's factor.
class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    Events().clear();
    engine::EngineSettings settings;
    settings.Screen = {1000, 500, 160};
    StartEngine(settings);
    // The last argument asks for a RectTransform, which Element relies on when it dereferences
    // GetRectTransform() without a check. The parent Game gives a test something to move above the
    // canvas.
    CanvasObject = &SceneObject::Create("Canvas", &SceneObject::Create("Game"), true);
    CanvasObject->AddComponent<engine::Canvas>();
    Scaler = &CanvasObject->AddComponent<CanvasScaler>();
    Scaler->ScaleFactor = 2;
  }

  // Size and position are in canvas units, and anchors and pivot keep their defaults in the
  // centre. On the fixture's canvas, size {100, 50} at {200, 0} is centred on pixel 500 + 2 x 200
  // = 900 and covers x 800 to 1000 and y 200 to 300. A null parent stands for the canvas.
  RectTransform& Element(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position = {}) {
    SceneObject& object = SceneObject::Create(name, parent ? parent : CanvasObject, true);
    RectTransform& rect = *object.GetRectTransform();
    rect.SizeDelta = size;
    rect.AnchoredPosition = position;
    return rect;
  }

  // An image that journals its pointer events.
  engine::Image& Button(const std::string& name, Vector2 size, Vector2 position = {}, SceneObject* parent = nullptr) {
    SceneObject& object = Element(name, parent, size, position).Owner();
    object.AddComponent<PointerProbe>();
    return object.AddComponent<engine::Image>();
  }

  // The corners run bottom left, top left, top right, bottom right.
  static std::array<Vector3, 4> Corners(const RectTransform& rect) {
    std::array<Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    return corners;
  }

  static void Tap(Vector2 point) {
    engine::Engine::Get().Pointer.Press(point);
    engine::Engine::Get().Pointer.Release(point);
  }

  SceneObject* CanvasObject = nullptr;
  CanvasScaler* Scaler = nullptr;
};

TEST(CanvasScalerTest, TheFactorFollowsTheModeAndBlendsWidthAndHeightInLogSpace) {
  struct Case {
    const char* Name;
    ScaleMode Mode;
    engine::ScreenInfo Screen;
    Vector2 Reference;
    float Match;
    float Factor;
  };
  // Scaling with the screen blends the two ratios by their logarithms. For the portrait phone they
  // are 1080 / 2400 = 0.45 and 2400 / 1080 = 2.22; halfway the logarithms cancel out and the
  // factor is 1, where a plain average would give 1.34. For physical size a density of 192 gives
  // 2, so 96 counts as factor 1. A reference or density of 0 falls back to 1.
  const Case cases[] = {
      {"constant pixels", ScaleMode::ConstantPixelSize, {1080, 2400, 400}, {2400, 1080}, 1, 1},
      {"reference screen", ScaleMode::ScaleWithScreenSize, {2400, 1080, 400}, {2400, 1080}, 0.3f, 1},
      {"half the reference", ScaleMode::ScaleWithScreenSize, {1200, 540, 400}, {2400, 1080}, 0.7f, 0.5f},
      {"portrait phone, match height",
       ScaleMode::ScaleWithScreenSize,
       {1080, 2400, 400},
       {2400, 1080},
       1,
       2400.0f / 1080},
      {"portrait phone, match width",
       ScaleMode::ScaleWithScreenSize,
       {1080, 2400, 400},
       {2400, 1080},
       0,
       1080.0f / 2400},
      {"portrait phone, halfway", ScaleMode::ScaleWithScreenSize, {1080, 2400, 400}, {2400, 1080}, 0.5f, 1},
      {"pad, match width", ScaleMode::ScaleWithScreenSize, {2048, 1536, 264}, {2400, 1080}, 0, 2048.0f / 2400},
      {"a reference of 0", ScaleMode::ScaleWithScreenSize, {1080, 2400, 400}, {0, 0}, 0.5f, 1},
      {"physical size", ScaleMode::ConstantPhysicalSize, {1080, 2400, 192}, {2400, 1080}, 0, 2},
      {"physical size, density unknown", ScaleMode::ConstantPhysicalSize, {1080, 2400, 0}, {2400, 1080}, 0, 1},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.UiScaleMode = c.Mode;
    scaler.ReferenceResolution = c.Reference;
    scaler.MatchWidthOrHeight = c.Match;
    EXPECT_NEAR(scaler.FactorFor(c.Screen), c.Factor, 1e-5f) << c.Name;
  }
}

TEST_F(UiTest, TheCanvasCoversTheScreenInItsOwnUnits) {
  const RectTransform& canvas = *CanvasObject->GetRectTransform();
  // The size is the screen divided by the factor, 1000 / 2 by 500 / 2, and the origin is the
  // centre pivot, hence a corner at (-250, -125).
  EXPECT_EQ(canvas.GetRect(), (engine::Rect{-250, -125, 500, 250}));
  const auto corners = Corners(canvas);
  ExpectNear(corners[0], {0, 0, 0});
  ExpectNear(corners[1], {0, 500, 0});
  ExpectNear(corners[2], {1000, 500, 0});
  ExpectNear(corners[3], {1000, 0, 0});
  // Whatever the placement of the object above it.
  CanvasObject->Parent()->GetTransform().LocalPosition = {300, 300, 0};
  ExpectNear(Corners(canvas)[2], {1000, 500, 0});
}

TEST_F(UiTest, ElementsLayOutFromAnchorsPivotSizeAndPosition) {
  struct Case {
    const char* Name;
    Vector2 AnchorMin, AnchorMax, Pivot, Size, Position;
    Vector3 BottomLeft, TopRight;  // in screen pixels, at a factor of 2
  };
  // Size adds to the span between the anchors. Stretched with a margin: 500 - 20 by 250 - 10 units
  // make 960 x 480 pixels, leaving 20 and 10 at the edges. Moved: the centre goes to (500 + 40,
  // 250 - 20), and a half size of (100, 50) pixels gives 440 to 640 and 180 to 280.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {400, 200, 0}, {600, 300, 0}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {20, -10}, {440, 180, 0}, {640, 280, 0}},
      {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {500, 250, 0}, {700, 350, 0}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {20, 10, 0}, {980, 490, 0}},
      {"anchored top right", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {880, 380, 0}, {980, 480, 0}},
      {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 5}, {0, 10, 0}, {1000, 90, 0}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = Element(c.Name, nullptr, c.Size, c.Position);
    rect.AnchorMin = c.AnchorMin;
    rect.AnchorMax = c.AnchorMax;
    rect.Pivot = c.Pivot;
    const auto corners = Corners(rect);
    SCOPED_TRACE(c.Name);
    ExpectNear(corners[0], c.BottomLeft);
    ExpectNear(corners[1], {c.BottomLeft.X, c.TopRight.Y, 0});
    ExpectNear(corners[2], c.TopRight);
    ExpectNear(corners[3], {c.TopRight.X, c.BottomLeft.Y, 0});
  }
}

TEST_F(UiTest, NestedElementsTakeTheirParentsRectangleAndScale) {
  RectTransform& panel = Element("Panel", nullptr, {200, 100}, {100, 0});
  panel.LocalScale = {0.5f, 0.5f, 1};
  RectTransform& child = Element("Child", &panel.Owner(), {-100, -50});
  child.AnchorMin = {0, 0};
  child.AnchorMax = {1, 1};
  // The child stretches over the panel's own 200 x 100 units, less 100 and 50. The panel's scale
  // shows only in the corners, not in this rectangle.
  EXPECT_EQ(child.GetRect(), (engine::Rect{-50, -25, 100, 50}));
  // The panel's centre is at screen (700, 250); its units are 2 x 0.5 = 1 pixel.
  const auto corners = Corners(child);
  ExpectNear(corners[0], {650, 225, 0});
  ExpectNear(corners[2], {750, 275, 0});
}

TEST_F(UiTest, ScreenPointsConvertIntoARectanglesSpaceAndTellWhetherTheyLieInIt) {
  RectTransform& rect = Element("Box", nullptr, {100, 50}, {50, 0});
  Vector2 local;
  ASSERT_TRUE(engine::UiSpace::ScreenPointToLocalPointInRectangle(rect, {600, 250}, nullptr, local));
  EXPECT_EQ(local, (Vector2{0, 0}));
  // The point is 100 pixels left and 50 up from the box's centre at (600, 250), halved by the
  // factor: exactly the top left corner. One pixel further left is -50.5, outside.
  ASSERT_TRUE(engine::UiSpace::ScreenPointToLocalPointInRectangle(rect, {500, 300}, nullptr, local));
  EXPECT_EQ(local, (Vector2{-50, 25}));
  EXPECT_TRUE(engine::UiSpace::RectangleContainsScreenPoint(rect, {500, 300}, nullptr)) << "edges count";
  EXPECT_FALSE(engine::UiSpace::RectangleContainsScreenPoint(rect, {499, 300}, nullptr));
  // A scale of 0 flattens the box to a line, so a screen point cannot be converted back and both
  // calls answer false.
  rect.LocalScale = {0, 1, 1};
  EXPECT_FALSE(engine::UiSpace::ScreenPointToLocalPointInRectangle(rect, {600, 250}, nullptr, local));
  EXPECT_FALSE(engine::UiSpace::RectangleContainsScreenPoint(rect, {600, 250}, nullptr));
}

TEST_F(UiTest, ACanvasWithACameraFillsItsViewAndConvertsAsOverTheScreen) {
  SceneObject& cameraCanvas = SceneObject::Create("CameraCanvas", nullptr, true);
  cameraCanvas.AddComponent<engine::Canvas>();
  auto& camera = cameraCanvas.AddComponent<engine::Camera>();
  camera.OrthographicSize = 10;  // 20 world units over 500 pixels
  cameraCanvas.GetTransform().LocalPosition = {3, 4, 0};
  RectTransform& box = *SceneObject::Create("Box", &cameraCanvas, true).GetRectTransform();
  // This canvas has no scaler, so one unit is one pixel. 20 world units over 500 pixels make a
  // pixel 0.04 units wide, and the box of 100 x 50 reaches 2 and 1 world units from its centre.
  box.SizeDelta = {100, 50};
  const auto corners = Corners(box);
  ExpectNear(corners[0], {3 - 2, 4 - 1, 0});
  ExpectNear(corners[2], {3 + 2, 4 + 1, 0});
  Vector2 local;
  // The camera shares the canvas's object, so the middle of the screen, (500, 250), falls on the
  // centre of the box and the point lies (50, 25) from it.
  ASSERT_TRUE(engine::UiSpace::ScreenPointToLocalPointInRectangle(box, {550, 275}, &camera, local));
  EXPECT_NEAR(local.X, 50, Tolerance);
  EXPECT_NEAR(local.Y, 25, Tolerance);
}

TEST_F(UiTest, ARaycastHitsTheTopmostElementThatTakesThePoint) {
  Button("Back", {400, 200});
  Button("Front", {100, 50});
  // Hidden and Ghost come after Front and would lie on top of it, but an inactive object and an
  // image that is no raycast target are passed over.
  engine::Image& hidden = Button("Hidden", {100, 50});
  hidden.Owner().SetActive(false);
  engine::Image& ghost = Button("Ghost", {100, 50});
  ghost.RaycastTarget = false;
  EXPECT_EQ(Engine().Pointer.Raycast({500, 250})->Name(), "Front");
  EXPECT_EQ(Engine().Pointer.Raycast({650, 250})->Name(), "Back");
  EXPECT_EQ(Engine().Pointer.Raycast({950, 250}), nullptr) << "no element there";
  for (const Vector2 off : {Vector2{-1, 250}, Vector2{500, 501}, Vector2{1001, 250}})
    EXPECT_EQ(Engine().Pointer.Raycast(off), nullptr) << "off the screen";

  // A later canvas is drawn over an earlier one, unless its sorting order is lower.
  SceneObject& overlay = SceneObject::Create("Overlay", nullptr, true);
  auto& overlayCanvas = overlay.AddComponent<engine::Canvas>();
  Button("Cover", {10000, 10000}, {}, &overlay);
  EXPECT_EQ(Engine().Pointer.Raycast({500, 250})->Name(), "Cover");
  overlayCanvas.SortingOrder = -1;
  EXPECT_EQ(Engine().Pointer.Raycast({500, 250})->Name(), "Front");
}

TEST_F(UiTest, RaycastFiltersOnTheElementOrAboveItLetPointsThroughToWhatLiesBelow) {
  Button("Back", {400, 200});
  RectTransform& group = Element("Group", nullptr, {400, 200});
  Button("Front", {400, 200}, {}, &group.Owner());
  auto& filter = group.Owner().AddComponent<LeftBlocker>();
  // The line is in screen pixels. The filter sits on Group, above Front, yet turns points away
  // from Front; Back is a sibling of Group and not subject to it.
  filter.FromX = 500;
  EXPECT_EQ(Engine().Pointer.Raycast({600, 250})->Name(), "Front");
  EXPECT_EQ(Engine().Pointer.Raycast({400, 250})->Name(), "Back");
  filter.SetEnabled(false);
  EXPECT_EQ(Engine().Pointer.Raycast({400, 250})->Name(), "Front") << "a disabled filter filters nothing";
}

TEST_F(UiTest, PressesAreDeliveredInTheFrameAsDownUpClickAndExit) {
  Button("Play", {100, 50});
  Button("Quit", {100, 50}, {200, 0});
  Tap({500, 250});
  EXPECT_THAT(Events(), IsEmpty()) << "delivered in the next frame";
  StepFrames(1);
  EXPECT_THAT(Events(), ElementsAre("Play.Down", "Play.Up", "Play.Click", "Play.Exit"));

  Events().clear();
  engine::Engine::Get().Pointer.Press({500, 250});
  StepFrames(1);
  engine::Engine::Get().Pointer.Release({900, 250});
  StepFrames(1);
  // Up goes to the element that was pressed, and Quit gets nothing. With no Move before it, the
  // release itself brings the exit, so Up comes before Exit.
  EXPECT_THAT(Events(), ElementsAre("Play.Down", "Play.Up", "Play.Exit")) << "released on another element";

  Events().clear();
  engine::Engine::Get().Pointer.Release({500, 250});
  Tap({20, 20});
  StepFrames(1);
  EXPECT_THAT(Events(), IsEmpty()) << "a release without a press, a tap on nothing";
}

// Play lies at (400..600, 200..300) on the screen, Quit at (800..1000, 200..300). Each step is
// carried out in a frame of its own.
TEST_F(UiTest, AMovingTouchLeavesTheElementsItWasOverAndClicksOnlyWhereItWentDown) {
  struct Step {
    char What;  // down, move, up
    Vector2 Point;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Events;
  };
  const Vector2 play{500, 250}, playEdge{590, 290}, quit{900, 250}, nothing{700, 100};
  // Exit follows as soon as a move leaves an element, and a release ends the stay on the element
  // below it, even if the press began elsewhere. Up goes to the pressed element wherever the touch
  // ends, but Click needs the release to be on that element, even after a detour. Thus a touch
  // begun on nothing and released on Quit gives only Quit.Exit.
  const Case cases[] = {
      {"moves within the element",
       {{'d', play}, {'m', playEdge}, {'u', playEdge}},
       {"Play.Down", "Play.Up", "Play.Click", "Play.Exit"}},
      {"dragged off and released beside it",
       {{'d', play}, {'m', nothing}, {'u', nothing}},
       {"Play.Down", "Play.Exit", "Play.Up"}},
      {"dragged onto another element",
       {{'d', play}, {'m', quit}, {'u', quit}},
       {"Play.Down", "Play.Exit", "Play.Up", "Quit.Exit"}},
      {"dragged off and back",
       {{'d', play}, {'m', nothing}, {'m', play}, {'u', play}},
       {"Play.Down", "Play.Exit", "Play.Up", "Play.Click", "Play.Exit"}},
      {"dragged off the screen",
       {{'d', play}, {'m', {-5, 250}}, {'u', {-5, 250}}},
       {"Play.Down", "Play.Exit", "Play.Up"}},
      {"pressed beside, dragged onto one", {{'d', nothing}, {'m', quit}, {'u', quit}}, {"Quit.Exit"}},
      {"moved while not down", {{'m', play}, {'m', quit}}, {}},
  };
  Button("Play", {100, 50});
  Button("Quit", {100, 50}, {200, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events().clear();
    for (const Step& step : c.Steps) {
      auto& pointer = Engine().Pointer;
      if (step.What == 'd') pointer.Press(step.Point);
      if (step.What == 'm') pointer.Move(step.Point);
      if (step.What == 'u') pointer.Release(step.Point);
      StepFrames(1);
    }
    EXPECT_EQ(Events(), c.Events);
  }
}

TEST_F(UiTest, MovesInOneFrameCountAsTheLastOfThem) {
  Button("Play", {100, 50});
  Engine().Pointer.Press({500, 250});
  StepFrames(1);
  // Drops Play.Down, so an empty list means the brief trip off the button brought no Exit.
  Events().clear();
  Engine().Pointer.Move({700, 100});  // off the button and back within the frame
  Engine().Pointer.Move({510, 260});
  StepFrames(1);
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(UiTest, AScriptFeedsEachEventInTheFrameItIsDueInAndInTheOrderWritten) {
  Button("Play", {100, 50});
  // Lines are taken in the order written, and one that is not due holds back the rest. At frame 3
  // the time is 0.2 s, so the line for 0.25 s blocks the tap below it. Frame 4 takes both, and
  // also the tap at 0.3 s, which hits nothing.
  auto script = engine::PointerScript::Parse(
      "# a comment, then a blank line\n"
      "\n"
      "frame 2 down 500 250\n"
      "  time 0.25\tup 500 250  \n"
      "frame 3 tap 500 250\n"  // due already, but waits for the time line above it
      "time 0.3 tap 20 20\n"
      "frame 5 down 500 250\n"
      "frame 6 move 700 100\n"
      "frame 7 up 700 100\n",
      "play.txt");
  std::vector<std::string> framesAndEvents;
  for (int frame = 1; frame <= 7; ++frame) {
    // Asked before the step, so the frame about to run is FrameCount + 1, while the time is still
    // that reached by the frames already run.
    for (const auto& event : script.TakeDue(Engine().Time.FrameCount + 1, Engine().Time.Time))
      Engine().Pointer.Feed(event);
    Events().clear();
    StepFrames(1, 0.1f);
    for (const auto& event : Events()) framesAndEvents.push_back(std::to_string(frame) + " " + event);
  }
  // Frame 4 starts at 0.3 s of game time.
  EXPECT_THAT(framesAndEvents,
              ElementsAre("2 Play.Down", "4 Play.Up", "4 Play.Click", "4 Play.Exit", "4 Play.Down", "4 Play.Up",
                          "4 Play.Click", "4 Play.Exit", "5 Play.Down", "6 Play.Exit", "7 Play.Up"));
}

TEST(PointerScriptTest, AMalformedLineIsAnErrorNamingTheScriptAndTheLine) {
  struct Case {
    const char* Line;
    const char* Error;
  };
  // Errors are compared by their start, so an entry may give just the beginning of the message.
  // 1e39 is a well-formed number but exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {"frame 1 press 10 10", "play.txt:2: the kind is down, up, tap or move, not \"press\""},
      {"moment 1 tap 10 10", "play.txt:2: an event starts with \"frame\" or \"time\", not \"moment\""},
      {"frame 0 tap 10 10", "play.txt:2: frames count from 1"},
      {"frame 1.5 tap 10 10", "play.txt:2: the frame must be a whole number, not \"1.5\""},
      {"time -1 tap 10 10", "play.txt:2: the time must not be negative"},
      {"time soon tap 10 10", "play.txt:2: the time must be a number, not \"soon\""},
      {"frame 1 tap 10", "play.txt:2: expected \"frame N KIND X Y\" or \"time T KIND X Y\""},
      {"frame 1 tap 10 10 10", "play.txt:2: expected"},
      {"frame 1 tap 1e39 10", "play.txt:2: the point lies beyond any screen"},
      {"frame 1 tap nan 10", "play.txt:2: x must be a number, not \"nan\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    try {
      engine::PointerScript::Parse(std::string("frame 1 tap 1 1\n") + c.Line + "\n", "play.txt");
      ADD_FAILURE() << "the script parsed";
    } catch (const engine::PointerScriptError& error) {
      EXPECT_THAT(error.what(), testing::StartsWith(c.Error));
    }
  }
  EXPECT_THROW(engine::PointerScript::Load("no-such-script.txt"), engine::PointerScriptError);
}

}  // namespace
