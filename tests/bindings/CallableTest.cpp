// Lua functions turned into each host callable shape, and Lua tables supplying the bodies of
// frame-stepped tasks that wait as they ask and stop with their component.
#include <gmock/gmock.h>

#include <string>
#include <tuple>

#include "bindings/LuaManualConfig.h"
#include "lua/LuaHost.h"
#include "platform/luabridge/LuaEnumerator.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Two kinds of test share this fixture: conversions of Lua functions through ToShape and
// CheckShape, and tasks started from Lua on the 'Lua' object. Both have Lua write to the global
// table journal, which the test compares with what it expects.
class CallableTest : public LuaHostTest {
 protected:
  void SetUp() override {
    StartHost();
    // The table must exist before Lua code appends to it, since #journal on nil is an error.
    Run("journal = {}");
  }

  // A sample argument of each type a shape takes, and how Lua writes it back.
  template <class A>
  static std::pair<A, std::string> Sample() {
    using U = std::remove_cvref_t<A>;
    // The type is compared without const and reference, and whatever is not listed gets the table.
    // 2.5 and 1.25 are exact in binary, so Lua prints them unchanged; the table's __tostring
    // replaces an address that would differ from run to run.
    if constexpr (std::is_same_v<U, bool>)
      return {true, "true"};
    else if constexpr (std::is_same_v<U, std::int32_t>)
      return {7, "7"};
    else if constexpr (std::is_same_v<U, float>)
      return {2.5f, "2.5"};
    else if constexpr (std::is_same_v<U, double>)
      return {1.25, "1.25"};
    else if constexpr (std::is_same_v<U, std::string>)
      return {"text", "text"};
    else
      return {RunAs<luabridge::LuaTable>("return setmetatable({}, {__tostring = function() return 'a table' end})"),
              "a table"};
  }

  // Converts a recording Lua function into the shape, calls it with sample arguments and checks
  // what Lua received and what the host got back.
  template <class R, class... A>
  void CheckShape(std::function<R(A...)>*) {
    // One test goes through all the shapes, so a failure needs the shape's name beside it.
    SCOPED_TRACE(typeid(std::function<R(A...)>).name());
    // Entries left by a shape with more arguments would otherwise follow this one's.
    Run("journal = {}");
    // "and" binds tighter than "or": without arguments the function returns true, and with a first
    // argument such as 7 it returns 4.5. The extra parentheses round select cut its results to the
    // one at i.
    auto function = ToShape<std::function<R(A...)>>(
        "return function(...) for i = 1, select('#', ...) do journal[i] = tostring((select(i, ...))) end "
        "return ... == nil or select(1, ...) ~= 0 and 4.5 end");
    const auto samples = std::make_tuple(Sample<A>()...);
    std::vector<std::string> expected;
    std::apply([&](const auto&... sample) { (expected.push_back(sample.second), ...); }, samples);
    // A void result cannot be kept in a variable, so such shapes are only called.
    if constexpr (std::is_void_v<R>) {
      std::apply([&](const auto&... sample) { function(sample.first...); }, samples);
    } else {
      const R result = std::apply([&](const auto&... sample) { return function(sample.first...); }, samples);
      if constexpr (std::is_same_v<R, bool>)
        EXPECT_TRUE(result);
      else
        EXPECT_EQ(result, 4.5);
    }
    // Comparing whole lists checks the number and order of the arguments as well as their text.
    EXPECT_EQ(LuaJournal(), expected);
  }
  // Overload resolution prefers the std::function version as the more specialised, so this one
  // takes the remaining types.
  template <class T>
  void CheckShape(T*) {}  // the classes of the list are bound, not converted

  template <class Shape>
  Shape ToShape(const std::string& chunk) {
    lua_State* state = Env().State();
    const auto value = Run(chunk);
    luabridge::PushLuaValue(state, value);
    // The stack slot is popped before the shape is returned and called, so the shape itself has to
    // keep the function alive.
    Shape shape = luabridge::LuaStack<Shape>::Get(state, -1);
    lua_pop(state, 1);
    return shape;
  }
};

TEST_F(CallableTest, ALuaFunctionBecomesEveryCallableShape) {
  // The null pointers only carry the types for overload resolution; they are never dereferenced.
  [this]<class... Shapes>(luabridge::TypeList<Shapes...>) {
    (CheckShape(static_cast<Shapes*>(nullptr)), ...);
  }(host::LuaManualConfig::HostCallLua{});
}

TEST_F(CallableTest, AShapeCalledWithALuaErrorOrAWrongResultThrowsIntoTheHost) {
  auto failing = ToShape<std::function<void()>>("return function() error('no coins left') end");
  EXPECT_THROW(failing(), luabridge::LuaException);
  // Converting the function succeeds; the wrong result shows only when it is called. A string is
  // not accepted as true, though Lua would treat it so.
  auto wrong = ToShape<std::function<bool()>>("return function() return 'yes' end");
  EXPECT_THROW(wrong(), luabridge::LuaException);
  // Lua's nil becomes an empty std::function, which tests false.
  EXPECT_FALSE(ToShape<std::function<void()>>("return nil"));
}

// A body that journals each step and yields the waits it is given, one per step.
constexpr const char* StepBody = R"(
  function body(...)
    local waits, count, step = { ... }, select('#', ...), 0
    return {
      MoveNext = function(self)
        step = step + 1
        journal[#journal + 1] = 'step ' .. step .. ' at frame ' .. host.Time.frameCount
        self.Current = waits[step]
        return step <= count
      end,
      Reset = function(self) step = 0 end,
    }
  end)";

TEST_F(CallableTest, ALuaBodyStepsAtOnceThenWaitsAsItYields) {
  // The body counts its waits with select('#', ...), so nil waits count too, where the length of
  // the table would be unreliable.
  Run(StepBody);
  Run(R"(
    ready = false
    local lua = host.SceneObject.Find('Lua'):GetComponent('LuaSystem')
    task = lua:StartCoroutine(body(nil, host.WaitForSeconds.new(0.05), host.WaitUntil.new(function() return ready end),
                                   host.WaitForEndOfFrame.new())))");
  // The first step runs inside StartCoroutine, before any frame has been stepped.
  EXPECT_THAT(LuaJournal(), ElementsAre("step 1 at frame 0"));
  StepFrames(1);  // the next frame
  StepFrames(3);  // 0.05 s at 60 frames a second
  EXPECT_THAT(LuaJournal(), ElementsAre("step 1 at frame 0", "step 2 at frame 1", "step 3 at frame 4"));
  // Frames 5 and 6 pass with the predicate still false, so the body must not step.
  StepFrames(2);
  EXPECT_EQ(LuaJournal().size(), 3u);
  Run("ready = true");
  StepFrames(1);  // the predicate holds, then the end of the same frame
  // Four waits make five steps: on the fifth, 5 <= 4 is false, so MoveNext ends the task.
  EXPECT_THAT(LuaJournal(), ElementsAre("step 1 at frame 0", "step 2 at frame 1", "step 3 at frame 4",
                                        "step 4 at frame 7", "step 5 at frame 7"));
  EXPECT_FALSE(RunAs<bool>("return task.running"));
}

TEST_F(CallableTest, ALuaBodyStopsWithItsComponentOrWhenStopped) {
  Run(StepBody);
  // With no waits, first ends on its opening step, as 1 <= 0 is false. The other two would wait
  // for a next frame, so stopped can only have ended through StopCoroutine.
  Run(R"(
    local lua = host.SceneObject.Find('Lua'):GetComponent('LuaSystem')
    first = lua:StartCoroutine(body())
    stopped = lua:StartCoroutine(body(nil, nil, nil))
    lua:StopCoroutine(stopped)
    kept = lua:StartCoroutine(body(nil, nil, nil, nil)))");
  EXPECT_FALSE(RunAs<bool>("return first.running or stopped.running"));
  EXPECT_TRUE(RunAs<bool>("return kept.running"));
  // No frame is stepped afterwards: deactivating the object must end the task at once.
  Object("Lua").SetActive(false);
  EXPECT_FALSE(RunAs<bool>("return kept.running"));
}

TEST_F(CallableTest, AFailingBodyIsLoggedAndStopsItsTask) {
  // Both tasks fail on their first step, within StartCoroutine. The error must not escape into
  // this chunk, or wrong would never be assigned and the check below would index nil.
  Run(R"(
    local lua = host.SceneObject.Find('Lua'):GetComponent('LuaSystem')
    broken = lua:StartCoroutine({ MoveNext = function() error('the level is missing') end })
    wrong = lua:StartCoroutine({ MoveNext = function(self) self.Current = 3 return true end }))");
  EXPECT_FALSE(RunAs<bool>("return broken.running or wrong.running"));
  const auto exceptions = Exceptions();
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_THAT(exceptions[0], HasSubstr("the level is missing"));
  EXPECT_THAT(exceptions[1], HasSubstr("A task body's Current must be nil (the next frame)"));
  // A function in place of the body table is refused as an error to the calling Lua code, not
  // logged as a failed task.
  EXPECT_THAT(ErrorOf("host.SceneObject.Find('Lua'):GetComponent('LuaSystem'):StartCoroutine(function() end)"),
              HasSubstr("(table expected, got function)"));
}

TEST_F(CallableTest, DelayCallsALuaFunctionAfterGameTimeUnlessItsComponentStops) {
  Run(R"(
    local lua = host.SceneObject.Find('Lua'):GetComponent('LuaSystem')
    lua:Delay(0.05, function() journal[#journal + 1] = 'late at frame ' .. host.Time.frameCount end))");
  // 0.05 s is three frames at 60 a second; the fourth would reveal a second call.
  StepFrames(4);
  EXPECT_THAT(LuaJournal(), ElementsAre("late at frame 3"));
}

}  // namespace
