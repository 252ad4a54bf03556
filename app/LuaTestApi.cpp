/*
 * Lets Lua test code drive the running engine through one current session. A LuaTestSession
 * registers itself in a file-wide pointer, and the functions bound as host.TestDriver look that
 * pointer up at call time, so they can be bound before a session exists but not called. Lua
 * helpers over those functions turn a false result or a mismatch into an error at the caller's
 * line. Frames are counted over the whole session, however many calls step them.
 */
#include "LuaTestApi.h"

#include <array>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Ui.h"
#include "platform/luabridge/LuaClass.h"

namespace {

// Set by the session's constructor, cleared by its destructor, and not owned. It has no lock, so
// the session and the calls that reach it belong on one thread.
LuaTestSession* current = nullptr;

// The helpers a test calls, over the session's members. Each raises its error at the level of
// the test's own line, so that a failure names the test file and line.
constexpr const char* TestHelpers = R"lua(
local driver = host.TestDriver
local stepFrames, tapAt, tapObject = driver.StepFrames, driver.TapAt, driver.TapObject
local Test = { logLines = driver.LogLines, frameLimit = driver.FrameLimit }
rawset(host, "Test", Test)

local function show(value)
  if type(value) == "string" then return string.format("%q", value) end
  return tostring(value)
end

function Test.step(frames)
  frames = frames or 1
  if not stepFrames(frames) then
    error("the test ran past its limit of " .. Test.frameLimit() .. " frames", 2)
  end
end

function Test.waitUntil(condition, frames)
  frames = frames or 600
  for _ = 1, frames do
    if condition() then return end
    if not stepFrames(1) then
      error("the test ran past its limit of " .. Test.frameLimit() .. " frames while waiting", 2)
    end
  end
  if not condition() then error("the condition did not hold within " .. frames .. " frames", 2) end
end

function Test.tap(target, y)
  if type(target) == "number" then
    tapAt(target, y)
  else
    local object = target
    if type(target) == "string" then object = host.SceneObject.Find(target) end
    if object == nil then error("no object " .. show(target) .. " to tap", 2) end
    tapObject(object)
  end
  if not stepFrames(1) then error("the test ran past its limit of " .. Test.frameLimit() .. " frames", 2) end
end

function Test.logged(text)
  for _, line in ipairs(Test.logLines()) do
    if string.find(line, text, 1, true) then return true end
  end
  return false
end

function Test.assertEqual(actual, expected, message)
  if actual ~= expected then
    error((message and message .. ": " or "") .. "expected " .. show(expected) .. ", got " .. show(actual), 2)
  end
end

function Test.assertTrue(value, message)
  if not value then error((message or "expected a true value") .. ", got " .. show(value), 2) end
end

function Test.fail(message)
  error(message or "failed", 2)
end
)lua";

// The chunk returns a function so that the table can be passed in as an argument. An entry counts
// when its key is a string and its value a function: { a = function() end, b = 3 } gives just "a".
// Error level 0 keeps a source position out of the message, and the sort is needed because pairs
// has no fixed order.
constexpr const char* NamesOfTests = R"lua(
return function(tests)
  if type(tests) ~= "table" then error("the file returns no table of test functions", 0) end
  local names = {}
  for name, test in pairs(tests) do
    if type(name) == "string" and type(test) == "function" then names[#names + 1] = name end
  end
  table.sort(names)
  return names
end
)lua";

// Free functions, because the binder takes them as template arguments; they fetch the session on
// every call, and Current throws when there is none.
bool StepFrames(std::int64_t frames) { return LuaTestSession::Current().Step(frames); }
void TapAt(float x, float y) { LuaTestSession::Current().TapAt({x, y}); }
// The object supplies a point and nothing more: the touch goes by screen position, as in TapAt.
void TapObject(const engine::SceneObject& object) {
  LuaTestSession::Current().TapAt(LuaTestSession::CentreOnScreen(object));
}
std::vector<std::string> LogLines() { return LuaTestSession::Current().LogLines(); }
std::int64_t FrameLimit() { return LuaTestSession::Current().FrameLimit(); }

}  // namespace

// Keeps a reference to the log, which has to outlive the session.
LuaTestSession::LuaTestSession(float frameTime, std::int64_t frameLimit, const engine::LogCapture& log)
    : _frameTime(frameTime), _frameLimit(frameLimit), _log(log) {
  // Throwing here leaves the running session registered, since the destructor of an object whose
  // constructor threw does not run.
  if (current) throw std::logic_error("A Lua test is running already");
  current = this;
}

LuaTestSession::~LuaTestSession() { current = nullptr; }

LuaTestSession& LuaTestSession::Current() {
  if (!current) throw std::logic_error("No Lua test is running");
  return *current;
}

// The count carries over between calls: with a limit of 100 and 90 frames stepped, Step(20) runs
// 10 frames and returns false, while Step(10) returns true. A count of zero or less steps nothing
// and returns true.
bool LuaTestSession::Step(std::int64_t frames) {
  engine::Engine& engine = engine::Engine::Get();
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    if (_framesStepped >= _frameLimit) return false;
    engine.Step(_frameTime);
    ++_framesStepped;
  }
  return true;
}

void LuaTestSession::TapAt(const engine::Vector2& screenPoint) {
  engine::PointerInput& pointer = engine::Engine::Get().Pointer;
  // Both events are handed over without stepping, so the caller has to step a frame afterwards, as
  // Test.tap does.
  pointer.Press(screenPoint);
  pointer.Release(screenPoint);
}

engine::Vector2 LuaTestSession::CentreOnScreen(const engine::SceneObject& object) {
  const engine::RectTransform* rect = object.GetRectTransform();
  if (!rect) throw std::invalid_argument("The object \"" + object.Name() + "\" has no rectangle to tap");
  std::array<engine::Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 are taken as diagonally opposite, so their midpoint is the centre at any
  // rotation: (0, 0) and (100, 40) give (50, 20).
  const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  // Stays null when no root canvas lies above the object.
  const engine::Camera* camera = nullptr;
  // Starts at the object itself, which may carry the canvas, and goes on to the top, so the
  // highest root canvas decides.
  for (const engine::SceneObject* above = &object; above; above = above->Parent())
    if (const auto* canvas = above->GetComponent<engine::Canvas>(); canvas && canvas->IsRootCanvas())
      camera = canvas->WorldCamera();
  return engine::UiSpace::WorldToScreenPoint(camera, centre);
}

std::vector<std::string> LuaTestSession::LogLines() const { return _log.Lines(); }

void BindLuaTestApi(luabridge::LuaEnv& env) {
  luabridge::ClassBinder<LuaTestSession>(env, "TestDriver")
      .StaticFunction<&StepFrames>("StepFrames", {"frames"})
      .StaticFunction<&TapAt>("TapAt", {"x", "y"})
      .StaticFunction<&TapObject>("TapObject", {"object"})
      .StaticFunction<&LogLines>("LogLines")
      .StaticFunction<&FrameLimit>("FrameLimit");
  // Has to follow the binding, because the chunk copies host.TestDriver's functions into locals as
  // it runs.
  env.DoString(TestHelpers, "=host.Test");
}

std::vector<std::string> LuaTestNames(luabridge::LuaEnv& env, const luabridge::LuaValue& tests) {
  const auto namer = env.DoString(NamesOfTests, "=host.Test");
  // The chunk ends by returning one function, which is why the result is used unchecked.
  return namer.front().TryGet<luabridge::LuaFunction>()->Invoke<std::vector<std::string>>(tests);
}

// Kept by hand beside TestHelpers: a helper added, renamed or given another parameter there needs
// the same change here. The question mark marks parameters that a test may leave out.
luabridge::ScriptTable LuaTestDefinitions(const luabridge::ClassRegistry& classes) {
  const std::string object = luabridge::TypeNameOf<engine::SceneObject&>(classes);
  return {"host.Test",
          "host.Test",
          {{"step", "fun(frames?: integer)"},
           {"waitUntil", "fun(condition: (fun(): boolean), frames?: integer)"},
           {"tap", "fun(target: " + object + "|string|number, y?: number)"},
           {"logLines", "fun(): string[]"},
           {"logged", "fun(text: string): boolean"},
           {"frameLimit", "fun(): integer"},
           {"assertEqual", "fun(actual: any, expected: any, message?: string)"},
           {"assertTrue", "fun(value: any, message?: string)"},
           {"fail", "fun(message?: string)"}}};
}
