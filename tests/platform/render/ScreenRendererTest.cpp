// The renderer of the UI canvases: what each element draws, where the spotlight masks leave their
// hole, what is left out, and how a sprite or font that cannot be read shows.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/UiGraphics.h"
#include "platform/render/ScreenRenderer.h"
#include "support/TestContent.h"

namespace {

using nlohmann::json;
using render::Rgba;

constexpr Rgba White{255, 255, 255, 255};
constexpr Rgba Black{0, 0, 0, 255};
// Black covers 128 / 255 of the white, leaving 255 - 128 = 127. The tests compare colours exactly,
// so a change in how blending rounds shows up here.
constexpr Rgba HalfDark{127, 127, 127, 255};  // white under black of alpha 0x80
constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Green{0, 255, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};

// Builds one object of the scene file. The children are nested in it, so their rectangles are
// relative to this element and not to the screen.
json Element(const std::string& name, json rect, json components, json children = json::array()) {
  return {{"name", name},
          {"rect", std::move(rect)},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}
// Further fields such as a sprite or a material come in through more; a colour in there would be
// overwritten by the first argument.
json Image(const std::string& colour, json more = json::object()) {
  more["color"] = colour;
  return {{"type", "Image"}, {"fields", more}};
}
json FullScreen() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }
// Without anchors the box is placed around its parent's centre: Box(40, 40, -50, 0) directly on
// the canvas is centred on screen point (50, 50) and covers columns 30 to 70 and rows 30 to 70.
json Box(float width, float height, float x = 0, float y = 0) {
  return {{"sizeDelta", {width, height}}, {"anchoredPosition", {x, y}}};
}

// A 200 x 100 screen and canvases of a factor of 1 over it: canvas units are pixels, and the
// canvas's origin is the screen's centre.
class ScreenRendererTest : public EngineTest {
 protected:
  // Writes the scene, starts the engine and loads it, but draws nothing yet, so a test can still
  // change objects before its first At. A test that calls this again has to tear the engine down
  // in between.
  void Show(json elements, json moreCanvases = json::array()) {
    json objects = json::array({Canvas("Canvas", std::move(elements))});
    for (auto& canvas : moreCanvases) objects.push_back(canvas);
    Content.WriteJson("Game/Scenes/Screen.scene.json", {{"objects", objects}});
    engine::EngineSettings settings;
    settings.Screen = {200, 100, 160};
    StartEngine(settings);
    Engine().Scenes.LoadScene("Screen");
  }
  static json Canvas(const std::string& name, json elements, int sortingOrder = 0) {
    return {{"name", name},
            {"rect", true},
            {"components", json::array({{{"type", "Canvas"}, {"fields", {{"sortingOrder", sortingOrder}}}}})},
            {"children", std::move(elements)}};
  }
  // An image refers to the file written here as "UI/" and the name, without the extension.
  void WriteMaterial(const std::string& name, const std::string& shader, json properties) {
    Content.WriteJson("Game/Resources/UI/" + name + ".mat.json", {{"shader", shader}, {"properties", properties}});
  }

  // A pixel by its screen point: x from the left, y from the bottom, as the engine counts.
  Rgba At(int x, int y) {
    // The first call draws and the later ones read the same picture, so a change to the scene is
    // seen only after Redraw.
    if (!_picture) _picture = std::make_unique<render::Picture>(Renderer.Render());
    // The picture counts its rows from the top: screen y 0 is row 99 of the 100.
    return _picture->At(x, _picture->Height() - 1 - y);
  }
  void Redraw() { _picture.reset(); }

  render::ScreenRenderer Renderer;

 private:
  std::unique_ptr<render::Picture> _picture;
};

// RTLD_NOLOAD makes dlopen return a handle only if the library is already in the process, so
// asking does not load it and spoil the answer.
bool Loaded(const char* library) { return dlopen(library, RTLD_NOW | RTLD_NOLOAD) != nullptr; }

// The first two checks hold only while nothing earlier in the same process has loaded the
// libraries. Making a picture and setting a pixel must not load them; encoding must.
TEST(RenderLibrariesTest, CairoAndPangoAreLoadedByTheFirstPictureEncodedAndNotBefore) {
  render::Picture picture(2, 1);
  picture.Set(1, 0, Red);
  EXPECT_FALSE(Loaded("libcairo.so.2")) << "a run without snapshots needs no drawing libraries";
  EXPECT_FALSE(Loaded("libpango-1.0.so.0"));
  EXPECT_THAT(picture.EncodePng(), testing::StartsWith("\x89PNG"));
  EXPECT_TRUE(Loaded("libcairo.so.2"));
  EXPECT_TRUE(Loaded("libpango-1.0.so.0"));
}

TEST_F(ScreenRendererTest, ElementsDrawTheirColoursInDrawingOrderAndLeaveOutWhatIsOff) {
  // This box covers columns 10 to 30 and rows 40 to 60, wholly inside the green element
  // Overlapping, so blue at (20, 50) can come only from the canvas order.
  const json later = Canvas("Later", json::array({Element("OnTop", Box(20, 20, -80, 0), {Image("#0000FF")})}), 1);
  Show(json::array({Element("Back", FullScreen(), {Image("#FFFFFF")}),
                    Element("Red", Box(40, 40, -50, 0), {Image("#FF0000")},
                            json::array({Element("GreenChild", Box(10, 10), {Image("#00FF00")})})),
                    Element("Overlapping", Box(40, 40, -80, 0), {Image("#00FF00")}),
                    Element("Hidden", Box(40, 40, 50, 0), {Image("#FF0000")}),
                    Element("Disabled", Box(40, 40, 50, 30),
                            {{{"type", "Image"}, {"enabled", false}, {"fields", {{"color", "#FF0000"}}}}}),
                    Element("HalfTransparent", Box(20, 20, 0, -35), {Image("#00000080")})}),
       json::array({later}));
  // Switched off before the first At, which is when the picture is drawn. The reference is kept to
  // switch the object on again below.
  engine::SceneObject& hidden = *engine::SceneObject::Find("Canvas/Hidden");
  hidden.SetActive(false);
  // The points are picked to have one explanation each. Red covers columns 30 to 70 and
  // Overlapping 0 to 40, so (35, 35) lies in both, while (60, 65) is in Red but outside its child,
  // which ends at 55.
  const struct {
    const char* What;
    int X, Y;
    Rgba Expected;
  } cases[] = {
      {"behind every element, the first drawn", 5, 95, White},
      {"an image's colour", 60, 65, Red},
      {"a child over its parent", 50, 50, Green},
      {"a later sibling over an earlier one", 35, 35, Green},
      {"a canvas of a higher sorting order over one before it", 20, 50, Blue},
      {"an inactive object draws nothing", 150, 50, White},
      {"a disabled image draws nothing", 150, 85, White},
      {"a colour's alpha blends", 100, 15, HalfDark},
  };
  for (const auto& check : cases) EXPECT_EQ(At(check.X, check.Y), check.Expected) << check.What;

  hidden.SetActive(true);
  // Without this At would go on answering from the picture drawn while the object was inactive.
  Redraw();
  EXPECT_EQ(At(150, 50), Red) << "shown again";
}

// The bar covers columns 50 to 150. The image on the same object is the track, and the slider
// draws its fill over it in fillColor.
TEST_F(ScreenRendererTest, ASliderFillsItsValuesShareOfTheWidthFromTheLeft) {
  Show(json::array(
      {Element("Bar", Box(100, 20),
               {Image("#0000FF"),
                {{"type", "Slider"}, {"fields", {{"minValue", 0}, {"maxValue", 2}, {"fillColor", "#00FF00"}}}}})}));
  auto& slider = *engine::SceneObject::Find("Canvas/Bar")->GetComponent<engine::Slider>();
  // 1.2 of the range 0 to 2 is 0.6, or 60 of the 100 pixels, so the fill ends at column 110. The
  // points at 109 and 111 lie on either side of that edge.
  slider.SetValue(1.2f);  // 60% of the range
  EXPECT_EQ(At(51, 50), Green) << "the left edge";
  EXPECT_EQ(At(109, 50), Green) << "59% of the width";
  EXPECT_EQ(At(111, 50), Blue) << "61% of the width: the track";
  slider.SetValue(0);
  Redraw();
  EXPECT_EQ(At(51, 50), Blue) << "an empty slider shows its track";
}

// Pixels of the colour in the columns from first to last, all rows.
int CountOf(const render::Picture& picture, Rgba colour, int first, int last) {
  // The column last is itself left out, so 0 to 200 takes in the whole width of the screen, and
  // left to left + 90 is exactly 90 columns.
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = first; x < last; ++x) count += picture.At(x, y) == colour;
  return count;
}

// The ink of a label: the columns in which any pixel is not the background's black.
std::pair<int, int> InkColumns(const render::Picture& picture) {
  // With no ink at all the result stays at {width, -1}, so last - first is negative and a check
  // for a least width fails as it should.
  int first = picture.Width(), last = -1;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.At(x, y) != Black) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

TEST_F(ScreenRendererTest, ALabelDrawsItsTextInItsColourWhereItsAlignmentPutsIt) {
  // The label spans columns 20 to 180. Each window is 80 columns wide, half the label, so text put
  // at the wrong end runs out of it, while the ink must still be more than 40 columns wide.
  const struct {
    const char* Alignment;
    int InkFrom, InkTo;  // screen columns the ink must stay within, in a label from 20 to 180
  } cases[] = {{"MiddleLeft", 20, 100}, {"MiddleCenter", 60, 140}, {"LowerRight", 100, 180}};
  for (const auto& check : cases) {
    SCOPED_TRACE(check.Alignment);
    Show(json::array({Element(
        "Label", Box(160, 60),
        {{{"type", "Text"},
          {"fields",
           {{"text", "Ab 中文"}, {"fontSize", 20}, {"color", "#FF0000"}, {"alignment", check.Alignment}}}}})}));
    // Drawn directly and not through At, because whole columns are scanned and At would keep the
    // picture of the first case for the later ones.
    const render::Picture picture = Renderer.Render();
    const auto [first, last] = InkColumns(picture);
    EXPECT_GE(first, check.InkFrom);
    EXPECT_LE(last, check.InkTo);
    EXPECT_GT(last - first, 40) << "four letters of 20 units";
    // Only pixels that a glyph covers completely are exactly red; those on its smoothed edges are
    // darker and are not counted.
    EXPECT_GT(CountOf(picture, Red, 0, 200), 20) << "the glyphs' insides are the label's colour";
    // Show starts an engine for each case, so the one before it has to be gone first.
    TearDownEngine();
  }
}

// A full-screen white background under a half-dark mask whose material has the shader and the
// properties of the case; the hole's centre is at (20, 10) of the canvas, the screen's (120, 60).
TEST_F(ScreenRendererTest, ASpotlightMaskDarkensEverythingButItsHole) {
  // In the circle's case (100, 40) is 20 off both ways, 28.3 from the centre and inside, while
  // (145, 85) is 25 off both ways, 35.4 away and outside; a square hole would let that one
  // through. The rectangle leaves columns 80 to 160 and rows 40 to 80 bright, so its points sit 2
  // pixels inside the corners and 2 or more outside the sides.
  const struct {
    const char* What;
    const char* Shader;
    json Properties;
    std::vector<std::pair<int, int>> Undarkened, Darkened;  // screen points
  } cases[] = {
      {"a circle of radius 30",
       "UI/GuideCircle",
       {{"_Center", {20, 10, 0, 0}}, {"_Slider", 30}},
       {{120, 60}, {148, 60}, {120, 88}, {100, 40}},
       {{152, 60}, {120, 92}, {145, 85}, {10, 10}}},
      {"a rectangle of half-extents 40 and 20",
       "UI/GuideRect",
       {{"_Center", {20, 10, 0, 0}}, {"_SliderX", 40}, {"_SliderY", 20}},
       {{120, 60}, {158, 78}, {82, 42}},
       {{162, 60}, {120, 82}, {70, 60}, {120, 38}}},
      {"a circle of radius 0 has no hole",
       "UI/GuideCircle",
       {{"_Center", {20, 10, 0, 0}}, {"_Slider", 0}},
       {},
       {{120, 60}}},
      {"another shader draws the whole image",
       "UI/Default",
       {{"_Center", {20, 10, 0, 0}}, {"_Slider", 30}},
       {},
       {{120, 60}}},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(check.What);
    // Each case overwrites the same material file, and does so before Show, so that the newly
    // started engine finds this case's shader and properties.
    WriteMaterial("Mask", check.Shader, check.Properties);
    Show(json::array({Element("Back", FullScreen(), {Image("#FFFFFF")}),
                      Element("Mask", FullScreen(), {Image("#00000080", {{"material", "UI/Mask"}})})}));
    for (const auto& [x, y] : check.Undarkened) EXPECT_EQ(At(x, y), White) << x << ", " << y;
    for (const auto& [x, y] : check.Darkened) EXPECT_EQ(At(x, y), HalfDark) << x << ", " << y;
    // The kept picture outlives the engine. If it were not dropped here, the next case would be
    // checked against this one's pixels.
    Redraw();
    TearDownEngine();
  }
}

TEST_F(ScreenRendererTest, ASpriteIsStretchedOverItsImageAndMultipliedByItsColour) {
  // A 2 x 1 sprite: red on the left, white on the right.
  render::Picture sprite(2, 1);
  // Each of the two pixels is stretched to 40 x 40 on the screen. The points checked below lie 5
  // pixels from the image's outer edges, far from the seam in the middle, where stretching may mix
  // the colours.
  sprite.Set(0, 0, Red);
  sprite.Set(1, 0, White);
  std::filesystem::create_directories(Content.Root() / "Game/Resources/Sprite");
  sprite.WritePng(Content.Root() / "Game/Resources/Sprite/Halves.png");
  // The plain image covers columns 10 to 90 and the tinted one 110 to 190. The tint multiplies
  // channel by channel: red (255, 0, 0) times green (0, 255, 0) leaves nothing, and white leaves
  // the green.
  Show(json::array({Element("Plain", Box(80, 40, -50, 0), {Image("#FFFFFF", {{"sprite", "Sprite/Halves"}})}),
                    Element("Tinted", Box(80, 40, 50, 0), {Image("#00FF00", {{"sprite", "Sprite/Halves"}})})}));
  EXPECT_EQ(At(15, 50), Red);
  EXPECT_EQ(At(85, 50), White);
  EXPECT_EQ(At(115, 50), Black) << "red times green";
  EXPECT_EQ(At(185, 50), Green) << "white times green";
}

TEST_F(ScreenRendererTest, ASpriteOrFontThatCannotBeReadIsAPlaceholderWithOneWarning) {
  Content.Write("Game/Resources/Sprite/Broken.png", "not a picture");
  Content.Write("Game/Resources/Fonts/Broken.ttf", "not a font");
  Show(json::array({Element("Picture", Box(90, 90, -50, 0), {Image("#FFFFFF", {{"sprite", "Sprite/Broken"}})}),
                    Element("Label", Box(90, 90, 50, 0),
                            {{{"type", "Text"}, {"fields", {{"text", "hello"}, {"font", "Fonts/Broken"}}}}})}));
  constexpr Rgba Magenta{255, 0, 255, 255};
  // Drawn twice because the warnings must not be repeated: the check after the loop wants exactly
  // one for each file over both pictures.
  for (int render = 0; render < 2; ++render) {
    const render::Picture picture = Renderer.Render();
    // Each 90 x 90 element is a chequer: about half magenta and half black.
    for (const int left : {5, 105}) {
      EXPECT_NEAR(CountOf(picture, Magenta, left, left + 90), 90 * 90 / 2, 90 * 10) << left;
      // The columns are counted over all 100 rows, but the element fills only 90 of them. The 10
      // rows above and below it are background and add 90 x 10 black pixels to the chequer's half.
      EXPECT_NEAR(CountOf(picture, Black, left, left + 90), 90 * 90 / 2 + 90 * 10, 90 * 10) << left;
    }
  }
  EXPECT_THAT(Log.Texts(engine::LogLevel::Warning),
              testing::ElementsAre(
                  "Snapshot: the sprite \"Broken\" is drawn as a placeholder, since its file " +
                      (Content.Root() / "Game/Resources/Sprite/Broken.png").string() + " is no PNG that can be read",
                  "Snapshot: the font \"Broken\" cannot be read; its labels are drawn as placeholders"));
}

// The PNG's header made to claim width x height, its checksum mended, so that only the claim is wrong.
std::string ClaimingSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // The signature, the length and the type of the first chunk take 16 bytes, so the width is at 16
  // and the height at 20, highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The checksum covers the chunk's type and its 13 bytes of data, which are bytes 12 to 28, and
  // is stored right after them at 29. The length before the type does not count.
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t at = 12; at < 29; ++at) {
    crc ^= static_cast<unsigned char>(png[at]);
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// 20000 x 20000 is 400000000 pixels, beyond the limit of 16777216. 4096 x 4096 is exactly the
// limit and must pass it, so that file gets as far as decoding and is refused there for a
// different reason, as the two messages show.
TEST_F(ScreenRendererTest, ASpriteWhoseHeaderClaimsMorePixelsThanASpriteMayHaveIsAPlaceholderNamingItsFile) {
  const std::string small = render::Picture(2, 2).EncodePng();
  Content.Write("Game/Resources/Sprite/Huge.png", ClaimingSize(small, 20000, 20000));
  Content.Write("Game/Resources/Sprite/Fits.png", ClaimingSize(small, 4096, 4096));  // then short of pixels
  Show(json::array({Element("Huge", Box(90, 90, -50, 0), {Image("#FFFFFF", {{"sprite", "Sprite/Huge"}})}),
                    Element("Fits", Box(90, 90, 50, 0), {Image("#FFFFFF", {{"sprite", "Sprite/Fits"}})})}));
  // The picture itself is not looked at; drawing is what makes the renderer read the sprites and
  // log its warnings.
  Renderer.Render();
  const std::string sprites = (Content.Root() / "Game/Resources/Sprite/").string();
  EXPECT_THAT(
      Log.Texts(engine::LogLevel::Warning),
      testing::ElementsAre("Snapshot: the sprite \"Huge\" is drawn as a placeholder, since its file " + sprites +
                               "Huge.png claims 20000 x 20000 pixels, more than the 16777216 a sprite may have",
                           "Snapshot: the sprite \"Fits\" is drawn as a placeholder, since its file " + sprites +
                               "Fits.png is no PNG that can be read"));
}

TEST_F(ScreenRendererTest, ALabelUsesAFontFromTheResourceStore) {
  std::filesystem::create_directories(Content.Root() / "Game/Resources/Fonts");
  // The test needs this font installed at this path: copy_file throws if it is missing.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             Content.Root() / "Game/Resources/Fonts/Bold.ttf");
  // Both labels are aligned left, so their text begins at the same edge and the last inked column
  // is enough to compare widths.
  const json label = {{"text", "Wide"}, {"fontSize", 30}, {"alignment", "MiddleLeft"}};
  json bold = label;
  bold["font"] = "Fonts/Bold";
  Show(json::array({Element("Regular", Box(200, 50, 0, 25), {{{"type", "Text"}, {"fields", label}}}),
                    Element("Bold", Box(200, 50, 0, -25), {{{"type", "Text"}, {"fields", bold}}})}));
  const render::Picture picture = Renderer.Render();
  // Counts rows from the top of the picture, unlike At. The regular label is centred 25 above the
  // middle and so fills rows 0 to 49, and the bold one rows 50 to 99.
  const auto inkWidth = [&](int top) {
    int last = -1;
    for (int y = top; y < top + 50; ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (picture.At(x, y) != Black) last = std::max(last, x);
    return last;
  };
  EXPECT_GT(inkWidth(50), inkWidth(0) + 3) << "the bold face is the wider";
  // This guards the comparison above: a font that could not be read would be drawn as a wide
  // chequer and could pass for the wider face.
  EXPECT_THAT(Log.Texts(engine::LogLevel::Warning), testing::IsEmpty());
}

}  // namespace
