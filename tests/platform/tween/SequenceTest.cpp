/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them as a
 * single tween. Each test builds a sequence on its own manager, steps that manager by hand and
 * compares the driven floats or the recorded callback names. A sequence has to be filled before
 * its first step, and a tween placed in one is controlled through the sequence from then on.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"

namespace {

using testing::ElementsAre;
using tween::Ease;
using tween::FloatTweener;
using tween::LoopType;
using tween::Sequence;
using tween::UpdateType;

class SequenceTest : public testing::Test {
 protected:
  void Step(float seconds) { Tweens.Update(UpdateType::Normal, seconds, seconds); }
  // Both lambdas hold the float by reference, so it must live as long as the tween is stepped.
  // Linear easing lets expected values be read straight off the elapsed time.
  FloatTweener& Drive(float& value, float end, float duration) {
    auto& tween = Tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    tween.SetEase(Ease::Linear);
    return tween;
  }
  Sequence& NewSequence() {
    auto& sequence = Tweens.NewSequence();
    // Keeps the sequence's own easing from bending the timeline on top of the easing of its
    // tweens.
    sequence.SetEase(Ease::Linear);
    return sequence;
  }

  tween::TweenManager Tweens;
  std::vector<std::string> Calls;
  tween::TweenCallback Record(std::string name) {
    return [this, name] { Calls.push_back(name); };
  }
};

TEST_F(SequenceTest, AppendJoinInsertAndPrependPlaceTweensOnOneTimeline) {
  float a = 0, b = 0, c = 0, d = 0, e = 0;
  auto& sequence = NewSequence();
  // Before the prepend, a runs 0 to 1, b 0 to 0.5, c 1.5 to 2.5 and d 0.5 to 1.5. Prepending e for
  // 0.5 s moves them all later by that much, so c ends at 3, which is the duration.
  sequence.Append(Drive(a, 10, 1))
      .Join(Drive(b, 10, 0.5f))
      .AppendInterval(0.5f)
      .Append(Drive(c, 10, 1))
      .Insert(0.5f, Drive(d, 10, 1))
      .Prepend(Drive(e, 10, 0.5f));
  EXPECT_FLOAT_EQ(sequence.Duration(), 3);
  struct Moment {
    float Step;
    float A, B, C, D, E;
  };
  // The first number is the length of the step, not the time reached: the moments are 0.25, 0.75,
  // 1.5, 2.5 and 3. At 1.5, d has run half of its span from 1 to 2 and stands at 5.
  for (const Moment m : {Moment{0.25f, 0, 0, 0, 0, 5}, Moment{0.5f, 2.5f, 5, 0, 0, 10}, Moment{0.75f, 10, 10, 0, 5, 10},
                         Moment{1.0f, 10, 10, 5, 10, 10}, Moment{0.5f, 10, 10, 10, 10, 10}}) {
    Step(m.Step);
    EXPECT_THAT((std::vector<float>{a, b, c, d, e}), ElementsAre(m.A, m.B, m.C, m.D, m.E));
  }
  EXPECT_EQ(Tweens.ActiveCount(), 0);  // the sequence and every tween in it are done
}

TEST_F(SequenceTest, CallbacksOfTheSequenceAndItsTweensRunInTimeOrderAndEachOnce) {
  float value = 0;
  // Holds only a callback, so it takes no time: "inner" and "last" both fall at 1 s and run in the
  // order they were added.
  auto& inner = NewSequence();
  inner.AppendCallback(Record("inner"));
  auto& tween = Drive(value, 10, 1).OnStart(Record("tween start")).OnComplete(Record("tween complete"));
  NewSequence()
      .AppendCallback(Record("first"))
      .Append(tween)
      .InsertCallback(0.5f, Record("middle"))
      .Append(inner)
      .AppendCallback(Record("last"))
      .PrependCallback(Record("before all"))
      .OnComplete(Record("complete"));
  // The sequence ends in the fourth step, at 1.2 s; the other four would expose a callback that
  // runs again.
  for (int i = 0; i < 8; ++i) Step(0.3f);
  EXPECT_THAT(Calls, ElementsAre("before all", "first", "tween start", "middle", "tween complete", "inner", "last",
                                 "complete"));
}

TEST_F(SequenceTest, ASequenceLoopsAndEasesAsAWhole) {
  struct Case {
    LoopType Type;
    // After each step of 0.5 s over two loops of a 1 s sequence: a restart shows the start of the
    // second loop at its first moment.
    std::vector<float> Values;
  };
  // Half of a loop eased by InQuad is 0.25, hence 2.5. On the way back of the yoyo the eased curve
  // is run in reverse, so 1.5 s gives 2.5 again and not 7.5.
  for (const Case& c : {Case{LoopType::Restart, {2.5f, 0, 2.5f, 10}}, Case{LoopType::Yoyo, {2.5f, 10, 2.5f, 0}}}) {
    float value = 0;
    int steps = 0;
    auto& sequence = Tweens.NewSequence();
    sequence.Append(Drive(value, 10, 1)).SetEase(Ease::InQuad).SetLoops(2, c.Type).OnStepComplete([&] { ++steps; });
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
      Step(0.5f);
      values.push_back(value);
    }
    EXPECT_THAT(values, ElementsAre(c.Values[0], c.Values[1], c.Values[2], c.Values[3])) << static_cast<int>(c.Type);
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(SequenceTest, ACallbackOnTheWayBackOfAYoyoRunsOncePerPass) {
  NewSequence().AppendInterval(1).InsertCallback(0.5f, Record("half")).SetLoops(2, LoopType::Yoyo);
  // The steps land exactly on the callback's times, 0.5 s going out and 1.5 s coming back, so a
  // boundary shared by two steps must count once.
  for (int i = 0; i < 10; ++i) Step(0.25f);
  EXPECT_THAT(Calls, ElementsAre("half", "half"));
}

TEST_F(SequenceTest, KillingTheSequenceInACallbackKillsItsTweensAndStopsIt) {
  float value = 0;
  auto& sequence = NewSequence();
  auto& tween = Drive(value, 10, 1).OnKill(Record("tween killed"));
  sequence.Append(tween).InsertCallback(0.5f, [&] { sequence.Kill(); }).AppendCallback(Record("never"));
  sequence.OnKill(Record("sequence killed"));
  Step(0.75f);
  Step(0.75f);
  EXPECT_THAT(Calls, ElementsAre("tween killed", "sequence killed"));
  // The tween had already been moved to 0.75 s when the callback at 0.5 s ran, and the second step
  // adds nothing.
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_EQ(Tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, TweensThatCannotBePlacedAreRefused) {
  float value = 0;
  auto& sequence = NewSequence();
  // Endless loops give no end to place the next item after. EXPECT_THROW also accepts derived
  // types, so the logic_error checks would pass on an invalid_argument too.
  EXPECT_THROW(sequence.Append(Drive(value, 1, 1).SetLoops(-1)), std::logic_error);
  EXPECT_THROW(sequence.Append(Drive(value, 1, 1).SetSpeedBased(true)), std::logic_error);
  EXPECT_THROW(sequence.Append(sequence), std::logic_error);
  auto& placed = Drive(value, 1, 1);
  sequence.Append(placed);
  EXPECT_THROW(NewSequence().Append(placed), std::logic_error);
  EXPECT_THROW(placed.Kill(), std::logic_error);  // it goes with its sequence
  EXPECT_THROW(placed.SetLoops(3), std::logic_error);
  EXPECT_THROW(sequence.Insert(-1, Drive(value, 1, 1)), std::invalid_argument);
  // Starts the sequence; from here on its timeline is closed to additions.
  Step(0.1f);
  EXPECT_THROW(sequence.Append(Drive(value, 1, 1)), std::logic_error);
}

}  // namespace
