/*
 * Runs tweens through the engine's own frame loop, to check which phase and clock drive them and
 * what happens when their target or the engine goes away. SetUp starts the engine before Tweening
 * is used, since the tween runtime lives in the engine's scene and is made anew with it. Named
 * tweens and the Writer component append to one Journal, so the order of phases within a frame can
 * be read as a list of names. The shortcut tests instead look at the scene object's own fields.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiGraphics.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tweening.h"
#include "support/TestContent.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing::ElementsAre;
using tween::Ease;
using tween::Tweening;
using tween::UpdateType;

// Outside the fixture because the engine creates Writer, which has no link to the test. It
// outlives each test, so SetUp has to clear it.
std::vector<std::string> Journal;

// Writes "update" in the update phase; a tween of each update type writes its own name.
class Writer : public engine::Behaviour {
  ENGINE_TYPE_NAME(Writer)
 protected:
  void Update() override { Journal.push_back("update"); }
};

class RuntimeTest : public EngineTest {
 protected:
  void SetUp() override {
    Journal.clear();
    StartEngine();
  }
  // A tween of a second that writes its name each time it moves.
  tween::Tween& Named(const char* name, UpdateType type, bool independent = false) {
    // The manager owns the tween, so the returned reference is for setting it up, not for keeping.
    auto& tween = Tweening::Manager().Virtual<float>(0, 1, 1, [name](float) { Journal.push_back(name); });
    tween.SetUpdate(type, independent);
    return tween;
  }
};

TEST_F(RuntimeTest, TheEngineStepsEachUpdateTypeInItsPhase) {
  // The same length as the frame below, so that frame holds exactly one fixed step.
  Engine().Time.FixedDeltaTime = 0.02f;
  // Made in a different order from the phases, so the journal shows the order of the phases and
  // not that of creation.
  Named("late", UpdateType::Late);
  Named("manual", UpdateType::Manual);
  Named("fixed", UpdateType::Fixed);
  Named("normal", UpdateType::Normal);
  engine::SceneObject::Create("writer").AddComponent<Writer>();
  Engine().Step(0.02f);  // the runtime was made first, so it walks before the writer
  EXPECT_THAT(Journal, ElementsAre("fixed", "normal", "update", "late"));
  Journal.clear();
  // Manual tweens are left out of the engine's step and move only through this call.
  Tweening::ManualUpdate(0.1f, 0.1f);
  EXPECT_THAT(Journal, ElementsAre("manual"));
}

TEST_F(RuntimeTest, ATimeScaleIndependentTweenRunsWhileTheGameClockStandsStill) {
  Engine().Time.TimeScale = 0;
  float scaled = 0, independent = 0;
  Tweening::Manager().Virtual<float>(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweening::Manager()
      .Virtual<float>(0, 1, 1, [&](float v) { independent = v; })
      .SetEase(Ease::Linear)
      .SetUpdate(UpdateType::Normal, true);
  // Thirty frames of 1/60 s make 0.5 s of real time, half of the one-second tween, while game time
  // gains nothing.
  StepFrames(30, 1.0f / 60);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_NEAR(independent, 0.5f, 1e-4);
}

TEST_F(RuntimeTest, ATargetDestroyedMidTweenKillsTheTweenInsteadOfWritingToIt) {
  struct Case {
    bool SafeMode;
    tween::LogBehaviour Log;
    engine::LogLevel Level;
    int Lines;
  };
  // The tween is killed in all three cases; only the logging differs. In safe mode the line
  // appears just when logging is verbose, and without safe mode it is an error even at the default
  // setting.
  for (const Case c : {Case{true, tween::LogBehaviour::Default, engine::LogLevel::Warning, 0},
                       Case{true, tween::LogBehaviour::Verbose, engine::LogLevel::Warning, 1},
                       Case{false, tween::LogBehaviour::Default, engine::LogLevel::Error, 1}}) {
    Tweening::Settings().SafeMode = c.SafeMode;
    Tweening::Settings().Log = c.Log;
    // Drops the lines of the case before, so the count is for this one alone.
    Log.Clear();
    engine::SceneObject& coin = engine::SceneObject::Create("coin");
    int kills = 0;
    tween::Shortcuts::Move(coin.GetTransform(), {10, 0, 0}, 1).SetId("coin move").OnKill([&] { ++kills; });
    // Lets the tween get under way first, so the target vanishes in the middle of it.
    StepFrames(3);
    engine::SceneObject::Destroy(coin);
    // The kill is checked after more frames, as the tween has to be stepped to find its target
    // gone.
    StepFrames(3);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweening::Manager().ActiveCount(), 0);
    EXPECT_EQ(Log.Count(c.Level, "A tween's target was destroyed: the tween \"coin move\" was killed"), c.Lines);
  }
}

TEST_F(RuntimeTest, ShortcutsDriveEngineValuesAndAreFoundByTheirTarget) {
  engine::SceneObject& object = engine::SceneObject::Create("panel", nullptr, true);
  // The cast checks nothing, so it depends on the object having been created with a RectTransform.
  auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
  auto& image = object.AddComponent<engine::Image>();
  auto& label = object.AddComponent<engine::Text>();
  object.GetTransform().LocalScale = {1, 1, 1};
  using tween::Shortcuts;
  Shortcuts::LocalMove(rect, {4, 0, 0}, 1);
  Shortcuts::Scale(rect, {2, 2, 2}, 1);
  Shortcuts::LocalRotate(rect, {0, 0, 90}, 1, tween::RotateMode::Fast);
  Shortcuts::AnchorPos(rect, {0, 8}, 1);
  Shortcuts::SizeDelta(rect, {50, 60}, 1);
  Shortcuts::Color(image, {1, 0, 0, 1}, 1);
  Shortcuts::Fade(label, 0.25f, 1);
  Shortcuts::Text(label, "Coins: 50", 1, tween::ScrambleMode::None, "");
  EXPECT_TRUE(Tweening::Manager().IsTweening({std::nullopt, &image}));
  // Five shortcuts animate the transform, one the image and two the label. The filter matches the
  // exact target, so completing one group leaves the others running.
  EXPECT_EQ(Tweening::Manager().Complete({std::nullopt, &rect}), 5);
  EXPECT_EQ(Tweening::Manager().Complete({std::nullopt, &image}), 1);
  EXPECT_EQ(Tweening::Manager().Complete({std::nullopt, &label}), 2);
  EXPECT_EQ(rect.LocalPosition.X, 4);
  EXPECT_EQ(rect.LocalScale, (Vector3{2, 2, 2}));
  // The angle is worked out from the stored rotation, so it is compared with a tolerance.
  EXPECT_NEAR(rect.LocalRotation.EulerAngles().Z, 90, 1e-3);
  EXPECT_EQ(rect.AnchoredPosition, (Vector2{0, 8}));
  EXPECT_EQ(rect.SizeDelta, (Vector2{50, 60}));
  EXPECT_EQ(image.Tint, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(label.Tint.A, 0.25f);
  EXPECT_EQ(label.Content, "Coins: 50");
  // The vibrato of 0 is refused, and the count below shows that the refused call left no tween
  // behind.
  EXPECT_THROW(Shortcuts::PunchScale(rect, {1, 1, 1}, 1, 0, 1), std::invalid_argument);
  EXPECT_EQ(Tweening::Manager().ActiveCount(), 0);
}

TEST_F(RuntimeTest, APunchEndsWhereItBeganAndTheRuntimeDiesWithTheEngine) {
  engine::SceneObject& coin = engine::SceneObject::Create("coin");
  tween::Shortcuts::PunchPosition(coin.GetTransform(), {0, 1, 0}, 0.5f, tween::DefaultVibrato, 1);
  StepFrames(60);
  EXPECT_EQ(coin.GetTransform().LocalPosition, (Vector3{0, 0, 0}));  // back where it began
  EXPECT_NE(engine::SceneObject::Find("[Tweening]"), nullptr);
  // Ends the engine while the test is still running, so that a second one can be started and
  // looked at.
  TearDownEngine();
  StartEngine();
  EXPECT_EQ(Tweening::Manager().ActiveCount(), 0);  // a new runtime for the new engine
}

}  // namespace
