/*
 * Steps a tween manager by hand and checks which tweens write, in what order and with what values.
 * Float makes a one-second linear tween that logs its name in Journal and can store its value;
 * Step advances game and real time together, and Frame returns just the names of one frame.
 * Setting ActIn and Act runs a piece of code inside a tween's setter, in the middle of an update.
 * Many cases let tweens run for some frames before changing them, because a running tween may be
 * stepped by a quicker path that has to give the same results as the full one.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Math.h"
#include "platform/tween/TweenManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing::ElementsAre;
using testing::ElementsAreArray;
using tween::Ease;
using tween::FloatTweener;
using tween::LoopType;
using tween::Tween;
using tween::TweenFilter;
using tween::UpdateType;

// A manager stepped by hand, frame by frame, over tweens that write their names to a journal.
class ManagerTest : public testing::Test {
 protected:
  // The second argument is game time and the third real time; here both advance alike.
  void Step(float seconds = 0.1f) { Tweens.Update(UpdateType::Normal, seconds, seconds); }
  // The names written in one frame.
  std::vector<std::string> Frame(float seconds = 0.1f) {
    Journal.clear();
    Step(seconds);
    return Journal;
  }
  // From 0 to 10 in a second, linearly; each write goes to the journal, and to value if given.
  FloatTweener& Float(const std::string& name, float* value = nullptr) {
    // The manager owns the tween; callers get a reference, which is good only while the tween is
    // alive.
    auto& tween = Tweens.To<float>(
        nullptr,
        [this, name, value](float v) {
          Journal.push_back(name);
          if (value) *value = v;
          // Act is emptied before it is called, so a write caused by the action itself cannot
          // start it again. It comes after the journal entry and the value, so the action sees
          // this write as done.
          if (Act && name == ActIn) std::exchange(Act, nullptr)();
        },
        10, 1);
    tween.From(0).SetEase(Ease::Linear);
    return tween;
  }

  tween::TweenManager Tweens;
  std::vector<std::string> Journal;
  std::string ActIn;          // the tween in whose next write
  std::function<void()> Act;  // this runs, once
};

TEST_F(ManagerTest, EveryKindOfTweenStepsInTheOrderItWasMade) {
  // The generic parameter lets one helper serve both Vector3 and Vector2 tweens.
  auto journal = [this](const char* name) { return [this, name](auto) { Journal.push_back(name); }; };
  int target = 0;
  const engine::Object alive;  // the life of the target
  Float("a");
  Tweens.To<Vector3>(nullptr, journal("b"), {1, 1, 1}, 1).From({0, 0, 0});
  Float("c").OnUpdate([] {});  // steps through its tween at every frame
  // This tween is stepped by the sequence that holds it, yet still has to write in fourth place.
  Tweens.NewSequence().Append(Float("d"));
  Float("e").SetTarget({&target, alive.Life()});
  Tweens.To<Vector2>(nullptr, journal("f"), {1, 1}, 1).From({0, 0});
  Float("g").SetLoops(-1, LoopType::Yoyo);
  // Checked over several frames, since the order has to hold both when the tweens start and once
  // they are running.
  for (int frame = 0; frame < 3; ++frame) EXPECT_THAT(Frame(), ElementsAre("a", "b", "c", "d", "e", "f", "g"));
}

TEST_F(ManagerTest, KilledTweensLeaveTheOthersInOrderAndNewOnesComeLast) {
  Float("a");
  auto& b = Float("b");
  Tweens
      .To<Vector3>(
          nullptr, [this](Vector3) { Journal.push_back("c"); }, {1, 1, 1}, 1)
      .From({0, 0, 0});
  auto& d = Float("d");
  Float("e").OnUpdate([] {});
  Float("f");
  // Two frames first, so that the kills hit tweens that are already running.
  Step();
  Step();
  b.Kill();
  d.Kill();
  EXPECT_THAT(Frame(), ElementsAre("a", "c", "e", "f"));
  // These come after two kills. Even if they take over the storage of "b" or "d", they must write
  // last, not in the old places.
  Float("g");
  Tweens
      .To<Vector3>(
          nullptr, [this](Vector3) { Journal.push_back("h"); }, {1, 1, 1}, 1)
      .From({0, 0, 0});
  for (int frame = 0; frame < 2; ++frame) EXPECT_THAT(Frame(), ElementsAre("a", "c", "e", "f", "g", "h"));
}

TEST_F(ManagerTest, WhatASetterDoesToTweensMidFrameHoldsFromThatMoment) {
  struct Case {
    const char* Name;
    const char* In;  // whose write it happens in
    std::function<void(Tween& first, Tween& second)> Action;
    std::vector<std::string> ThatFrame, NextFrame;  // the tweens made by the action left out
    int Made;
  };
  // The journal entry precedes the action, so a tween that kills itself, or is killed after its
  // turn, still shows in that frame. In the case that moves a later tween, Goto writes "2" at once
  // from within the write of "1", and "2" then writes again in its own turn, giving 1, 2, 2.
  const std::vector<Case> cases{
      {"kills a later tween", "1", [](Tween&, Tween& second) { second.Kill(); }, {"1"}, {"1"}, 0},
      {"kills an earlier tween", "2", [](Tween& first, Tween&) { first.Kill(); }, {"1", "2"}, {"2"}, 0},
      {"kills its own tween", "1", [](Tween& first, Tween&) { first.Kill(); }, {"1", "2"}, {"2"}, 0},
      {"pauses a later tween", "1", [](Tween&, Tween& second) { second.Pause(); }, {"1"}, {"1"}, 0},
      {"moves a later tween",
       "1",
       [](Tween&, Tween& second) { second.Goto(0.5f, true); },
       {"1", "2", "2"},
       {"1", "2"},
       0},
      {"makes more tweens than a chunk of steps holds",
       "1",
       [this](Tween&, Tween&) {
         for (int i = 0; i < 300; ++i) Float("new");
       },
       {"1", "2"},
       {"1", "2"},
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto& first = Float("1");
    auto& second = Float("2");
    Step();
    Step();  // both run quickly now
    // Set after the two steps, so the action fires in the frame that is checked and not earlier.
    ActIn = c.In;
    // The action refers to locals of this loop, which is fine because it is used up in the very
    // next frame.
    Act = [&] { c.Action(first, second); };
    EXPECT_THAT(Frame(), ElementsAreArray(c.ThatFrame));  // the tweens it makes wait for the next
    std::vector<std::string> next = Frame();
    // erase both counts the new tweens and takes them out, so the line below checks the order of
    // the two old ones alone.
    EXPECT_EQ(std::erase(next, "new"), c.Made);
    EXPECT_THAT(next, ElementsAreArray(c.NextFrame));
    // An empty filter matches every tween, so the next case starts with none.
    Tweens.Kill({});
  }
}

TEST_F(ManagerTest, ChangesToARunningTweenTakeEffectAtItsNextStep) {
  struct Case {
    const char* Name;
    std::function<void(FloatTweener&)> Change;
    float Value;  // after the next step of 0.1 s of game time and 0.2 s of real time
    bool Active;
  };
  int updates = 0;
  // Each tween stands at 0.3 s when changed. One more 0.1 s of game time gives 0.4 and so 4, or 10
  // * 0.4 * 0.4 = 1.6 with InQuad; 0.2 s of real time gives 5; going to 0.8 and then stepping
  // gives 9. A value of 3 means the tween was not written to again.
  const std::vector<Case> cases{
      {"none", [](FloatTweener&) {}, 4, true},
      {"another ease", [](FloatTweener& t) { t.SetEase(Ease::InQuad); }, 1.6f, true},
      {"a pause", [](FloatTweener& t) { t.Pause(); }, 3, true},
      {"another update type", [](FloatTweener& t) { t.SetUpdate(UpdateType::Late); }, 3, true},
      {"real time", [](FloatTweener& t) { t.SetUpdate(UpdateType::Normal, true); }, 5, true},
      {"a time to go to", [](FloatTweener& t) { t.Goto(0.8f, true); }, 9, true},
      {"a rewind", [](FloatTweener& t) { t.Rewind(); }, 0, true},
      {"a completion",
       [](FloatTweener& t) {
         // Without this, completing the tween would also kill it, and the case expects it to
         // remain active.
         t.SetAutoKill(false);
         t.Complete();
       },
       10, true},
      {"a callback at every step", [&](FloatTweener& t) { t.OnUpdate([&] { ++updates; }); }, 4, true},
      {"a kill", [](FloatTweener& t) { t.Kill(); }, 3, false},
      {"a target that is gone",
       [](FloatTweener& t) {
         // A default token belongs to no living object, so the target counts as gone and the tween
         // dies without another write.
         t.SetTarget({&t, engine::LifeToken()});
       },
       3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    float value = 0;
    auto& tween = Float("t", &value);
    // The handle turns false once the tween is killed, so it can be tested after the step where
    // the plain reference could not.
    const engine::Ref<Tween> handle(&tween);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_NEAR(tween.Elapsed(), 0.3f, 1e-6);  // the position of the quick step
    c.Change(tween);
    Tweens.Update(UpdateType::Normal, 0.1f, 0.2f);
    EXPECT_NEAR(value, c.Value, 1e-5);
    EXPECT_EQ(static_cast<bool>(handle), c.Active);
    Tweens.Kill({});
  }
  // The counter is shared by all cases, but only one installs the callback, and that tween takes a
  // single step afterwards.
  EXPECT_EQ(updates, 1);
}

TEST_F(ManagerTest, RunningTweensWriteWhatTheirEaseLoopsAndClockSay) {
  struct Case {
    const char* Name;
    std::function<void(Tween&)> Settings;
    bool RealTime;                      // the game clock stands still
    std::function<float(float)> Value;  // at a time, of a tween from 0 to 10 in a second
  };
  const engine::Object alive;  // the life of the target
  int target = 0;
  // At 1.4 s, for example, the tween is 0.4 into its way back, so the value is 10 * (2 - 1.4) = 6.
  auto wave = [](float t) {  // there and back again, and again
    const float u = std::fmod(t, 2.0f);
    return 10 * (u <= 1 ? u : 2 - u);
  };
  // The expected values also cover the time after the end: the single loop rests at 10, and the
  // three incremental loops add 10 each and rest at 30.
  const std::vector<Case> cases{
      {"out-quad, once", [](Tween& t) { t.SetEase(Ease::OutQuad); }, false,
       [](float t) { return t >= 1 ? 10 : 10 * (1 - (1 - t) * (1 - t)); }},
      {"yoyo, endless", [](Tween& t) { t.SetLoops(-1, LoopType::Yoyo); }, false, wave},
      {"incremental, three loops", [](Tween& t) { t.SetLoops(3, LoopType::Incremental); }, false,
       [](float t) { return 10 * std::min(t, 3.0f); }},
      {"restart, endless, a function as its ease",
       [](Tween& t) { t.SetEase(tween::EaseSetting([](float e, float d) { return e * e / (d * d); })).SetLoops(-1); },
       false, [](float t) { return 10 * std::pow(std::fmod(t, 1.0f), 2.0f); }},
      {"a target alive",
       [&](Tween& t) {
         t.SetTarget({&target, alive.Life()}).SetLoops(-1, LoopType::Yoyo);
       },
       false, wave},
      {"in real time", [](Tween& t) { t.SetUpdate(UpdateType::Normal, true).SetLoops(-1, LoopType::Yoyo); }, true,
       wave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts outside the range of the tween, so a missing first write shows up as a wrong value.
    float value = -1;
    Vector3 vector{-1, -1, -1};
    // Float has already set a linear ease, so settings that name no ease stay linear.
    c.Settings(Float("float", &value));
    c.Settings(Tweens
                   .To<Vector3>(
                       nullptr, [&](Vector3 v) { vector = v; }, {10, 20, 30}, 1)
                   .From({0, 0, 0})
                   .SetEase(Ease::Linear));
    // Steps that do not divide the loops evenly, so that most land within a loop.
    constexpr float Frame = 0.07f;
    // Fifty frames of 0.07 s make 3.5 s, enough to run past the end of the three incremental
    // loops.
    for (int frame = 1; frame <= 50; ++frame) {
      if (c.RealTime)
        Tweens.Update(UpdateType::Normal, 0, Frame);
      else
        Step(Frame);
      // The expected time is a product while the tween adds up its steps, so rounding differs
      // slightly and the comparison needs a tolerance.
      const float expected = c.Value(static_cast<float>(frame) * Frame);
      ASSERT_NEAR(value, expected, 1e-3) << "frame " << frame;
      // Z runs to 30, three times the float's range, so its tolerance is three times as wide.
      ASSERT_NEAR(vector.Z, 3 * expected, 3e-3) << "frame " << frame;
      ASSERT_NEAR(vector.X, expected, 1e-3) << "frame " << frame;
    }
    Tweens.Kill({});
  }
}

TEST_F(ManagerTest, AFailingSetterKillsItsTweenAndTheOthersGoOn) {
  struct Case {
    bool SafeMode;
    engine::LogLevel Level;
  };
  // Safe mode changes only the level of the log line; the failing tween is killed either way.
  for (const Case c : {Case{true, engine::LogLevel::Warning}, Case{false, engine::LogLevel::Error}}) {
    Tweens.Settings.SafeMode = c.SafeMode;
    // Made anew for each case, so the count below covers this case alone.
    engine::LogCapture log;
    int writes = 0, kills = 0;
    float other = 0;
    Tweens
        .To<float>(
            nullptr,
            [&](float) {
              // The third call is counted before it throws, so a total of 3 after five steps shows
              // that the setter was not called again.
              if (++writes == 3) throw std::runtime_error("the value is gone");
            },
            10, 1)
        .From(0)
        .OnKill([&] { ++kills; });
    Float("other", &other);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(other, 5);
    EXPECT_EQ(log.Count(c.Level, "A tween failed and was killed: the value is gone"), 1);
    Tweens.Kill({});
  }
}

TEST_F(ManagerTest, KilledTweensGiveTheirStorageToNewOnesAndTheOthersRunOn) {
  constexpr int Count = 600;  // over several chunks of steps
  // Sized for the later tweens too: the setters keep pointers into this vector, so it must not
  // grow.
  std::vector<float> values(Count + 200, -1);
  // Kept for comparing addresses only; these pointers are not followed after the kill.
  std::set<const Tween*> killed;
  for (int i = 0; i < Count; ++i) {
    auto& tween = Float("old", &values[i]);
    // Picks 1, 4, 7 and so on up to 598, which is 200 tweens spread through the storage.
    if (i % 3 == 1) {
      tween.SetId("third");
      killed.insert(&tween);
    }
  }
  Step();
  Step();
  EXPECT_EQ(Tweens.Kill(TweenFilter{"third"}), Count / 3);
  Step();
  // The killed ones stopped at 2, after two steps, while the others have taken a third.
  for (int i = 0; i < Count; ++i) ASSERT_FLOAT_EQ(values[i], i % 3 == 1 ? 2 : 3) << i;
  // Two hundred new tweens meet two hundred freed places, so each has to land at an address from
  // the killed set.
  for (int i = Count; i < Count + 200; ++i) EXPECT_TRUE(killed.count(&Float("new", &values[i]))) << i;
  Step();
  Step();
  // Reuse must not disturb old values: a setter left over from a killed tween would move its 2.
  for (int i = 0; i < Count; ++i) ASSERT_FLOAT_EQ(values[i], i % 3 == 1 ? 2 : 5) << i;
  for (int i = Count; i < Count + 200; ++i) ASSERT_FLOAT_EQ(values[i], 2) << i;
}

}  // namespace

TEST_F(ManagerTest, TweensMovedAheadOrBackInTimeAgreeWhicheverWayTheyAreStepped) {
  // Each pair writes the same values, one by the quickest step of a tween that is plain (named
  // ease, no target, game time), the other by the steps of a tween with a target to look at.
  const engine::Object alive;
  int target = 0;
  const auto withTarget = [&](Tween& t) { t.SetTarget({&target, alive.Life()}); };
  struct Case {
    const char* Name;
    std::function<void(Tween&)> Quickest;
    std::function<void(Tween&)> Other;
  };
  // In the second case the other tween keeps the linear ease from Float, and e / d is that same
  // line, so the two should agree.
  const std::vector<Case> cases{
      {"a named ease", [](Tween& t) { t.SetEase(Ease::OutQuad); },
       [&](Tween& t) { withTarget(t.SetEase(Ease::OutQuad)); }},
      {"an ease function", [](Tween& t) { t.SetEase(tween::EaseSetting([](float e, float d) { return e / d; })); },
       withTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    float quickest = -1, other = -1;
    c.Quickest(Float("quickest", &quickest).SetLoops(-1));
    c.Other(Float("other", &other).SetLoops(-1));
    // Back across the start of a loop too.
    for (const float seconds : {0.3f, 0.3f, -0.2f, -0.3f, -0.2f, 0.5f, 0.45f}) {
      // The steps stand at 0.1 s before the second -0.2 s, so that one goes back past the start.
      Step(seconds);
      ASSERT_FLOAT_EQ(quickest, other) << "after a step of " << seconds;
    }
    Tweens.Kill({});
  }
}
