// The tweening library as scripts use it: chained settings, Lua getters, setters, eases and
// callbacks, sequences, the utilities, and the shortcut methods of the engine's types.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "bindings/LuaBindings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiGraphics.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/tween/Tweening.h"
#include "support/TestContent.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Starts tweens from Lua, steps the engine a known number of frames and reads back the values the
// tweens have reached. The expected numbers rest on 60 frames to a second, so 30 frames are half
// of a one-second tween. Callbacks write to a global journal table, whose joined text shows which
// ran and in what order. No full Lua host is started: the fixture has just the engine and an
// environment with the bindings, and set-up creates the journal before any test runs.
class TweenBindingTest : public EngineTest {
 protected:
  void SetUp() override {
    StartEngine();
    Env = host::CreateBoundEnvironment();
    Run("journal = {}");
  }
  // The height expected between chunks is 1, not 0. A binding that pushed or popped one value too
  // many during the test would show up here.
  void TearDown() override { EXPECT_EQ(lua_gettop(Env->State()), 1) << "the Lua stack is unbalanced"; }

  void Run(const std::string& chunk) { Env->DoString(chunk, "test"); }
  // Looks at the first result only. With no result, or one of another type, it throws and so ends
  // the test instead of handing back a default value.
  template <class T>
  T RunAs(const std::string& chunk) {
    const auto results = Env->DoString(chunk, "test");
    // The pointer refers into results, so the value is copied out by the return before the list
    // goes away.
    const T* value = results.empty() ? nullptr : results.front().TryGet<T>();
    if (!value) throw std::runtime_error("no result of the expected type: " + chunk);
    return *value;
  }
  std::string Journal() { return RunAs<std::string>("return table.concat(journal, ', ')"); }
  // Catches Lua errors alone; other exceptions pass through and fail the test. A chunk that
  // succeeds yields "no error", which matches none of the expected texts and makes the failure
  // easy to read.
  std::string ErrorOf(const std::string& chunk) {
    try {
      Run(chunk);
    } catch (const luabridge::LuaException& error) {
      return error.Message();
    }
    return "no error";
  }

  std::shared_ptr<luabridge::LuaEnv> Env;
};

TEST_F(TweenBindingTest, SettingsChainOnAShortcutAndItsCallbacksReachLua) {
  Run(R"(
    coin = host.SceneObject.Create("coin").transform
    move = coin:TweenMove(host.Vector3.new(10, 0, 0), 1)
      :SetEase(host.Ease.Linear)
      :SetLoops(2, host.LoopType.Yoyo)
      :OnStepComplete(function() table.insert(journal, "turn") end)
      :OnComplete(function() table.insert(journal, "done " .. coin.position.x) end)
  )");
  EXPECT_TRUE(RunAs<bool>("return move.tweenType == host.TweenType.Tweener and move.loops == 2"));
  // Half a second into a one-second linear move from 0 to 10 puts the coin at 5.
  StepFrames(30);
  EXPECT_NEAR(RunAs<double>("return coin.position.x"), 5, 1e-3);
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.PlayingCount()"), 1);
  // Two one-second loops take 120 frames; 30 + 91 = 121 passes the end by one. The second loop
  // runs backwards, so the coin finishes at 0.0, and the last turn is reported before completion.
  StepFrames(91);
  EXPECT_EQ(Journal(), "turn, turn, done 0.0");
  EXPECT_THAT(ErrorOf("move:Play()"), HasSubstr("destroyed"));  // a finished tween is gone
}

TEST_F(TweenBindingTest, LuaGettersSettersEasesAndSequencesDriveScriptValues) {
  // The sequence lasts one second: half for value, half for virtual. The curve is a straight line
  // that ends at 0.5 instead of 1, so value stops at 5 of 10. PrependCallback is called late in
  // the chain but puts its callback at the start.
  Run(R"(
    value, virtual = 0, nil
    local half = host.AnimationCurve.new()
    half:AddKey(host.Keyframe.new(0, 0, 0.5, 0.5))
    half:AddKey(host.Keyframe.new(1, 0.5, 0.5, 0.5))
    sequence = host.Tweening.Sequence()
      :Append(host.Tweening.To(function() return value end, function(v) value = v end, 10, 0.5):SetEase(half))
      :AppendCallback(function() table.insert(journal, "after the tween " .. value) end)
      :Append(host.TweenVirtual.Float(0, 1, 0.5, function(v) virtual = v end)
        :SetEase(function(elapsed, duration) return (elapsed / duration) ^ 2 end))
      :PrependCallback(function() table.insert(journal, "first") end)
      :SetId("intro")
    assert(sequence.tweenType == host.TweenType.Sequence)
  )");
  StepFrames(30);
  EXPECT_NEAR(RunAs<double>("return value"), 5, 1e-4);  // the curve eases to half the change
  StepFrames(15);
  // A quarter of a second into the second half-second tween, the Lua ease returns (0.25 / 0.5) ^ 2
  // = 0.25.
  EXPECT_NEAR(RunAs<double>("return virtual"), 0.25, 1e-3);
  EXPECT_TRUE(RunAs<bool>("return host.Tweening.IsTweening('intro')"));
  // The id belongs to the sequence, so one tween is counted although it contains two. Passing true
  // moves it to its end first.
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.Kill('intro', true)"), 1);
  EXPECT_NEAR(RunAs<double>("return virtual"), 1, 1e-6);  // completed before it was killed
  EXPECT_EQ(Journal(), "first, after the tween 5.0");
}

TEST_F(TweenBindingTest, ShortcutsOfUiTypesAreFoundByTheirTarget) {
  auto& panel = engine::SceneObject::Create("panel", nullptr, true);
  panel.AddComponent<engine::Image>();
  auto& label = engine::SceneObject::Create("label", &panel, true).AddComponent<engine::Text>();
  label.Content = "Coins";
  Run(R"(
    local panel = host.SceneObject.Find("panel")
    image = panel:GetComponent("Image")
    panel.transform:TweenAnchorPos(host.Vector2.new(0, 50), 1)
    panel.transform:TweenSizeDelta(host.Vector2.new(300, 80), 1)
    image:TweenColor(host.Color.new(1, 0, 0, 1), 1)
    image:TweenFade(0.5, 1):SetDelay(0.5)
    local text = host.SceneObject.Find("label"):GetComponent("Text")
    text:TweenText("Coins: 50", 1, host.ScrambleMode.Numerals)
    panel.transform:TweenPunchScale(host.Vector3.new(0.2, 0.2, 0), 1, 4)
  )");
  StepFrames(30);
  // Halfway through, about four of the nine characters of "Coins: 50" are settled. The rest are
  // scrambled, so only the start can be compared.
  EXPECT_EQ(label.Content.substr(0, 4), "Coin");
  // Tweens are found by the object they act on: two on the image, then three on the panel's
  // transform (position, size and punch). The last call, without a target, finds just the one on
  // the text.
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.Complete(image)"), 2);
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.Complete(host.SceneObject.Find('panel').transform)"), 3);
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.Complete()"), 1);
  EXPECT_EQ(label.Content, "Coins: 50");
  // Red comes from the colour tween, while the alpha of 0.5 comes from the fade, whose result must
  // outlast the other tween's alpha of 1.
  EXPECT_TRUE(RunAs<bool>("return image.color == host.Color.new(1, 0, 0, 0.5)"));
  // A punch swings around the starting scale and returns to it, so the completed scale is one
  // again.
  EXPECT_TRUE(
      RunAs<bool>("local t = host.SceneObject.Find('panel').transform return t.anchoredPosition == "
                  "host.Vector2.new(0, 50) and t.localScale == host.Vector3.one"));
}

TEST_F(TweenBindingTest, BadSettingsAndOptionsAreLuaErrorsThatLeaveNoTweenBehind) {
  // Kept as a global so that each case below, run as a separate chunk, can reach the same
  // transform.
  Run("coin = host.SceneObject.Create('coin').transform");
  struct Case {
    const char* Chunk;
    const char* Error;
  };
  const Case cases[] = {
      {"coin:TweenMove(host.Vector3.one, 1):SetLoops(-3)", "loops are -1"},
      {"coin:TweenMove(host.Vector3.one, 1):SetEase(99)", "Not an ease"},
      {"coin:TweenMove(host.Vector3.one, 1):SetEase(function(t, d) return t end, 2)", "Only a named ease"},
      {"coin:TweenPath({}, 1)", "at least one waypoint"},
      {"coin:TweenRotate(host.Vector3.one, 1, 7)", "Not a rotate mode"},
      {"coin:TweenShakePosition(1, 1, 10, 500)", "randomness"},
      {"host.Tweening.Sequence():SetLoops(2, host.LoopType.Incremental)", "not incrementally"},
      {"host.Tweening.Sequence():SetSpeedBased()", "Only a value tween"},
      {"host.Tweening.Kill({})", "by its id"},
  };
  for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.Chunk), HasSubstr(c.Error)) << c.Chunk;
  // The tweens whose setup was refused are gone; those refused a later setting play on.
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.ActiveCount()"), 5);
}

TEST_F(TweenBindingTest, AParameterSetBuiltByAChainAppliesToEveryTween) {
  Run(R"(
    local params = host.TweenParams.new():SetEase(host.Ease.Linear):SetLoops(2, host.LoopType.Yoyo):SetId("wave")
    a, b = 0, 0
    host.TweenVirtual.Float(0, 10, 1, function(v) a = v end):SetAs(params)
    host.TweenVirtual.Float(0, 20, 1, function(v) b = v end):SetAs(params)
  )");
  // After 1.5 s each tween is halfway back on its second loop: 10 falls to 5 and 20 to 10. Without
  // the copied loop setting, both would have ended at their full values after one second.
  StepFrames(90);
  EXPECT_NEAR(RunAs<double>("return a"), 5, 1e-3);
  EXPECT_NEAR(RunAs<double>("return b"), 10, 1e-3);
  // Both tweens took their id from the shared parameters, so a single call finds the two of them.
  EXPECT_EQ(RunAs<std::int64_t>("return host.Tweening.Kill('wave')"), 2);
}

}  // namespace
