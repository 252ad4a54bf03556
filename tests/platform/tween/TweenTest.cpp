/*
 * Covers single tweens: their values over time, loops, delays, callbacks, controls, settings and
 * lookup, then the rotation, text, path and offset kinds. A test makes a tween on the fixture's
 * manager, advances it by exact steps and compares what its setter wrote with values worked out by
 * hand. The manager moves nothing between steps, so state can be changed there to see when a tween
 * reads it. Finished tweens are killed by default, and their storage is used again.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/Offsets.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenParams.h"

namespace {

using engine::Vector3;
using testing::ElementsAre;
using tween::Ease;
using tween::FloatTweener;
using tween::LoopType;
using tween::TweenFilter;
using tween::UpdateType;

// A manager stepped by hand, and a float the tweens drive.
class TweenTest : public testing::Test {
 protected:
  // Gives the scaled and the real clock the same time, so it steps tweens of either kind; a test
  // that needs the clocks to differ calls Update itself.
  void Step(float seconds) { Tweens.Update(UpdateType::Normal, seconds, seconds); }
  // The lambdas reach Value through the fixture, so all tweens made here drive the same float and
  // the one stepped last wins. Linear easing makes the value a straight share of the way.
  FloatTweener& ToValue(float end, float duration) {
    auto& tween = Tweens.To<float>([this] { return Value; }, [this](float v) { Value = v; }, end, duration);
    tween.SetEase(Ease::Linear);
    return tween;
  }

  tween::TweenManager Tweens;
  // Not zero, so a tween that starts from the current value can be told from one that starts at 0.
  float Value = 2;
};

TEST_F(TweenTest, ATweenRunsFromTheCurrentOrAGivenValueToAnEndOrByAnAmount) {
  struct Case {
    bool FromZero;
    bool Relative;
    float Halfway;
  };
  // Halfway from 2 to 10 is 6 and from 0 to 10 is 5. Relative, the end becomes 2 + 10 = 12, so
  // halfway is 7; from zero the amount leads to 10 and gives 5 again.
  for (const Case c : {Case{false, false, 6}, Case{true, false, 5}, Case{false, true, 7}, Case{true, true, 5}}) {
    Value = 2;
    auto& tween = ToValue(10, 1);
    if (c.FromZero) tween.From(0);
    tween.SetRelative(c.Relative);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Value, c.Halfway) << c.FromZero << c.Relative;
    // Otherwise this tween would go on writing to Value during the next case.
    tween.Kill();
  }
}

TEST_F(TweenTest, EachLoopTypeRepeatsTheTweenItsWay) {
  struct Case {
    LoopType Type;
    int Loops;
    std::vector<float> Values;  // after each step of 0.75 s
  };
  // The steps reach 0.75, 1.5, 2.25, 3 and 3.75 s. At 1.5 s a restart is halfway through its
  // second loop, at 5, while an incremental tween has added that 5 to the first loop's 10. At 3 s
  // the endless restart shows the start of its fourth loop, 0, where the one with three loops
  // stays at its end, 10.
  const std::vector<Case> cases{
      {LoopType::Restart, 3, {7.5f, 5, 2.5f, 10, 10}},   {LoopType::Yoyo, 3, {7.5f, 5, 2.5f, 10, 10}},
      {LoopType::Yoyo, 2, {7.5f, 5, 0, 0, 0}},           {LoopType::Incremental, 3, {7.5f, 15, 22.5f, 30, 30}},
      {LoopType::Restart, -1, {7.5f, 5, 2.5f, 0, 7.5f}},
  };
  for (const Case& c : cases) {
    Value = 0;
    int steps = 0;
    // A handle rather than a plain reference, because a finished tween is killed and only the
    // handle can tell.
    const engine::Ref<tween::Tween> tween(&ToValue(10, 1).SetLoops(c.Loops, c.Type).OnStepComplete([&] { ++steps; }));
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) {
      Step(0.75f);
      values.push_back(Value);
    }
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.Values[i], 1e-4) << "step " << i;
    // 3.75 s hold three full loops of the endless tween; the others count their last loop too.
    EXPECT_EQ(steps, c.Loops < 0 ? 3 : c.Loops);
    EXPECT_EQ(static_cast<bool>(tween), c.Loops < 0);  // a finished tween is killed
    // The endless tween would otherwise outlive steps, which its callback writes to.
    if (tween) tween->Kill();
  }
}

TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  std::vector<std::string> calls;
  ToValue(10, 1).SetDelay(0.5f).OnStart([&] { calls.push_back("start"); });
  Step(0.4f);
  EXPECT_FLOAT_EQ(Value, 2);
  EXPECT_TRUE(calls.empty());
  Value = 0;  // changed during the delay: the tween starts from here
  // The delay ends 0.1 s into this step and the other 0.25 s count towards the tween: from 0 that
  // gives 2.5, where the old start of 2 would give 4.
  Step(0.35f);
  EXPECT_FLOAT_EQ(Value, 2.5f);
  EXPECT_THAT(calls, ElementsAre("start"));
}

TEST_F(TweenTest, CallbacksRunInOrderAndEachOnce) {
  std::vector<std::string> calls;
  auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
  ToValue(10, 1)
      .SetLoops(2)
      .OnStart(record("start"))
      .OnPlay(record("play"))
      .OnUpdate(record("update"))
      .OnStepComplete(record("step"))
      .OnComplete(record("complete"))
      .OnKill(record("kill"));
  // The steps reach 0.6, 1.2 and 2.2 s. The second crosses the end of the first loop and the third
  // the end of the tween, and in both the update comes before the step. The fourth finds the tween
  // killed and adds nothing.
  Step(0.6f);
  Step(0.6f);
  Step(1.0f);
  Step(1.0f);
  EXPECT_THAT(calls, ElementsAre("start", "play", "update", "update", "step", "update", "step", "complete", "kill"));
}

TEST_F(TweenTest, AKillInsideACallbackStopsTheTweenAndItsStorageIsReused) {
  int updates = 0;
  int kills = 0;
  auto& tween = ToValue(10, 1);
  // The value is written before this callback runs, so Value still reaches 6, halfway from 2 to
  // 10, although the tween is killed in the same step.
  tween.OnUpdate([&] {
    ++updates;
    tween.Kill();
  });
  tween.OnKill([&] { ++kills; });
  const engine::Ref<tween::Tween> handle(&tween);
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(Value, 6);
  EXPECT_FALSE(handle);  // the old tween is gone for every holder
  // The new tween has the old one's address, so a reference kept past a kill may mean another
  // tween; engine::Ref is the way to hold on to one.
  EXPECT_EQ(&ToValue(1, 1), &tween);
  EXPECT_EQ(Tweens.ActiveCount(), 1);
}

TEST_F(TweenTest, ControlsPauseResumeGoToRewindRestartAndComplete) {
  int plays = 0;
  int completes = 0;
  // Auto-kill must be off here: Complete would otherwise kill the tween, and the reference is
  // still used after it.
  auto& tween = ToValue(10, 1).SetAutoKill(false).OnPlay([&] { ++plays; }).OnComplete([&] { ++completes; });
  Step(0.25f);
  tween.Pause();
  Step(0.25f);
  EXPECT_FLOAT_EQ(Value, 4);
  tween.TogglePause();
  Step(0.25f);
  EXPECT_FLOAT_EQ(Value, 6);
  // Once for the first start and once for the resume.
  EXPECT_EQ(plays, 2);
  // Writes the value at once, without a step, and leaves the tween paused: 0.75 of the way from 2
  // to 10 is 8.
  tween.Goto(0.75f);
  EXPECT_FLOAT_EQ(Value, 8);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Rewind();
  EXPECT_FLOAT_EQ(Value, 2);
  tween.Restart();
  Step(0.5f);
  EXPECT_FLOAT_EQ(Value, 6);
  tween.Complete();
  EXPECT_FLOAT_EQ(Value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(tween.IsActive());  // auto-kill is off
  // An endless tween has no end to jump to.
  EXPECT_THROW(ToValue(1, 1).SetLoops(-1).Complete(), std::logic_error);
}

TEST_F(TweenTest, SpeedBasedTweensTakeTheirDurationFromTheDistance) {
  Value = 0;
  // With a speed base the second argument is units per second, not seconds: a distance of 10 at 5
  // per second takes 2 s. The duration is read after a step, once the tween has its start value.
  auto& tween = ToValue(10, 5).SetSpeedBased(true);
  Step(1);
  EXPECT_FLOAT_EQ(Value, 5);
  EXPECT_FLOAT_EQ(tween.Duration(), 2);
}

TEST_F(TweenTest, TimeScaleIndependentTweensFollowRealTime) {
  Value = 0;
  float other = 0;
  ToValue(10, 1).SetUpdate(UpdateType::Normal, true);
  Tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 1).SetEase(Ease::Linear);
  // The arguments are the scaled time, then the real time.
  Tweens.Update(UpdateType::Normal, 0, 0.5f);  // the game clock stands still
  EXPECT_FLOAT_EQ(Value, 5);
  EXPECT_FLOAT_EQ(other, 0);
  Tweens.Update(UpdateType::Late, 0.5f, 0.5f);  // another phase steps neither
  EXPECT_FLOAT_EQ(Value, 5);
}

TEST_F(TweenTest, SettingsATweenCannotTakeAreRefused) {
  auto& tween = ToValue(10, 1);
  EXPECT_THROW(tween.SetDelay(-1), std::invalid_argument);
  // -1 means endless, so the first refused count is -2.
  EXPECT_THROW(tween.SetLoops(-2), std::invalid_argument);
  EXPECT_THROW(tween.SetEase(Ease::Unset), std::invalid_argument);
  EXPECT_THROW(tween.SetAxisConstraint(tween::AxisConstraint::X), std::invalid_argument);  // a float has no axes
  EXPECT_THROW(Tweens.NewSequence().SetLoops(2, LoopType::Incremental), std::invalid_argument);
  EXPECT_THROW(Tweens.NewSequence().SetRelative(true), std::invalid_argument);
  EXPECT_THROW(Tweens.To<float>(
                   nullptr, [](float) {}, 1, -1),
               std::invalid_argument);
  // The float tween and the two sequences made for the refused settings. Those exist before their
  // setter throws, so they stay.
  EXPECT_EQ(Tweens.ActiveCount(), 3);  // the tween whose setup was refused is not left behind
  // Starts the tween: a delay or speed base is then refused as a logic_error because it comes too
  // late, not because the value is bad.
  Step(0.1f);
  EXPECT_THROW(tween.SetDelay(1), std::logic_error);
  EXPECT_THROW(tween.SetSpeedBased(true), std::logic_error);
}

TEST_F(TweenTest, AnAxisConstraintMovesOneAxisAndLeavesTheOthersToTheTarget) {
  Vector3 position{1, 2, 3};
  auto& tween = Tweens.To<Vector3>([&] { return position; }, [&](Vector3 p) { position = p; }, {10, 10, 10}, 1);
  tween.SetAxisConstraint(tween::AxisConstraint::Y).SetEase(Ease::Linear);
  Step(0.5f);
  // Changed from outside in mid-run: X has to keep the 7, so the setter must be given the target's
  // present X and Z and not those read at the start. Y goes from 2 to 10 and is at 8 after 0.75 s.
  position.X = 7;
  Step(0.25f);
  EXPECT_EQ(position, (Vector3{7, 8, 3}));
}

TEST_F(TweenTest, AVirtualTweenCallsBackWithTheValueAndADelayedCallRunsOnce) {
  std::vector<float> values;
  Tweens.Virtual<float>(0, 4, 1, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  int calls = 0;
  Tweens.DelayedCall(0.5f, [&] { ++calls; });
  Step(0.25f);
  Step(0.5f);
  Step(0.5f);
  // The third step passes the end, at 1.25 s, and the value is held at 4.
  EXPECT_THAT(values, ElementsAre(1, 3, 4));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, AParameterSetGivesEveryTweenTheSameSettings) {
  tween::TweenParams params;
  params.SetEase(tween::EaseSetting(Ease::Linear, 0, 0)).SetLoops(2, LoopType::Yoyo).SetId("wave");
  float other = 0;
  Value = 0;
  // The set is applied last and replaces InQuad. At 1.5 s the yoyo is halfway back, which is 5
  // only with linear easing.
  ToValue(10, 1).SetEase(Ease::InQuad).SetAs(params);
  Tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 1).SetAs(params);
  Step(1.5f);
  EXPECT_FLOAT_EQ(Value, 5);
  EXPECT_FLOAT_EQ(other, 5);
  EXPECT_EQ(Tweens.Kill(TweenFilter{"wave"}), 2);
}

TEST_F(TweenTest, UtilitiesFindTweensByIdOrTargetAndCountThePlayingOnes) {
  int target = 0;
  ToValue(10, 1).SetId("a");
  ToValue(10, 1).SetId("b").SetTarget({&target, {}});
  ToValue(10, 1).SetId("b").Pause();
  EXPECT_EQ(Tweens.PlayingCount(), 2);
  EXPECT_TRUE(Tweens.IsTweening(TweenFilter{std::nullopt, &target}));
  // The paused tween counts as well, so both with this id are completed.
  EXPECT_EQ(Tweens.Complete(TweenFilter{"b"}), 2);
  EXPECT_FLOAT_EQ(Value, 10);
  EXPECT_EQ(Tweens.ActiveCount(), 1);  // completed ones auto-kill
  // The tween on this target was completed and killed above, so nothing is left to match.
  EXPECT_EQ(Tweens.Kill(TweenFilter{std::nullopt, &target}), 0);
  // A filter with neither id nor target matches whatever is active, here the tween "a".
  EXPECT_EQ(Tweens.Kill(TweenFilter{}), 1);
}

TEST_F(TweenTest, RotateModesTurnTheirOwnWay) {
  struct Case {
    tween::RotateMode Mode;
    Vector3 End;
    Vector3 Halfway;  // Euler angles
  };
  const std::vector<Case> cases{
      {tween::RotateMode::Fast, {0, 270, 0}, {0, 315, 0}},           // the short way, backwards
      {tween::RotateMode::FastBeyond360, {0, 270, 0}, {0, 135, 0}},  // the angles as given
      {tween::RotateMode::LocalAxisAdd, {0, 0, 90}, {0, 90, 45}},    // about its own turned z
      {tween::RotateMode::WorldAxisAdd, {90, 0, 0}, {0, 90, 0}},
  };
  for (const Case& c : cases) {
    // The comparison relies on the order of the enum: both modes that add a turn must come from
    // WorldAxisAdd on. They start turned by 90 about y, so that turning about the object's own
    // axes and about the world's give different results.
    engine::Quaternion rotation =
        engine::Quaternion::Euler({0, c.Mode >= tween::RotateMode::WorldAxisAdd ? 90.0f : 0, 0});
    auto& tween = Tweens.Create<tween::RotationTweener>();
    tween.Setup([&] { return rotation; }, [&](engine::Quaternion r) { rotation = r; }, c.End, 1, c.Mode);
    tween.SetEase(Ease::Linear);
    Step(0.5f);
    // A turn about a world axis multiplies from the left of the starting rotation, so for this
    // mode the expected value is composed here instead of being read from Euler angles.
    const engine::Quaternion expected =
        c.Mode == tween::RotateMode::WorldAxisAdd
            ? engine::Quaternion::Euler({45, 0, 0}) * engine::Quaternion::Euler({0, 90, 0})
            : engine::Quaternion::Euler(c.Halfway);
    // Compares the angle between the rotations, since different Euler angles or quaternion signs
    // can mean the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(rotation, expected), 0.01f) << static_cast<int>(c.Mode);
    tween.Kill();
  }
}

TEST_F(TweenTest, TextRevealsCharacterByCharacterOverOldOrScrambledText) {
  struct Case {
    std::string Start, End;
    tween::ScrambleMode Mode;
    std::string Custom;
    std::string Halfway;  // '?' stands for a scrambled character
  };
  // Halfway, two of four characters are revealed. Old text shows only up to the new length, so
  // "efg" is dropped. The Chinese case shows that characters are counted and not bytes: each takes
  // three bytes in UTF-8.
  const std::vector<Case> cases{
      {"abcdefg", "WXYZ", tween::ScrambleMode::None, "", "WXcd"},
      {"", "WXYZ", tween::ScrambleMode::Numerals, "", "WX??"},
      {"", "你好世界", tween::ScrambleMode::Custom, "*", "你好**"},
  };
  for (const Case& c : cases) {
    std::string text = c.Start;
    auto& tween = Tweens.Create<tween::TextTweener>();
    tween.Setup([&] { return text; }, [&](std::string t) { text = std::move(t); }, c.End, 1);
    tween.SetScramble(c.Mode, c.Custom).SetEase(Ease::Linear);
    Step(0.5f);
    // Sizes are in bytes; the loop below indexes both strings, so a mismatch must stop the test
    // here.
    ASSERT_EQ(text.size(), c.Halfway.size()) << text;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (c.Halfway[i] == '?')
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
      else
        EXPECT_EQ(text[i], c.Halfway[i]) << text;
    // Also finishes the tween, which holds text by reference, before text goes out of scope.
    Step(0.5f);
    EXPECT_EQ(text, c.End);
  }
  EXPECT_THROW(Tweens.Create<tween::TextTweener>().SetScramble(tween::ScrambleMode::Custom), std::invalid_argument);
  EXPECT_THROW(Tweens.Create<tween::TextTweener>().SetLoops(2, LoopType::Incremental), std::invalid_argument);
}

TEST_F(TweenTest, PathsRunThroughTheirWaypointsAtAnEvenSpeedAndTurnAlongThem) {
  Vector3 position{0, 0, 0};
  engine::Quaternion rotation;
  auto& line = Tweens.Create<tween::PathTweener>();
  // The path starts at the current position, so two waypoints make two segments of 10 each. Half
  // the time ends at the corner and three quarters halfway up the second segment.
  line.Setup([&] { return position; }, [&](Vector3 p) { position = p; }, {{10, 0, 0}, {10, 10, 0}}, 1,
             tween::PathType::Linear, tween::PathMode::Sidescroller2D, [&](engine::Quaternion r) { rotation = r; });
  line.SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_LT(Vector3::Distance(position, {10, 0, 0}), 1e-4f);
  Step(0.25f);
  EXPECT_LT(Vector3::Distance(position, {10, 5, 0}), 1e-4f);
  EXPECT_NEAR(rotation.EulerAngles().Z, 90, 0.01f);  // heading up the second segment

  Vector3 point{0, 0, 0};
  std::vector<Vector3> visited;
  auto& curve = Tweens.Create<tween::PathTweener>();
  // The setter stores the point for the getter and keeps a copy of it, so the spacing can be
  // measured afterwards.
  curve.Setup([&] { return point; }, [&](Vector3 p) { visited.push_back(point = p); }, {{5, 5, 0}, {10, 0, 0}}, 1,
              tween::PathType::CatmullRom, tween::PathMode::Ignore, nullptr);
  curve.SetEase(Ease::Linear);
  // 200 rounded steps need not add up to exactly one second, so the end is compared with a
  // tolerance.
  for (int i = 0; i < 200; ++i) Step(1.0f / 200);
  float nearest = 1e9f;
  for (const Vector3& point : visited) nearest = std::min(nearest, Vector3::Distance(point, {5, 5, 0}));
  EXPECT_LT(nearest, 0.1f);  // passes through the waypoint
  EXPECT_LT(Vector3::Distance(point, {10, 0, 0}), 1e-4f);
  float longest = 0, shortest = 1e9f;
  for (std::size_t i = 1; i < visited.size(); ++i) {
    const float step = Vector3::Distance(visited[i - 1], visited[i]);
    longest = std::max(longest, step);
    shortest = std::min(shortest, step);
  }
  // Equal steps of time must cover nearly equal distances; steps even in the curve's parameter
  // would bunch up on parts of the curve.
  EXPECT_LT(longest / shortest, 1.1f);  // walked by length, not by parameter
}

TEST_F(TweenTest, PunchesAndShakesSwingAboutTheStartAndEndThere) {
  Vector3 position{1, 1, 1};
  // Fills in the offsets for a punch of 2 along x, with vibrato 2 and elasticity 0.5. The tweener
  // adds them to the position it starts from.
  auto offsets = [](std::vector<Vector3>& points) { tween::PunchOffsets({2, 0, 0}, 2, 0.5f, points); };
  auto& punch = Tweens.Create<tween::OffsetTweener>();
  punch.Setup([&] { return position; }, [&](Vector3 p) { position = p; }, offsets, 3);
  punch.SetEase(Ease::Linear);
  Step(1);  // the first of three spans: the full punch
  EXPECT_EQ(position, (Vector3{3, 1, 1}));
  // 2 x 0.5 x 0.5 is 0.5 to the other side, so x is 1 - 0.5.
  Step(1);  // the swing back, halved by the elasticity and by the fading
  EXPECT_EQ(position, (Vector3{0.5f, 1, 1}));
  Step(1.5f);
  EXPECT_EQ(position, (Vector3{1, 1, 1}));

  engine::RandomSource random;
  std::vector<Vector3> points;
  tween::ShakeOffsets({1, 1, 0}, 6, 0, true, random, points);
  ASSERT_EQ(points.size(), 8u);
  // The eight points are the six jumps and the two ends. Starting at 2 compares jumps only with
  // jumps and leaves both ends out.
  for (std::size_t i = 2; i < 7; ++i)  // no randomness: each jump is opposite the last, smaller
    EXPECT_LT(Vector3::Dot(points[i], points[i - 1]), 0) << i;
  EXPECT_GT(points[1].Magnitude(), points[6].Magnitude());
  // No jumps at all are refused, and so is an elasticity of 2 in the next line.
  EXPECT_THROW(tween::ShakeOffsets({1, 1, 1}, 0, 90, true, random, points), std::invalid_argument);
  EXPECT_THROW(tween::PunchOffsets({1, 1, 1}, 3, 2, points), std::invalid_argument);
}

}  // namespace
