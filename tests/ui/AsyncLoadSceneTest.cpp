// The loading scene: its lines, its bar and its hand-over to the scene "Start".
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiGraphics.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"
#include "ui/AsyncLoadScene.h"
#include "ui/UiTypes.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

// A list whose entries are all pairs starting with a string becomes a JSON object, so this returns
// one scene object, with its children nested in it.
json Object(const std::string& name, json components = json::array(), json children = json::array()) {
  return {{"name", name}, {"rect", true}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// SetUp only prepares the parts of the loading scene; Load writes them out and starts the engine.
// A test that wants another scene changes Loader, CanvasComponents or the content files before it
// calls Load.
class AsyncLoadSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // The fields name their targets by path from the scene's root, so they must agree with the
    // tree that Load builds.
    Loader = {{"type", "AsyncLoadScene"},
              {"fields",
               {{"version", "tempGame/Canvas/Version"},
                {"sliderText", "tempGame/Canvas/Bar/Percent"},
                {"slider", "tempGame/Canvas/Bar"}}}};
    CanvasComponents = json::array({{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}});
    WriteStart();
  }

  // The scene "Start" that the loading scene loads: one object, and a load time if given.
  void WriteStart(std::optional<float> loadSeconds = {}) {
    json scene = {{"objects", json::array({Object("Game")})}};
    // Without a time the key is left out, and the scene counts as ready at once.
    if (loadSeconds) scene["loadSeconds"] = *loadSeconds;
    Content.WriteJson("Game/Scenes/Start.scene.json", scene);
  }

  // The order matters: the scene file is written before the engine starts, and the types are
  // registered before the scene that names them is loaded. Registration happens once a process, so
  // a test may call Load again after TearDownEngine.
  void Load(engine::EngineSettings settings = {}) {
    const json bar = Object("Bar", json::array({{{"type", "Slider"}}}),
                            json::array({Object("Percent", json::array({{{"type", "Text"}}}))}));
    const json canvas =
        Object("Canvas", CanvasComponents, json::array({Object("Version", json::array({{{"type", "Text"}}})), bar}));
    const json loading = {{"name", "tempGame"}, {"components", json::array({Loader})}, {"children", {canvas}}};
    Content.WriteJson("Game/Scenes/Loading.scene.json", {{"objects", json::array({loading})}});
    StartEngine(settings);
    RegisterOnce<&host::RegisterUiTypes>();
    Engine().Scenes.LoadScene("Loading");
  }

  // Null once the scene "Start" has replaced the loading scene, which is how the tests notice the
  // hand-over.
  engine::SceneObject* LoadingScreen() const { return engine::SceneObject::Find("tempGame"); }
  // Needs the loading scene to be there still, as the object found is not checked.
  std::string Label() const {
    return engine::SceneObject::Find("tempGame/Canvas/Bar/Percent")->GetComponent<engine::Text>()->Content;
  }

  // Steps until the loading screen has gone, at most limit frames, and gives each new label.
  std::vector<std::string> RunUntilSwitched(int limit = 100) {
    std::vector<std::string> labels;
    // The screen is looked up again after the step, since that step may have switched scenes and
    // left no label to read. A label that stays for several frames is listed once.
    for (int frame = 0; frame < limit && LoadingScreen(); ++frame) {
      StepFrames(1);
      if (LoadingScreen() && (labels.empty() || labels.back() != Label())) labels.push_back(Label());
    }
    return labels;
  }

  std::vector<std::string> InfoLines() const { return Log.Texts(engine::LogLevel::Info); }
  std::vector<std::string> Exceptions() const { return Log.Texts(engine::LogLevel::Exception); }

  json Loader;
  json CanvasComponents;
};

TEST_F(AsyncLoadSceneTest, AReadySceneRunsTheBarStraightThroughToNinetyAndThenEnters) {
  engine::EngineSettings settings;
  settings.Version = "2.3.1";
  Load(settings);
  StepFrames(1);
  EXPECT_EQ(engine::SceneObject::Find("tempGame/Canvas/Version")->GetComponent<engine::Text>()->Content,
            "version 2.3.1");
  // The whole list is compared, so one extra line fails the test. The wait of 0.0005 is a fortieth
  // of 0.02 s; no project settings are written here.
  EXPECT_THAT(InfoLines(),
              ElementsAre("SetMatchWidthOrHeight frist", "SetMatchWidthOrHeight Start Action", "speed cd is 0.0005"))
      << "no cishu for a scene that is ready";
  EXPECT_EQ(Label(), "0%");
  EXPECT_THAT(RunUntilSwitched(), ElementsAre("10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"));
  EXPECT_EQ(engine::SceneObject::Find("Game")->Name(), "Game");
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Start");
  EXPECT_THAT(Exceptions(), IsEmpty());
}

TEST_F(AsyncLoadSceneTest, ASlowSceneHoldsTheBarAtSixtyWithOneCishuPerPollingWait) {
  // Replaces the "Start" that SetUp wrote. At 60 frames a second 0.25 s is 15 frames, long enough
  // for several polling waits.
  WriteStart(0.25f);
  Load();
  std::vector<std::string> labelPerFrame;
  int cishuBefore = 0;
  std::vector<int> cishuPerFrame;
  while (LoadingScreen()) {
    StepFrames(1);
    if (!LoadingScreen()) break;
    labelPerFrame.push_back(Label());
    const int cishu = Log.Count(engine::LogLevel::Info, "cishu");
    // The log's count only grows, so the difference from the frame before gives this frame's own
    // lines.
    cishuPerFrame.push_back(cishu - cishuBefore);
    cishuBefore = cishu;
  }
  // At 60 frames a second each polling wait of 0.0005 s lasts one frame: the bar shows 60% from
  // the frame that sets it to the frame the scene is found ready, one cishu in each but the last.
  const auto sixty = std::count(labelPerFrame.begin(), labelPerFrame.end(), "60%");
  // Without this the next check could pass with no waiting at all: one frame at 60% and no cishu
  // also satisfy it.
  EXPECT_GT(cishuBefore, 5);
  EXPECT_EQ(cishuBefore, sixty - 1);
  // A frame should log one cishu when it and the next both show 60%. Labels of 50%, 60%, 60%, 60%,
  // 70% would call for 0, 1, 1, 0, 0.
  for (std::size_t frame = 0; frame < labelPerFrame.size(); ++frame)
    EXPECT_EQ(
        cishuPerFrame[frame],
        labelPerFrame[frame] == "60%" && frame + 1 < labelPerFrame.size() && labelPerFrame[frame + 1] == "60%" ? 1 : 0)
        << "frame " << frame + 1 << " at " << labelPerFrame[frame];
  EXPECT_EQ(labelPerFrame.back(), "90%");
}

TEST_F(AsyncLoadSceneTest, TheLoadingCanvasMatchesTheHeightOnAPhoneAndTheWidthOnAPad) {
  struct Case {
    const char* Name;
    engine::ScreenInfo Screen;
    float Match;
  };
  // Each case runs a fresh engine with its own screen over the same content folder. A match of 1
  // goes by the height alone, 0 by the width alone.
  for (const Case& c : {Case{"phone", {1080, 2400, 400}, 1}, Case{"pad", {1536, 2048, 264}, 0}}) {
    SCOPED_TRACE(c.Name);
    engine::EngineSettings settings;
    settings.Screen = c.Screen;
    Load(settings);
    StepFrames(1);
    const auto* scaler = engine::SceneObject::Find("tempGame/Canvas")->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->UiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->ReferenceResolution, (engine::Vector2{2400, 1080}));
    EXPECT_EQ(scaler->MatchWidthOrHeight, c.Match);
    TearDownEngine();
  }
}

TEST_F(AsyncLoadSceneTest, TheTaskWaitsForTheFixedTimestepOverForty) {
  // Must be written before Load, as the engine starts over the content present at that moment.
  Content.Write("Game/ProjectSettings.json", R"({"fixedTimestep": 0.04})");
  Load();
  StepFrames(1);
  // 0.04 as a float is about 0.0399999991, and its fortieth rounds to about 0.00099999993, so the
  // text falls just short of 0.001.
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "speed cd is 0.0009999999")) << "0.04 / 40 in 32-bit float";
}

// Each fault stops the loading screen where it stands, with one exception line.
class AsyncLoadSceneFaultTest;
// Break is a plain function pointer, so the lambdas capture nothing and are handed the fixture.
// The fixture is declared ahead because each of the two types mentions the other.
struct Fault {
  const char* Name;
  void (*Break)(AsyncLoadSceneFaultTest&);
  const char* Exception;
  const char* Label;  // the bar's label afterwards
};

// gtest finds this overload and prints the fault's name instead of the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.Name; }

// The lambdas in Faults are not members, so the using-declarations make public the protected
// members they change.
class AsyncLoadSceneFaultTest : public AsyncLoadSceneTest, public testing::WithParamInterface<Fault> {
 public:
  using AsyncLoadSceneTest::CanvasComponents;
  using AsyncLoadSceneTest::Content;
  using AsyncLoadSceneTest::Loader;
};

TEST_P(AsyncLoadSceneFaultTest, AFaultStopsTheLoadingScreenWhereItStandsWithOneExceptionLine) {
  // The fault is made after SetUp and before Load, which builds the scene file from the changed
  // parts.
  GetParam().Break(*this);
  Load();
  // Running on for 30 frames shows that the exception comes once and not again in each frame.
  StepFrames(30);
  ASSERT_NE(LoadingScreen(), nullptr) << "the loading screen stays";
  EXPECT_THAT(Exceptions(), ElementsAre(testing::HasSubstr(GetParam().Exception)));
  EXPECT_EQ(Label(), GetParam().Label);
  EXPECT_EQ(Log.Count(engine::LogLevel::Info, "cishu"), 0);
}

// The expected label tells how far the start came: the first four faults stop it before the bar is
// given any text, while a missing scene is noticed only after the bar shows 0%.
const Fault Faults[] = {
    {"NoScaler",
     [](AsyncLoadSceneFaultTest& test) {
       test.CanvasComponents = json::array({{{"type", "Canvas"}}});
     },
     "No canvas scaler on \"tempGame/Canvas\"", ""},
    {"NoSlider", [](AsyncLoadSceneFaultTest& test) { test.Loader["fields"].erase("slider"); },
     "AsyncLoadScene on \"tempGame\" has no slider", ""},
    {"NoLabel", [](AsyncLoadSceneFaultTest& test) { test.Loader["fields"].erase("sliderText"); },
     "AsyncLoadScene on \"tempGame\" has no slider label", ""},
    {"NoVersionLabel", [](AsyncLoadSceneFaultTest& test) { test.Loader["fields"].erase("version"); },
     "AsyncLoadScene on \"tempGame\" has no version label", ""},
    {"NoSceneStart", [](AsyncLoadSceneFaultTest& test) { test.Content.Remove("Game/Scenes/Start.scene.json"); },
     "Scene \"Start\" not found", "0%"},
};

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, AsyncLoadSceneFaultTest, testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AsyncLoadSceneTest, WithoutItsCanvasTheStartStopsBeforeTheTask) {
  Load();
  // Load has already created the objects, but no frame has run. Renaming the canvas now makes the
  // lookup by path fail when the component starts, after its first log line and before the second.
  engine::SceneObject::Find("tempGame/Canvas")->SetName("Elsewhere");
  StepFrames(30);
  ASSERT_NE(LoadingScreen(), nullptr);
  EXPECT_THAT(Exceptions(), ElementsAre("No active scene object \"tempGame/Canvas\""));
  EXPECT_THAT(InfoLines(), ElementsAre("SetMatchWidthOrHeight frist"));
}

}  // namespace
