/*
 * Checks how scenes load in the background and how project settings are read when an engine
 * starts. The fixture writes small scene files, each holding one object with a Probe, enters
 * "Current" and steps frames of 0.1 s while watching the load's progress, the first top-level
 * object and the shared journal. LoadSceneAsync only queues a load, and the new scene takes over
 * at the end of a stepped frame. The settings test stands apart: it starts engines of its own from
 * a table of cases.
 */
#include <gmock/gmock.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Probes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/TypeRegistry.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"

namespace {

using enginetest::Journal;
using enginetest::Probe;
using nlohmann::json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr float Frame = 0.1f;

class SceneLoadTest : public EngineTest {
 protected:
  // The journal is shared between tests, so it is emptied first. Probe has to be registered before
  // the scene is loaded, because the scene file names the component by the string "Probe".
  void SetUp() override {
    Journal().clear();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<Probe>>();
    StartEngine().Time.FixedDeltaTime = 0;
    WriteScene("Current", "Old");
    Engine().Scenes.LoadScene("Current");
  }

  // A scene of one probe; a load time when seconds is given.
  void WriteScene(const std::string& name, const std::string& probe, std::optional<double> seconds = {}) {
    // nlohmann reads a braced list of string-keyed pairs as an object, so json::array marks where
    // a list is meant: one object holding one component.
    json scene = {{"objects", json::array({{{"name", probe}, {"components", json::array({{{"type", "Probe"}}})}}})}};
    if (seconds) scene["loadSeconds"] = *seconds;
    Content.WriteJson("Game/Scenes/" + name + ".scene.json", scene);
  }

  std::string Root() const { return engine::Engine::Get().Roots().front()->Name(); }
};

TEST_F(SceneLoadTest, ASlowSceneRisesToNinetyPercentWaitsForActivationThenReplacesTheScene) {
  WriteScene("Next", "New", 0.5);
  const auto load = Engine().Scenes.LoadSceneAsync("Next");
  load->AllowSceneActivation = false;
  EXPECT_EQ(load->Progress(), 0);
  StepFrames(2, Frame);
  // Two frames cover 0.2 of 0.5 s, and loading fills the first 0.9 of the progress: 0.4 x 0.9 =
  // 0.36. After five frames the time is used up and 0.9 holds until activation.
  EXPECT_NEAR(load->Progress(), 0.36f, 1e-4f);
  StepFrames(3, Frame);
  EXPECT_EQ(load->Progress(), 0.9f) << "ready";
  StepFrames(5, Frame);
  EXPECT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(Root(), "Old");
  EXPECT_THAT(Journal(), Not(Contains("New.Awake"))) << "nothing of the new scene wakes before it enters";

  load->AllowSceneActivation = true;
  EXPECT_EQ(Root(), "Old") << "the change waits for the end of a frame";
  StepFrames(1, Frame);
  EXPECT_EQ(Root(), "New");
  EXPECT_EQ(Engine().Roots().size(), 1u);
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Next");
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(load->Progress(), 1);
}

TEST_F(SceneLoadTest, ASceneWithoutALoadTimeIsReadyAtOnceAndEntersAtTheEndOfTheFrame) {
  WriteScene("Next", "New");
  const auto load = Engine().Scenes.LoadSceneAsync("Next");
  EXPECT_EQ(load->Progress(), 0.9f);
  EXPECT_EQ(Root(), "Old");
  StepFrames(1, Frame);
  EXPECT_EQ(Root(), "New");
  EXPECT_TRUE(load->IsDone());
}

// Waits in a task until the load is done, then notes the frame it resumed in.
engine::Task AwaitLoad(std::shared_ptr<engine::SceneLoad> load, std::int64_t* resumedIn) {
  // The coroutine keeps its own copy of the shared pointer as a parameter, so the reference
  // captured here stays valid while it is suspended. The caller's integer must outlive the task.
  auto done = [&load] { return load->IsDone(); };
  co_await engine::WaitUntil{done};
  *resumedIn = engine::Engine::Get().Time.FrameCount;
}

TEST_F(SceneLoadTest, ATaskCanWaitForALoadToBeDone) {
  WriteScene("Next", "New", 0.3);
  auto& survivor = engine::SceneObject::Create("Survivor");
  // Without this the scene change would end the object that runs the task.
  survivor.DontDestroyOnLoad();
  std::int64_t resumedIn = 0;
  survivor.AddComponent<Probe>().StartTask(AwaitLoad(Engine().Scenes.LoadSceneAsync("Next"), &resumedIn));
  StepFrames(3, Frame);
  EXPECT_EQ(resumedIn, 0);
  StepFrames(2, Frame);
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Next") << "entered at the end of frame 3, once 0.3 s had passed";
  EXPECT_EQ(resumedIn, 4);
}

TEST_F(SceneLoadTest, LoadsEnterInTheOrderAskedAndOneHeldBackHoldsBackTheRest) {
  WriteScene("First", "One");
  WriteScene("Second", "Two");
  const auto first = Engine().Scenes.LoadSceneAsync("First");
  const auto second = Engine().Scenes.LoadSceneAsync("Second");
  // Both loads are ready at once, yet the held first one keeps the second out. Once it is
  // released, one scene enters per frame: "One", then "Two".
  first->AllowSceneActivation = false;
  StepFrames(2, Frame);
  EXPECT_EQ(Root(), "Old");
  first->AllowSceneActivation = true;
  StepFrames(1, Frame);
  EXPECT_EQ(Root(), "One");
  StepFrames(1, Frame);
  EXPECT_EQ(Root(), "Two");
  EXPECT_TRUE(first->IsDone() && second->IsDone());
}

TEST_F(SceneLoadTest, ASceneThatCannotBeLoadedIsAnErrorAtOnceAndChangesNothing) {
  Content.Write("Game/Scenes/Slow.scene.json", R"({"loadSeconds": -1, "objects": []})");
  Content.Write("Game/Scenes/Odd.scene.json", R"({"loadSeconds": "soon", "objects": []})");
  EXPECT_THROW(Engine().Scenes.LoadSceneAsync("Nowhere"), std::runtime_error);
  for (const char* scene : {"Slow", "Odd"}) {
    try {
      Engine().Scenes.LoadSceneAsync(scene);
      ADD_FAILURE() << scene << " loaded";
    } catch (const engine::AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr("loadSeconds"));
    }
  }
  // Frames are stepped to show that the failed calls left nothing queued to enter later.
  StepFrames(2, Frame);
  EXPECT_EQ(Root(), "Old");
}

TEST(ProjectSettingsTest, TheFixedTimestepComesFromTheContentAndIsCheckedWhenTheEngineStarts) {
  struct Case {
    const char* Name;
    const char* File;  // none: no settings file
    float FixedTimestep;
    const char* Error;  // a part of the error, or none
  };
  const Case cases[] = {
      {"no file", nullptr, 0.02f, nullptr},
      {"no setting", "{}", 0.02f, nullptr},
      {"set", R"({"fixedTimestep": 0.01})", 0.01f, nullptr},
      {"zero", R"({"fixedTimestep": 0})", 0, "fixedTimestep"},
      {"text", R"({"fixedTimestep": "fast"})", 0, "fixedTimestep"},
      {"unknown setting", R"({"gravity": -9.8})", 0, "gravity"},
      {"a sorting layer named twice", R"({"sortingLayers": ["Front", "Default", "Front"]})", 0,
       "the sorting layer \"Front\" is named twice"},
      {"sorting layers not a list", R"({"sortingLayers": "Front"})", 0, "sortingLayers"},
      {"not JSON", "{fixedTimestep", 0, "ProjectSettings.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestContent content;
    if (c.File) content.Write("Game/ProjectSettings.json", c.File);
    engine::EngineSettings settings;
    settings.ContentPath = content.Root();
    if (!c.Error) {
      // The temporary engine lasts until the end of this statement, so its time settings are read
      // while it lives and it is gone before the next case starts its own.
      EXPECT_EQ(engine::Engine(settings).Time.FixedDeltaTime, c.FixedTimestep);
      continue;
    }
    try {
      engine::Engine engine(settings);
      ADD_FAILURE() << "the engine started";
    } catch (const engine::AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.Error));
    }
    // C++ runs no destructor for an object whose constructor threw, so the failed start has to
    // undo by itself whatever Exists() reports on.
    EXPECT_FALSE(engine::Engine::Exists()) << "no engine is left behind";
  }
}

}  // namespace
