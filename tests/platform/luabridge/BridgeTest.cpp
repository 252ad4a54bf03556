/*
 * Drives the bridge between Lua scripts and host C++ objects by running small chunks of Lua text
 * and checking the values, error messages and host state that come out. The fixture gives a test
 * its own environment, starts the engine, then binds a few classes, which a chunk reaches through
 * the host table or through objects placed in globals. Failures arrive as LuaException, whose
 * what() carries the traceback and whose Message() leaves it out. Teardown checks the height of
 * the main Lua stack, so a fixture test also fails when bridge code leaves a value behind. The
 * stack guard that makes such a check inside the bridge is tested separately at the end, without
 * the fixture.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/luabridge/CallRow.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/luabridge/LuaEnv.h"
#include "support/TestContent.h"

namespace {

using luabridge::LuaEnv;
using luabridge::LuaException;
using luabridge::LuaFunction;
using luabridge::LuaTable;
using luabridge::LuaValue;
using testing::ElementsAre;
using testing::HasSubstr;

// Add returns the new total as well as storing it, so a test can check the result in Lua and the
// state in C++ separately. Tests of failing calls compare Count with 0 afterwards to show that a
// rejected call never reached the method.
class Counter : public engine::Object {
 public:
  int Count = 0;
  int Add(int amount) { return Count += amount; }
  int Total() const { return Count; }
  void Reset() { Count = 0; }
  // Stands for host code that throws an ordinary C++ exception. The bridge must turn it into the
  // Lua error "host error: counter jammed" instead of letting it unwind through the interpreter.
  void Fail() { throw std::runtime_error("counter jammed"); }
  // One value for the whole process, so it outlives a test and its environment. The tests that
  // compare it assign it first.
  static int Made;
  static int GetMade() { return Made; }
  static void SetMade(int made) { Made = made; }
};
int Counter::Made = 0;

// Adds a property of its own to methods inherited from Counter, so that lookups must cross from
// the derived class to its base. The starting Limit of 3 is relied on by tests that add it to
// Count.
class LimitedCounter : public Counter {
 public:
  int Limit = 3;
};

// A host class that no binding knows.
class Unbound : public engine::Object {};

// Tells whether the bridge passed a null pointer, which is what nil and a missing argument become.
bool IsNoCounter(Counter* counter) { return counter == nullptr; }

// Host code calling back into Lua: what the callback returned, or its error's message and whether
// the traceback handler saw the error.
std::string CallBack(LuaFunction callback) {
  try {
    // Invoke both runs the callback and converts its result, so a Lua error raised inside leaves
    // here as a LuaException, not as a return value.
    return "returned " + callback.Invoke<std::string>();
  } catch (const LuaException& error) {
    // The header appears in what() when a traceback handler ran at the point of the error.
    // Message() omits the traceback, so the suffix added below is what tells the two cases apart:
    // "inner failed (traced)" against "inner failed (untraced)".
    const bool traced = std::string(error.what()).find(LuaException::TracebackHeader) != std::string::npos;
    return error.Message() + (traced ? " (traced)" : " (untraced)");
  }
}

// An environment with two bound classes and the engine running under it.
class BridgeTest : public EngineTest {
 protected:
  void SetUp() override {
    StartEngine();
    BindClasses();
  }
  // Kept apart from SetUp because a test that replaces Env with a fresh environment has to bind
  // the classes again; bindings belong to one environment.
  void BindClasses() {
    luabridge::ClassBinder<Counter>(*Env, "Counter")
        .Method<&Counter::Add>("Add")
        .Method<&Counter::Total>("Total")
        .Method<&Counter::Reset>("Reset")
        .Method<&Counter::Fail>("Fail")
        .StaticProperty<&Counter::GetMade, &Counter::SetMade>("Made")
        .StaticFunction<&IsNoCounter>("IsNoCounter")
        .StaticFunction<&CallBack>("CallBack");
    // The type_identity argument names the base class, which is how Counter's methods become
    // reachable from a LimitedCounter.
    luabridge::ClassBinder<LimitedCounter>(*Env, "LimitedCounter", std::type_identity<Counter>{})
        .Property<&LimitedCounter::Limit>("Limit");
    luabridge::ClassBinder<engine::SceneObject>(*Env, "SceneObject").Property<&engine::SceneObject::Name>("name");
  }
  // One slot at the bottom is in use from the moment an environment is created, so a balanced
  // stack has height 1, not 0. This looks at the environment Env holds at the end; a test that
  // makes others must check those itself.
  void TearDown() override { EXPECT_EQ(lua_gettop(Env->State()), 1) << "the Lua stack is unbalanced"; }

  // Gives the first result and drops the rest. A chunk that returns nothing gives a nil value, so
  // callers need no check for an empty list. A Lua error passes through as a LuaException.
  LuaValue Run(const std::string& chunk) {
    auto results = Env->DoString(chunk, "test");
    return results.empty() ? LuaValue{} : std::move(results.front());
  }
  // The integer the chunk returns; none for another value or an error.
  std::optional<std::int64_t> Integer(const std::string& chunk) {
    try {
      const LuaValue value = Run(chunk);
      const auto* integer = value.TryGet<std::int64_t>();
      // TryGet gives null for a value of another type, which becomes an empty optional. Comparing
      // that with a number fails the expectation cleanly, where dereferencing the null would crash
      // the test program.
      return integer ? std::optional(*integer) : std::nullopt;
    } catch (const LuaException& error) {
      // Records the failure with its traceback and carries on, so the remaining cases of a loop
      // still run.
      ADD_FAILURE() << error.what();
      return std::nullopt;
    }
  }
  // The message of the Lua error the chunk raises.
  std::string ErrorOf(const std::string& chunk) {
    // Returns what(), traceback included, which is why callers match a part or the start of the
    // text and not the whole. A chunk that succeeds gives "no error", which then shows up as the
    // mismatch in the failed expectation.
    try {
      Env->DoString(chunk, "test");
    } catch (const LuaException& error) {
      return error.what();
    }
    return "no error";
  }
  void SetGlobal(const std::string& name, const LuaValue& value) {
    // Goes through a handle to _G, so placing a global also exercises the conversion from a host
    // value to a Lua value.
    std::get<LuaTable>(Run("return _G")).Set(name, value);
  }

  // Made by the initializer, so it exists before SetUp binds into it. A test may assign a new
  // environment, which drops this reference to the old one.
  std::shared_ptr<LuaEnv> Env = LuaEnv::Create();
};

TEST_F(BridgeTest, ChunksReturnTheirValues) {
  const auto results = Env->DoString("return 1, 2.5, 'text', true, nil, {}", "values");
  // An assertion, since the lines below index the list. The count of 6 includes the nil in fifth
  // place, which must not end the list early.
  ASSERT_EQ(results.size(), 6u);
  // Lua's integer and float subtypes stay distinct on the way out: 1 is read as std::int64_t and
  // 2.5 as double.
  EXPECT_EQ(*results[0].TryGet<std::int64_t>(), 1);
  EXPECT_EQ(*results[1].TryGet<double>(), 2.5);
  EXPECT_EQ(*results[2].TryGet<std::string>(), "text");
  EXPECT_TRUE(*results[3].TryGet<bool>());
  EXPECT_TRUE(results[4].IsNil());
  EXPECT_NE(results[5].TryGet<LuaTable>(), nullptr);
}

TEST_F(BridgeTest, LuaErrorsCarryTheMessageTheChunkNameAndATraceback) {
  const std::string runtime = ErrorOf("local function explode() error('boom') end\nexplode()");
  EXPECT_THAT(runtime, HasSubstr("[string \"test\"]:1: boom"));
  EXPECT_THAT(runtime, HasSubstr("stack traceback:"));
  EXPECT_THAT(runtime, HasSubstr("explode"));

  try {
    // A chunk that does not compile runs no code, yet it must fail through the same exception type
    // and carry the chunk's name.
    Env->DoString("return +", "broken");
    FAIL();
  } catch (const LuaException& error) {
    EXPECT_THAT(error.Message(), HasSubstr("[string \"broken\"]:1:"));
  }
  // A table thrown as an error has no text of its own, so a description of its type takes the
  // place of the message and the traceback follows as usual.
  EXPECT_THAT(ErrorOf("error({})"), testing::StartsWith("(error object is a table value)\nstack traceback:"));
}

TEST_F(BridgeTest, ACachedChunkRunsAfreshEachTimeUnderItsOwnName) {
  // The count lives in a global, outside the chunk. Running the cached chunk twice must therefore
  // give 1 and then 2; caching the result instead of the compiled chunk would give 1 twice.
  Run("calls = 0");
  const std::string counting = "calls = calls + 1 return calls";
  EXPECT_EQ(*Env->DoCachedString(counting, "count").front().TryGet<std::int64_t>(), 1);
  EXPECT_EQ(*Env->DoCachedString(counting, "count").front().TryGet<std::int64_t>(), 2);
  // The same text under another name is another chunk, with that name in its errors.
  const std::string failing = "error('no')";
  // Returning to "first" after "second" checks that a cached entry keeps its own name. A cache
  // keyed on the text alone would report "second" as "first".
  for (const char* name : {"first", "second", "first"}) {
    try {
      Env->DoCachedString(failing, name);
      FAIL();
    } catch (const LuaException& error) {
      EXPECT_THAT(error.Message(), HasSubstr("[string \"" + std::string(name) + "\"]:1: no"));
    }
  }
  // A chunk that does not compile is reported every time.
  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_THROW(Env->DoCachedString("return +", "broken"), LuaException);
}

TEST_F(BridgeTest, PrecompiledChunksAreRefused) {
  // The dump is binary data held in a std::string, so its length has to travel with it from Lua to
  // the host and back.
  const auto bytecode = *Run("return string.dump(function() return 1 end)").TryGet<std::string>();
  EXPECT_THROW(Env->DoString(bytecode, "bytecode"), LuaException);
  // Mode 'b' asks for a binary chunk outright and is still refused. As in stock Lua, load reports
  // this by returning nil and a message, so DoString does not throw and both results can be read.
  const auto fromScript = Env->DoString("return load(string.dump(function() end), 'dumped', 'b')", "script");
  EXPECT_TRUE(fromScript[0].IsNil());
  EXPECT_THAT(*fromScript[1].TryGet<std::string>(), HasSubstr("attempt to load a binary chunk"));
  // Text chunks keep what scripts rely on: arguments reach the chunk through its varargs, and the
  // fourth parameter of load replaces its environment.
  EXPECT_EQ(*Run("return load('return ...', 'text')(7)").TryGet<std::int64_t>(), 7);
  EXPECT_EQ(*Run("return load('return x', 'env', 't', { x = 8 })()").TryGet<std::int64_t>(), 8);
}

// What a chunk that loads gives, in the interpreter's own wording.
struct LoadCase {
  const char* Chunk;
  std::string Result;  // tostring of the chunk's results, joined by " | "
};

TEST_F(BridgeTest, TheTextOnlyLoadersKeepLuasSignaturesAndRefuseEveryPrecompiledChunk) {
  const std::string bytecodeFile = (Content.Root() / "dumped.luac").string();
  const std::string textFile = (Content.Root() / "text.lua").string();
  Content.Write("dumped.luac", *Run("return string.dump(function() return 'ran' end)").TryGet<std::string>());
  Content.Write("text.lua", "return 'text', ...");
  SetGlobal("bytecodeFile", LuaValue(bytecodeFile));
  SetGlobal("textFile", LuaValue(textFile));
  // table.pack records the count in n, so nil results are kept and printed. A failed load
  // therefore reads "nil | message", where the length operator could stop short of a nil.
  Run("function results(...) local t = table.pack(...) for i = 1, t.n do t[i] = tostring(t[i]) end "
      "return table.concat(t, ' | ', 1, t.n) end");
  // The mode in a refusal shows which limit applied. A text chunk loaded with 'b' breaks the
  // caller's own mode and reads "mode is 'b'", while a binary chunk loaded with 'b' breaks the
  // text-only rule and reads "mode is 't'". The last entry checks that load is a C function
  // without upvalues, so a script cannot pull another loader out of it through the debug library.
  const LoadCase cases[] = {
      {"load('return 1', 'name', 'b')", "nil | attempt to load a text chunk (mode is 'b')"},
      {"load(string.dump(function() end), 'name', 'b')", "nil | attempt to load a binary chunk (mode is 't')"},
      {"load(string.dump(function() end))", "nil | attempt to load a binary chunk (mode is 't')"},
      {"load('return 2', 'name', 't')()", "2"},
      {"load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('3') end))()", "3"},
      {"select(2, load(function() return {} end)):match('^[^\\n]*')",
       "[string \"test\"]:1: reader function must return a string"},
      {"load('return x', '=named', 'bt', { x = 4 })()", "4"},
      {"select(2, load('return +', '=named'))", "named:1: unexpected symbol near '+'"},
      {"select(2, pcall(load))", "bad argument #1 to 'load' (function expected, got no value)"},
      {"loadfile(bytecodeFile)", "nil | attempt to load a binary chunk (mode is 't')"},
      {"loadfile(textFile, 'b')", "nil | attempt to load a text chunk (mode is 'b')"},
      {"loadfile(textFile)(5)", "text | 5"},
      {"loadfile(textFile, 't', {})(6)", "text | 6"},
      {"dofile(textFile)", "text"},
      {"select(2, pcall(dofile, bytecodeFile))", "attempt to load a binary chunk (mode is 't')"},
      {"debug.getinfo(load, 'S').what, select('#', debug.getupvalue(load, 1))", "C | 0"},
  };
  for (const auto& [chunk, result] : cases) {
    SCOPED_TRACE(chunk);
    // The chunk is the last argument of results, so each value it returns is passed on, not just
    // the first.
    EXPECT_EQ(*Run(std::string("return results(") + chunk + ")").TryGet<std::string>(), result);
  }
  // A loader's argument error names the script's own line, not a wrapper's.
  EXPECT_THAT(ErrorOf("\n\nload(nil)"), testing::StartsWith("[string \"test\"]:3: bad argument #1 to 'load'"));
}

TEST_F(BridgeTest, APackagedGamesScriptsReachNoUpvalueForeignMetatableRegistryHookNativeCodeOrShell) {
  // The restriction is applied to an environment of its own, so the fixture's keeps the full
  // libraries.
  const auto env = LuaEnv::Create();
  env->RestrictForGame();
  // Turns an expression into a chunk by prefixing return. An expression gives one result even when
  // it is nil, so indexing the list is valid.
  const auto run = [&env](const std::string& chunk) { return env->DoString("return " + chunk, "game")[0]; };
  // The names are read as fields, so the tables debug, package, os and io must themselves survive;
  // indexing a missing table would raise an error instead of giving nil.
  for (const char* gone :
       {"debug.getupvalue", "debug.setupvalue", "debug.upvaluejoin", "debug.upvalueid", "debug.getmetatable",
        "debug.setmetatable", "debug.getregistry", "debug.sethook", "debug.gethook", "debug.getlocal", "debug.setlocal",
        "debug.getuservalue", "debug.setuservalue", "package.loadlib", "os.execute", "io.popen"})
    EXPECT_TRUE(run(gone).IsNil()) << gone;
  EXPECT_EQ(*run("type(debug.traceback) .. type(debug.getinfo)").TryGet<std::string>(), "functionfunction");
  // require hands out the table kept in package.loaded. It must be the same restricted table, or a
  // script could fetch the removed functions that way.
  EXPECT_TRUE(*run("require('debug') == debug").TryGet<bool>());
  EXPECT_EQ(*run("#package.searchers").TryGet<std::int64_t>(), 1) << "the preloaded modules only";
  // Added after the restriction, to show that the host can still supply modules once the searchers
  // for files are gone.
  env->AddLoader([](std::string&) -> std::optional<std::string> { return "return 'hosted'"; });
  EXPECT_EQ(*run("require('anything')").TryGet<std::string>(), "hosted");
}

TEST_F(BridgeTest, AHostMetatableStaysOnTheHostsOwnObjectsWhateverTheDebugLibraryIsAskedFor) {
  Counter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  // The first attempt puts the class's metatable on a file handle; the other three remove or
  // replace the metatable of a host object. Both directions must fail, because the metatable is
  // part of how a value is recognized as belonging to a class.
  for (const char* forgery :
       {"debug.setmetatable(io.stdout, debug.getmetatable(counter))", "debug.setmetatable(counter, nil)",
        "debug.setmetatable(counter, debug.getmetatable(io.stdout))", "debug.setmetatable(counter, {})"})
    EXPECT_THAT(ErrorOf(forgery), HasSubstr("bad argument")) << forgery;
  // The refused attempts must have changed nothing: both values still print through their own
  // metatables.
  EXPECT_THAT(*Run("return tostring(counter)").TryGet<std::string>(), testing::StartsWith("Counter: "));
  EXPECT_THAT(*Run("return tostring(io.stdout)").TryGet<std::string>(), testing::StartsWith("file ("));
  // Plain tables keep the standard behaviour, including that the call returns its first argument,
  // whose field x is then found through __index.
  EXPECT_EQ(*Run("return debug.setmetatable({}, { __index = { x = 1 } }).x").TryGet<std::int64_t>(), 1);
  EXPECT_THAT(ErrorOf("debug.setmetatable({}, 1)"), HasSubstr("bad argument #2 to 'setmetatable' (nil or table"));
}

TEST_F(BridgeTest, AFinalizerReachingAProxyCollectedBeforeItWhenTheEnvironmentClosesGetsTheUsualError) {
  // A separate environment, because the test closes it partway through and teardown still needs
  // the fixture's.
  auto env = LuaEnv::Create();
  luabridge::ClassBinder<engine::SceneObject>(*env, "SceneObject").Property<&engine::SceneObject::Name>("name");
  auto& object = engine::SceneObject::Create("Kept");
  // Finalizers run newest first: the proxy, made after the holder, goes before it.
  env->DoString("holder = setmetatable({}, { __gc = function(k) print(pcall(function() return k.go.name end)) end })",
                "holder");
  // Pushing the object here makes its proxy, after the holder was given its finalizer. That order
  // decides which of the two is finalized first.
  std::get<LuaTable>(env->DoString("return holder", "holder")[0]).Set("go", luabridge::MakeHostObject(object));
  EXPECT_EQ(*env->DoString("return holder.go.name", "read")[0].TryGet<std::string>(), "Kept");
  // Closing runs the holder's finalizer, which reads through a proxy already finalized. The scene
  // object itself is still alive, so the error comes from the state of the proxy, and pcall turns
  // it into the logged "false" and message.
  env.reset();
  EXPECT_THAT(Log.Lines(), ElementsAre(testing::AllOf(testing::StartsWith("[info] false\t"),
                                                      HasSubstr("the object has been destroyed"))));
}

// The budget is time, but a test of it is not timed: a script that never ends always ends with
// the error, however late the watchdog looks, and a script that spins for less processor time
// than the budget (os.clock counts the whole process, so at least the thread's) is never cut.
TEST_F(BridgeTest, ACallFromTheHostThatRunsPastItsBudgetFailsAndTheNextStartsAfresh) {
  Env->SetCallBudget(std::chrono::milliseconds(20));
  // Several of these catch the error and go on spinning, through pcall, a coroutine or a message
  // handler. The error must therefore keep coming back until the host's call ends, and not be
  // spent on the first catch.
  const char* endless[] = {
      "while true do end",
      "while true do pcall(function() while true do end end) end",
      "while true do pcall(coroutine.wrap(function() while true do end end)) end",
      "local function again() return pcall(again) end while true do again() end",
      "while true do xpcall(function() while true do end end, function() while true do end end) end",
      // Coroutines made before the budget ran out, each resumed after the one before failed.
      "local made = {} for i = 1, 3 do made[i] = coroutine.create(function() while true do end end) end "
      "for i = 1, 3 do coroutine.resume(made[i]) end while true do end",
      "local wrapped = coroutine.wrap(function() while true do end end) while true do pcall(wrapped) end",
      // Bounded, so that a nested call that started the budget afresh fails here instead of hanging.
      "for i = 1, 1e7 do host.Counter.CallBack(function() return '' end) end",
      "for i = 1, 1e7 do coroutine.wrap(host.Counter.CallBack)(function() return '' end) end",
  };
  for (const char* chunk : endless) {
    SCOPED_TRACE(chunk);
    const std::string error = ErrorOf(chunk);
    EXPECT_THAT(error, HasSubstr("script ran too long"));
    EXPECT_THAT(error, HasSubstr("stack traceback:"));
    // A fresh call right after the failure must have its budget back. The sum of 1 to 1000 is 1000
    // * 1001 / 2 = 500500.
    EXPECT_EQ(*Run("local n = 0 for i = 1, 1000 do n = n + i end return n").TryGet<std::int64_t>(), 500500);
  }
  // 12 of the 20 milliseconds. Three such calls add up to 36, so a budget that carried over from
  // call to call would cut a later one.
  const char* const spinHalfTheBudget = "local start = os.clock() while os.clock() - start < 0.012 do end return true";
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(*Run(spinHalfTheBudget).TryGet<bool>());
  EXPECT_EQ(
      *Run("return select(2, xpcall(error, function(m) return 'handled ' .. m end, 'x', 0))").TryGet<std::string>(),
      "handled x")
      << "within the budget a handler runs as ever";
  // Enters Lua through a function handle instead of DoString; the budget must cover that way in as
  // well.
  const auto callback = std::get<LuaFunction>(Run("return function() while true do end end"));
  EXPECT_THROW(callback.Call({}), LuaException);
  // Zero turns the budget off: the loop below spins for 50 milliseconds, which the earlier 20
  // would have cut.
  Env->SetCallBudget(std::chrono::milliseconds(0));
  EXPECT_TRUE(*Run("local start = os.clock() while os.clock() - start < 0.05 do end return true").TryGet<bool>());
}

TEST_F(BridgeTest, ScriptsSeeNoHookOfTheBudgetsAndKeepTheirOwn) {
  Env->SetCallBudget(std::chrono::milliseconds(20));
  // The budget relies on a hook, which debug.gethook must hide; otherwise a script could see it or
  // mistake it for its own.
  EXPECT_TRUE(*Run("return debug.gethook() == nil").TryGet<bool>());
  EXPECT_THAT(ErrorOf("while true do end"), HasSubstr("script ran too long"));
  EXPECT_TRUE(*Run("return debug.gethook() == nil").TryGet<bool>()) << "the spent budget's hook is gone";
  // The script installs a count hook of its own, called after 1000 instructions. It must neither
  // disable the budget nor be lost when the budget fires, so the lines below check the error, the
  // hook's settings and that it did run.
  Run("counted = 0 debug.sethook(function() counted = counted + 1 end, '', 1000) return true");
  EXPECT_THAT(ErrorOf("while true do end"), HasSubstr("script ran too long"));
  EXPECT_TRUE(*Run("local hook, mask, count = debug.gethook() return hook ~= nil and mask == '' and count == 1000 "
                   "and counted > 0")
                   .TryGet<bool>());
  Run("debug.sethook() return true");
}

TEST_F(BridgeTest, ACallThatNeedsMoreMemoryThanTheLimitFailsAsLuaDoesAndTheNextCallGoesOn) {
  // 16 MiB. Lua reports a refused allocation as its ordinary "not enough memory" error, so the
  // call fails and the environment stays usable.
  Env->SetMemoryLimit(std::size_t{16} << 20);
  EXPECT_THAT(ErrorOf("local t = {} for i = 1, 1e8 do t[i] = 'item ' .. i end"), HasSubstr("not enough memory"));
  EXPECT_THAT(ErrorOf("kept = string.rep('x', 4 << 20) local more = kept .. kept"), HasSubstr("not enough memory"));
  EXPECT_LE(Env->MemoryInUse(), std::size_t{16} << 20);
  // The host's own pushes between calls are never refused, though the kept string leaves no room.
  const auto length = std::get<LuaFunction>(Run("return function(text) return #text end"));
  EXPECT_EQ(length.Invoke<std::int64_t>(std::string(std::size_t{10} << 20, 'y')), 10 << 20);
  EXPECT_EQ(*Run("kept = nil return #string.rep('z', 2 << 20)").TryGet<std::int64_t>(), 2 << 20);
}

TEST_F(BridgeTest, ACallBackIntoLuaRunsUnderATracebackHandlerWhereverTheHostCodeWasCalledFrom) {
  Counter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  // In the nested case the inner call catches the error and returns the text "deep (traced)"; the
  // outer one sees a normal result and puts "returned" before it. The coroutine cases matter
  // because the host function is entered from another Lua thread than the one its callback runs
  // on.
  const std::pair<const char*, const char*> cases[] = {
      {"host.Counter.CallBack(function() return 'inner' end)", "returned inner"},
      {"host.Counter.CallBack(function() error('inner failed', 0) end)", "inner failed (traced)"},
      {"host.Counter.CallBack(function() return host.Counter.CallBack(function() error('deep', 0) end) end)",
       "returned deep (traced)"},
      // The wrapper's frame on the main thread, where the callback runs, is empty.
      {"coroutine.wrap(function() return host.Counter.CallBack(function() return 'resumed' end) end)()",
       "returned resumed"},
      {"coroutine.wrap(function() return host.Counter.CallBack(function() error('resumed', 0) end) end)()",
       "resumed (traced)"},
      {"select(2, coroutine.resume(coroutine.create(host.Counter.CallBack), function() return 'created' end))",
       "returned created"},
      {"host.Counter.CallBack(function() counter:Fail() end)", "host error: counter jammed (traced)"},
      {"host.Counter.CallBack(function() return counter.Add(nil, 1) end)",
       "[string \"test\"]:1: bad argument #1 to 'Add' (Counter expected, got nil) (traced)"},
      {"select(2, pcall(host.Counter.CallBack, function() error('under pcall', 0) end))", "under pcall (traced)"},
  };
  for (const auto& [chunk, outcome] : cases) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(*Run(std::string("return ") + chunk).TryGet<std::string>(), outcome);
    // Repeated after each case, since a callback that left the record of active handlers wrong
    // would show up in the next top-level error as a missing traceback.
    EXPECT_THAT(ErrorOf("error('top level', 0)"), testing::StartsWith("top level\nstack traceback:"));
  }
}

TEST_F(BridgeTest, ACallBackFromAFinalizerThatTheHostsOwnCollectionRunsIsTracedToo) {
  // Nothing refers to the table once setmetatable returns, so the next full collection runs its
  // finalizer. The outcome is stored in a global because a finalizer's return value is discarded.
  Run("setmetatable({}, { __gc = function() "
      "  finalized = host.Counter.CallBack(function() error('in finalizer', 0) end) end })");
  // Calls the interpreter directly, bypassing DoString, so no protected call of the bridge
  // surrounds the finalizer. CallBack has to bring its own handler.
  lua_gc(Env->State(), LUA_GCCOLLECT);  // at top level: no function runs below the finalizer
  EXPECT_EQ(*Run("return finalized").TryGet<std::string>(), "in finalizer (traced)");
}

// The calls of a row after the first, handed out in order. The row asks a copy of it, so the
// count of those handed out lives outside.
class ListedCalls {
 public:
  // Keeps references to the list and the counter, so both must outlive the row.
  ListedCalls(const std::vector<luabridge::SelfCall>& calls, std::size_t& handed) : _calls(calls), _handed(handed) {}
  // Fills in the next call and returns true, or returns false at the end and leaves the argument
  // untouched. The count rises when a call is handed out, before it runs, so a failing call is
  // counted.
  bool Next(luabridge::SelfCall& call) noexcept {
    if (_handed == _calls.size()) return false;
    call = _calls[_handed++];
    return true;
  }

 private:
  const std::vector<luabridge::SelfCall>& _calls;
  std::size_t& _handed;
};

TEST_F(BridgeTest, ARowOfCallsEndsAtAnErrorThatReadsAsTheErrorOfThatCallAlone) {
  // Note records the name before it may fail, so the failing item appears in the list too. That
  // lets the final check tell a call that ran and failed from one that was not made.
  Run(R"(
    noted = {}
    Item = {}
    function Item.Note(self)
      noted[#noted + 1] = self.name
      if self.fails then error(self.name .. ' failed') end
    end
    items = {{name = 'a'}, {name = 'b', fails = true}, {name = 'c'}})");
  const auto note = std::get<LuaFunction>(Run("return Item.Note"));
  std::vector<LuaTable> items;
  // Lua counts from 1 and the vector from 0, so items[1] below is 'b', the failing one.
  for (int i = 1; i <= 3; ++i) items.push_back(std::get<LuaTable>(Run("return items[" + std::to_string(i) + "]")));
  const auto call = [&](std::size_t item) {
    // A SelfCall carries the references of a function and its self, not handles, so note and items
    // must stay alive until the row has run.
    return luabridge::SelfCall{{note.Reference()}, {items[item].Reference()}};
  };
  std::string alone;
  try {
    // Makes the failing call by itself to obtain the exact text, traceback included, that the row
    // must reproduce. It also records 'b', hence the reset of noted afterwards.
    note.Action(items[1]);
  } catch (const LuaException& error) {
    alone = error.what();
  }
  Run("noted = {}");

  const std::vector<luabridge::SelfCall> calls{call(1), call(2)};
  std::size_t handed = 0;
  ListedCalls rest(calls, handed);
  try {
    // Call 0 is passed directly and the others through rest. 'a' succeeds, 'b' is handed out and
    // fails, and 'c' stays in the list, which gives a count of 1 and the record "a b".
    luabridge::CallRow(*Env, call(0), rest);
    FAIL();
  } catch (const LuaException& error) {
    EXPECT_EQ(error.what(), alone);
  }
  EXPECT_EQ(handed, 1u) << "the calls after the failing one are not asked for";
  EXPECT_EQ(*Run("return table.concat(noted, ' ')").TryGet<std::string>(), "a b");

  // A nameless host function at the bottom of a call that is no row keeps its level.
  const auto wrapped = std::get<LuaFunction>(Run("return coroutine.wrap(function() error('inside') end)"));
  try {
    wrapped.Action();
    FAIL();
  } catch (const LuaException& error) {
    EXPECT_THAT(error.what(), testing::EndsWith("\n\t[C]: in ?"));
  }
}

// The bridge writes its tracebacks itself, so that a row's level can be left out: what it writes
// where no row is must be the interpreter's own traceback, word for word.
int CompareTracebacks(lua_State* state) {
  // Level 1 starts at the caller and so skips this function itself; the bridge's version must
  // begin at the same place for the texts to match.
  luaL_traceback(state, state, "m", 1);
  luabridge::PushTraceback(state, "m");
  lua_pushboolean(state, lua_rawequal(state, -1, -2));
  // The stack holds stock, ours, equal. Moving the top value below the other two gives equal,
  // stock, ours, the order in which the script receives them.
  lua_insert(state, -3);
  return 3;
}

TEST_F(BridgeTest, TheBridgesTracebackIsTheInterpretersOwn) {
  lua_register(Env->State(), "compareTracebacks", &CompareTracebacks);
  // The cases cover the ways a traceback words a level: by global name, field, method, loaded
  // module, tail call, C function and coroutine. deep(40) makes the stack long enough for the
  // interpreter to leave out levels in the middle, so that abbreviation must match as well.
  Run(R"(
    local function check(where)
      local same, stock, ours = compareTracebacks()
      if not same then error(where .. ':\n' .. stock .. '\n--- written as:\n' .. ours, 0) end
    end
    check('the main chunk')
    function globalFunction() check('a global function') end
    globalFunction()
    local tool = {}
    function tool.field() check('a field') end
    function tool:method() check('a method') end
    tool.field()
    tool:method()
    package.loaded.tools = {nested = function() check('a module function') end}
    package.loaded.tools.nested()
    local function tail() return check('a tail call') end
    local function caller() return tail() end
    caller()
    local function deep(n) if n == 0 then check('a deep stack') else deep(n - 1) end end
    deep(40)
    pcall(check, 'a host function in between')
    coroutine.wrap(function() check('a coroutine') end)()
  )");
}

TEST_F(BridgeTest, ARowsBodyThatAScriptReachesRunsNoRowWhateverItIsGiven) {
  Counter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  // Level 1 is Probe and level 2 the function that called it, which is the row's body. getlocal on
  // that level fetches the argument the host gave the body, the most convincing value a script
  // could offer. Six values and one call without arguments make the seven entries checked below.
  Run(R"(
    refused = {}
    function Probe(self)
      local body = debug.getinfo(2, 'f').func
      -- the row's own argument, read from the body's level, is no row once the body runs
      local _, own = debug.getlocal(2, 1)
      for _, argument in ipairs({false, 0, 'row', io.stdout, counter, own}) do
        local ok, message = pcall(body, argument)
        refused[#refused + 1] = not ok and message:find('a row of calls is made by the host only', 1, true) ~= nil
      end
      local ok = pcall(body)
      refused[#refused + 1] = not ok
      self.done = true
    end
    probe = {})");
  const auto probe = std::get<LuaFunction>(Run("return Probe"));
  const auto self = std::get<LuaTable>(Run("return probe"));
  // Nothing follows the first call, so the row consists of Probe alone.
  const std::vector<luabridge::SelfCall> none;
  std::size_t handed = 0;
  ListedCalls rest(none, handed);
  luabridge::CallRow(*Env, {{probe.Reference()}, {self.Reference()}}, rest);
  EXPECT_EQ(*Run("return #refused").TryGet<std::int64_t>(), 7);
  EXPECT_TRUE(
      *Run("for _, each in ipairs(refused) do if not each then return false end end return true").TryGet<bool>());
  // Set at the end of Probe, so it shows that the refused calls did not disturb the row that was
  // running.
  EXPECT_TRUE(*Run("return probe.done").TryGet<bool>());
  EXPECT_EQ(counter.Count, 0);
}

TEST_F(BridgeTest, AHostMetamethodReachedThroughTheDebugLibraryChecksWhatItIsGiven) {
  Counter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  // The debug library is needed here: plain getmetatable gives a host object's class name instead
  // of the table.
  Run("meta = debug.getmetatable(counter)");
  // Metamethods normally receive a value of their class, but a script holding the metatable can
  // call them with another value or none. Replacing an upvalue of a host function is refused too,
  // since those hold what the bridge itself put there.
  const std::pair<const char*, const char*> cases[] = {
      {"meta.__tostring({})", "bad argument #1 to '__tostring' (Counter expected, got table)"},
      {"meta.__tostring()", "Counter expected, got no value"},
      {"debug.setupvalue(meta.__tostring, 1, 'x')", "a host function keeps its upvalues"},
      {"debug.setupvalue(counter.Add, 2, 'x')", "a host function keeps its upvalues"},
  };
  for (const auto& [chunk, error] : cases) EXPECT_THAT(ErrorOf(chunk), HasSubstr(error)) << chunk;
  // The finalizer must ignore what is not its own, without an error. The call to Add below then
  // shows the real object still works.
  Run("meta.__gc(io.stdout) meta.__gc({}) meta.__gc()");
  EXPECT_EQ(*Run("return counter:Add(2)").TryGet<std::int64_t>(), 2);
  // The refusal covers host functions alone: the upvalue of a Lua function can still be changed,
  // so f returns 5 instead of 1.
  EXPECT_EQ(
      *Run("local up = 1 local function f() return up end debug.setupvalue(f, 1, 5) return f()").TryGet<std::int64_t>(),
      5);
}

TEST_F(BridgeTest, AHostObjectReadsAsItsClassAndAnIdThatNoOtherObjectOfTheRunShares) {
  Counter first;
  Counter second;
  SetGlobal("first", luabridge::MakeHostObject(first));
  SetGlobal("second", luabridge::MakeHostObject(second));
  // The number comes from the object's lifetime record and not from its address, which another
  // object could take over later.
  const auto expected = [](const Counter& counter) { return "Counter: " + std::to_string(counter.Life().Id()); };
  EXPECT_EQ(*Run("return tostring(first)").TryGet<std::string>(), expected(first));
  EXPECT_EQ(*Run("return tostring(second)").TryGet<std::string>(), expected(second));
  EXPECT_NE(first.Life().Id(), second.Life().Id());
}

TEST_F(BridgeTest, PrintWritesOneInformationLine) {
  // The arguments are converted as by tostring and joined with tabs into a single entry, nil
  // included.
  Run("print('score', 10, nil, true)");
  EXPECT_THAT(Log.Lines(), ElementsAre("[info] score\t10\tnil\ttrue"));
}

TEST_F(BridgeTest, RequireConsultsHostLoadersWithTheNameByReference) {
  std::vector<std::string> asked;
  // The name is a reference so that the loader can say where the module was found; the bridge then
  // uses the changed name as the chunk's name. It is recorded before the change, so asked holds
  // the name the script gave.
  Env->AddLoader([&](std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "absent") return std::nullopt;
    if (name == "failing") throw std::runtime_error("no such asset");
    // Thrown without a std::exception base, so there is no text to report. It must still become a
    // Lua error and not escape through the interpreter.
    if (name == "odd") throw 42;
    name = "Scripts/" + name + ".lua";
    return "local n = ... return { name = n, where = debug.getinfo(1, 'S').source }";
  });
  const auto module = std::get<LuaTable>(Run("return require('game.level')"));
  // The leading @ is Lua's mark for a source that is a file name, and makes error messages show
  // the plain path.
  EXPECT_EQ(*module.Get("where").TryGet<std::string>(), "@Scripts/game.level.lua");
  Run("require('game.level')");
  EXPECT_THAT(asked, ElementsAre("game.level")) << "require caches the module";

  EXPECT_THAT(ErrorOf("require('absent')"), HasSubstr("module 'absent' not found"));
  EXPECT_THAT(ErrorOf("require('failing')"), HasSubstr("no such asset"));
  EXPECT_THAT(ErrorOf("require('odd')"), HasSubstr("unknown error"));
  EXPECT_EQ(*Run("return 'still usable'").TryGet<std::string>(), "still usable");
}

// A Lua file or native library along package.path or package.cpath, the working folder among them
// by default, would otherwise run as the game's own code.
TEST_F(BridgeTest, RequireFindsNoFileThatNoLoaderGives) {
  // A real file in a folder that the script puts on the path. If it were loaded, it would leave
  // strayRan set, which is how running it would be noticed.
  Content.Write("stray.lua", "strayRan = true return {}");
  Run("package.path = '" + (Content.Root() / "?.lua").string() + ";./?.lua'");
  Run("package.cpath = '" + (Content.Root() / "?.so").string() + "'");
  // Run once with no loader and once with a loader that declines, since adding a loader changes
  // the list of searchers. The absence of "no file" shows that the paths were not even tried.
  const auto requireStray = [this] {
    const std::string error = ErrorOf("require('stray')");
    EXPECT_THAT(error, HasSubstr("module 'stray' not found"));
    EXPECT_THAT(error, testing::Not(HasSubstr("no file")));
    EXPECT_TRUE(Run("return strayRan").IsNil());
  };
  requireStray();
  Env->AddLoader([](std::string&) -> std::optional<std::string> { return std::nullopt; });
  requireStray();
}

TEST_F(BridgeTest, AFailingLogListenerBecomesALuaError) {
  // print writes to the engine's log, so this exception starts in host code called from Lua and
  // has to be stopped at the boundary between them.
  const int listener = engine::EngineLog::AddListener([](const engine::LogEntry&) { throw 42; });
  EXPECT_THAT(ErrorOf("print('x')"), HasSubstr("unknown error"));
  // The listener is registered with the engine's log, not with the environment, so it would stay
  // in place after this test if not removed.
  engine::EngineLog::RemoveListener(listener);
  EXPECT_EQ(*Run("return 'still usable'").TryGet<std::string>(), "still usable");
}

TEST_F(BridgeTest, ALoaderCanBeAddedWhateverScriptsDidToThePackageLibrary) {
  const char* chunks[] = {"package = nil", "package.searchers = nil"};
  for (const char* chunk : chunks) {
    SCOPED_TRACE(chunk);
    // A new environment for each chunk, since the chunk damages the package library for good.
    const auto env = LuaEnv::Create();
    env->DoString(chunk, "test");
    // The call comes from the host, outside a running script, so the Lua error raised on the
    // missing table has to be caught and thrown as an exception, with the stack restored.
    EXPECT_THROW(env->AddLoader([](std::string&) { return std::nullopt; }), LuaException);
    EXPECT_EQ(lua_gettop(env->State()), 1);
  }
}

TEST_F(BridgeTest, TheHostsSearcherInsertionReachedFromAScriptKeepsWithinTheList) {
  // The script's __len runs inside the insertion, whose function it then calls with a position
  // far below the list.
  Run(R"(
    package.searchers = setmetatable({}, {__len = function()
      if not reached then
        reached = true
        debug.getinfo(2, 'f').func(function() end, math.mininteger)
      end
      return rawlen(package.searchers)
    end}))");
  Env->AddLoader([](std::string&) { return std::nullopt; });
  // The list started empty, so 2 means that the script's own insertion and the host's both landed
  // inside it.
  EXPECT_EQ(*Run("return rawlen(package.searchers)").TryGet<std::int64_t>(), 2);
}

TEST_F(BridgeTest, ModuleErrorsNameTheResolvedPath) {
  Env->AddLoader([](std::string& name) -> std::optional<std::string> {
    name = "LuaFiles/" + name + ".lua";
    return "\nerror('bad module')";
  });
  EXPECT_THAT(ErrorOf("require('ui.broken')"), HasSubstr("LuaFiles/ui.broken.lua:2: bad module"));
}

TEST_F(BridgeTest, TableHandlesReadCallAndWriteFields) {
  const auto table = std::get<LuaTable>(Run(R"(
    local t = { value = 1 }
    function t.twice(x) return x * 2 end
    return setmetatable(t, { __index = { inherited = function() return 'from base' end } }))"));
  // A missing field gives an empty result, while a field that holds something other than a
  // function throws. Callers can thus tell an absent callback from a wrong one.
  EXPECT_FALSE(table.GetFunction("missing"));
  EXPECT_THROW(table.GetFunction("value"), LuaException);
  EXPECT_EQ(table.GetFunction("twice")->Invoke<double>(21.0), 42.0);
  EXPECT_EQ(table.GetFunction("inherited")->Invoke<std::string>(), "from base");

  Counter counter;
  auto& object = engine::SceneObject::Create("Hero");
  table.Set("counter", luabridge::MakeHostObject(counter));
  table.Set("object", luabridge::MakeHostObject(object));
  // Setting a table into itself shows that a handle stands for the table and does not copy it;
  // t.self == t compares identity.
  table.Set("self", table);
  SetGlobal("t", table);
  EXPECT_EQ(*Run("return t.object.name").TryGet<std::string>(), "Hero");
  EXPECT_TRUE(*Run("return t.self == t").TryGet<bool>());
  EXPECT_EQ(*Run("return t.counter:Add(2)").TryGet<std::int64_t>(), 2);
}

TEST_F(BridgeTest, HandlesOfOneTableShareTheIdentityHash) {
  // Returning a twice gives two separate handles to one table. They must hash alike, as must a
  // copy of a handle, while the other live table must not.
  const auto results = Env->DoString("local a, b = {}, {} return a, a, b", "tables");
  const auto& first = std::get<LuaTable>(results[0]);
  EXPECT_EQ(first.IdentityHash(), std::get<LuaTable>(results[1]).IdentityHash());
  EXPECT_NE(first.IdentityHash(), std::get<LuaTable>(results[2]).IdentityHash());
  EXPECT_EQ(LuaTable(first).IdentityHash(), first.IdentityHash());
}

TEST_F(BridgeTest, DroppedHandlesAreReleasedByTheTick) {
  // The table holds its values weakly, so probe.held disappears at a collection unless something
  // else keeps it. Here that is the host's handle alone.
  Run("probe = setmetatable({}, { __mode = 'v' })");
  {
    const auto table = std::get<LuaTable>(Run("probe.held = {} return probe.held"));
    EXPECT_EQ(Env->QueuedReleases(), 0u);
  }
  // Leaving the scope destroys the handle, but its reference is queued, not released. The table
  // stays reachable until the tick.
  EXPECT_EQ(Env->QueuedReleases(), 1u);
  // The result is itself a handle, dropped at the end of this line, so another release joins the
  // queue. The tick below must empty it completely before the table can be collected.
  EXPECT_NE(Run("collectgarbage() return probe.held").TryGet<LuaTable>(), nullptr) << "held until the tick";
  Env->Tick();
  EXPECT_EQ(Env->QueuedReleases(), 0u);
  EXPECT_TRUE(Run("collectgarbage() return probe.held").IsNil());
}

TEST_F(BridgeTest, FunctionsTakeAndReturnHostValues) {
  // Returns the argument count first and then the arguments: 7, nil and "x" come back as 3, 7,
  // nil, "x". The nil must be passed and returned in its place.
  const auto function = std::get<LuaFunction>(Run("return function(...) return select('#', ...), ... end"));
  const auto results = function.Call({LuaValue(7), LuaValue{}, LuaValue("x")});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(*results[0].TryGet<std::int64_t>(), 3);
  EXPECT_TRUE(results[2].IsNil());
  EXPECT_THROW(std::get<LuaFunction>(Run("return function() error('inside') end")).Action(), LuaException);
  EXPECT_THAT([&] { std::get<LuaFunction>(Run("return function() return {} end")).Invoke<int>(); },
              testing::ThrowsMessage<LuaException>(HasSubstr("number expected, got table")));
}

TEST_F(BridgeTest, AValueThatCannotBePushedLeavesTheStackAsItWasAndPushesOnceItsClassIsBound) {
  const auto function = std::get<LuaFunction>(Run("return function() end"));
  const auto table = std::get<LuaTable>(Run("return {}"));
  Unbound unbound;
  // Wrapping an object needs no binding; the class is looked up when the value is pushed into an
  // environment. This same value therefore works later, once the class is bound.
  const LuaValue value = luabridge::MakeHostObject(unbound);
  // The number is pushed before the second argument fails, so the function and the first argument
  // have to be removed again to bring the stack back to 1.
  EXPECT_THROW(function.Call({LuaValue(1), value}), std::logic_error);
  EXPECT_EQ(lua_gettop(Env->State()), 1);
  EXPECT_THROW(table.Set("unbound", value), std::logic_error);
  EXPECT_EQ(lua_gettop(Env->State()), 1);

  luabridge::ClassBinder<Unbound>(*Env, "Unbound");
  table.Set("unbound", value);
  EXPECT_EQ(luabridge::HostObjectAs<Unbound>(*Env, *table.Get("unbound").TryGet<luabridge::HostObject>()), &unbound);
}

TEST_F(BridgeTest, AFunctionTakesAsManyArgumentsAsItIsGiven) {
  const auto count = std::get<LuaFunction>(Run("return function(...) return select('#', ...) end"));
  // Far more than the 20 free stack slots that Lua guarantees, so the call must reserve room
  // before pushing.
  const std::vector<LuaValue> args(500, LuaValue("arg"));
  const auto results = count.Call(args);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(*results[0].TryGet<std::int64_t>(), 500);
}

TEST_F(BridgeTest, AHostObjectIsTheSameLuaValueWhileItLives) {
  Counter counter;
  SetGlobal("a", luabridge::MakeHostObject(counter));
  SetGlobal("b", luabridge::MakeHostObject(counter));
  // rawequal bypasses metamethods, so both pushes must have given the very same Lua value. Using
  // an object as a table key depends on that.
  EXPECT_TRUE(*Run("return rawequal(a, b)").TryGet<bool>());
  EXPECT_EQ(*Run("local keys = { [a] = 'found' } return keys[b]").TryGet<std::string>(), "found");
  const auto back = Run("return a");
  EXPECT_EQ(luabridge::HostObjectAs<Counter>(*Env, *back.TryGet<luabridge::HostObject>()), &counter);
}

TEST_F(BridgeTest, AnObjectAndItsTransformAreTwoValuesEachKeptWhileTheirObjectLives) {
  luabridge::ClassBinder<engine::Transform>(*Env, "Transform");
  auto& object = engine::SceneObject::Create("Placed");
  SetGlobal("object", luabridge::MakeHostObject(object));
  // The transform belongs to the object and ends with it, yet it needs a value of its own.
  // Identifying a value by its owner alone would make the two the same in Lua.
  SetGlobal("transform", luabridge::MakeHostObject(object.GetTransform()));
  SetGlobal("sameObject", luabridge::MakeHostObject(object));
  SetGlobal("sameTransform", luabridge::MakeHostObject(object.GetTransform()));
  EXPECT_TRUE(*Run("return rawequal(object, sameObject) and rawequal(transform, sameTransform)").TryGet<bool>());
  EXPECT_FALSE(*Run("return rawequal(object, transform)").TryGet<bool>());
  EXPECT_EQ(luabridge::HostObjectAs<engine::Transform>(*Env, *Run("return transform").TryGet<luabridge::HostObject>()),
            &object.GetTransform());

  engine::SceneObject::Destroy(object);
  StepFrames(1);
  // Only the object was destroyed by name; the transform's value must notice through its owner.
  // tostring is allowed on a dead value and says so, where reading a member raises an error.
  EXPECT_EQ(*Run("return tostring(transform)").TryGet<std::string>(), "Transform (destroyed)");
  auto& next = engine::SceneObject::Create("Next");  // may take the destroyed object's slot
  SetGlobal("nextTransform", luabridge::MakeHostObject(next.GetTransform()));
  // If the value for the old transform were found again through a reused place in memory, a dead
  // value would come back to life as another object's.
  EXPECT_FALSE(*Run("return rawequal(nextTransform, transform)").TryGet<bool>());
}

TEST_F(BridgeTest, ADestroyedObjectRaisesALuaErrorAndIsForgottenByTheTick) {
  auto& object = engine::SceneObject::Create("Doomed");
  // Held by a pointer so that the test can end its life while Lua still refers to it.
  auto counter = std::make_unique<Counter>();
  SetGlobal("object", luabridge::MakeHostObject(object));
  SetGlobal("counter", luabridge::MakeHostObject(*counter));
  engine::SceneObject::Destroy(object);
  StepFrames(1);
  counter.reset();

  EXPECT_THAT(ErrorOf("return object.name"), HasSubstr("the object has been destroyed"));
  // Add takes an argument and the other two do not. The check for a dead self must give the same
  // wording for both kinds.
  for (const char* method : {"Add", "Total", "Reset"})
    EXPECT_THAT(ErrorOf(std::string("return counter:") + method + "(1)"),
                HasSubstr(std::string("calling '") + method + "' on bad self (the object has been destroyed)"));
  EXPECT_EQ(*Run("return tostring(object)").TryGet<std::string>(), "SceneObject (destroyed)");
  Env->Tick();
  Counter replacement;  // may take the freed address: it must get a fresh value
  SetGlobal("replacement", luabridge::MakeHostObject(replacement));
  // The script still holds the dead value in counter, so a new object at the same address must not
  // be matched with it.
  EXPECT_FALSE(*Run("return rawequal(replacement, counter)").TryGet<bool>());
  EXPECT_EQ(*Run("return replacement:Add(4)").TryGet<std::int64_t>(), 4);
}

TEST_F(BridgeTest, BoundFunctionsReportBadArgumentsInLuasWording) {
  Counter counter;
  auto& object = engine::SceneObject::Create("Plain");
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  SetGlobal("object", luabridge::MakeHostObject(object));
  // With a colon the numbering leaves out self, so #1 is the amount; with a dot, #1 is self. 2^40
  // is a float with a whole value, 1099511627776, so it passes the integer check and fails because
  // it does not fit an int, while 1.5 fails the earlier check.
  const struct {
    const char* Chunk;
    const char* Error;
  } cases[] = {
      {"counter:Add()", "bad argument #1 to 'Add' (number expected, got no value)"},
      {"counter:Add('x')", "bad argument #1 to 'Add' (number expected, got string)"},
      {"counter:Add(1.5)", "bad argument #1 to 'Add' (number has no integer representation)"},
      {"counter:Add(2^40)", "bad argument #1 to 'Add' (integer out of range)"},
      {"counter.Add(object, 1)", "bad argument #1 to 'Add' (Counter expected, got SceneObject)"},
      {"counter:Fail()", "host error: counter jammed"},
      {"object.name = 'x'", "SceneObject has no writable member 'name'"},
      {"host.Counter.Unknown = 1", "Counter has no writable static member 'Unknown'"},
  };
  for (const auto& each : cases) EXPECT_THAT(ErrorOf(each.Chunk), HasSubstr(each.Error)) << each.Chunk;
  // The arguments are checked before the method runs, so none of the failed calls may have changed
  // the total.
  EXPECT_EQ(counter.Count, 0);
}

TEST_F(BridgeTest, ABadSelfIsNamedInLuasWordingWhetherTheMethodTakesArgumentsOrNot) {
  Counter counter;
  LimitedCounter limited;
  auto& object = engine::SceneObject::Create("Plain");
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  SetGlobal("limited", luabridge::MakeHostObject(limited));
  SetGlobal("object", luabridge::MakeHostObject(object));
  // A table that carries the class's real metatable. Its reported type name is Counter too, hence
  // the odd "Counter expected, got Counter"; the metatable alone must not make a value a host
  // object.
  Run("forged = setmetatable({}, debug.getmetatable(counter))");
  const std::pair<const char*, const char*> selves[] = {
      {"nil", "Counter expected, got nil"},
      {"1", "Counter expected, got number"},
      {"'text'", "Counter expected, got string"},  // a string has a metatable of its own
      {"{}", "Counter expected, got table"},
      {"forged", "Counter expected, got Counter"},  // a table with the class's metatable
      {"io.stdout", "Counter expected, got FILE*"},
      {"object", "Counter expected, got SceneObject"},
  };
  for (const char* method : {"Total", "Reset", "Add"}) {
    for (const auto& [self, error] : selves) {
      // The extra 1 is a valid amount for Add, so the error can come from self alone. Total and
      // Reset take nothing and must check self just the same.
      const std::string chunk = std::string("counter.") + method + "(" + self + ", 1)";
      EXPECT_THAT(ErrorOf(chunk), HasSubstr(std::string("bad argument #1 to '") + method + "' (" + error + ")"))
          << chunk;
    }
  }
  // The same forged table as a pointer argument of a static function. It must be refused and not
  // passed as null, which would make the function answer true.
  EXPECT_THAT(ErrorOf("limited.Limit = 2 return limited.Limit + host.Counter.IsNoCounter(forged)"),
              HasSubstr("bad argument #1 to 'IsNoCounter' (Counter expected, got Counter)"));
  EXPECT_EQ(counter.Count, 0);
}

TEST_F(BridgeTest, AMethodWithoutArgumentsReturnsExactlyItsResultsWhateverItIsGiven) {
  Counter counter;
  LimitedCounter limited;
  // Different totals, so a result also shows which of the two objects the method ran on.
  counter.Count = 4;
  limited.Count = 6;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  SetGlobal("limited", luabridge::MakeHostObject(limited));
  const std::pair<const char*, const char*> cases[] = {
      {"counter:Total()", "1 4"},           {"counter:Total(7, 'extra', {})", "1 4"},
      {"limited:Total()", "1 6"},                                      // a derived class's object, checked the long way
      {"counter.Total(limited, 1)", "1 6"}, {"limited.Limit", "1 3"},  // a getter: a function taking the object alone
      {"counter:Reset()", "0 nil"},         {"counter:Reset(1, 2)", "0 nil"},
  };
  // Gives the number of results and the first one. The inner parentheses cut the list to exactly
  // one value, so no results reads "0 nil" and an argument left over on the stack would raise the
  // count.
  Run("function shape(...) return select('#', ...) .. ' ' .. tostring((...)) end");
  for (const auto& [chunk, shape] : cases) {
    EXPECT_EQ(*Run(std::string("return shape(") + chunk + ")").TryGet<std::string>(), shape) << chunk;
    // Reset sets the total to 0, so it is put back for the next case.
    counter.Count = 4;
  }
}

TEST_F(BridgeTest, AnAbsentObjectArgumentIsNoObjectAsNilIs) {
  Counter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  const std::pair<const char*, bool> cases[] = {
      {"return host.Counter.IsNoCounter()", true},
      {"return host.Counter.IsNoCounter(nil)", true},
      {"return host.Counter.IsNoCounter(counter)", false},
  };
  for (const auto& [chunk, none] : cases) {
    const auto result = Run(chunk);
    // Stops the test if the result is not a boolean, since the next line dereferences the pointer.
    ASSERT_NE(result.TryGet<bool>(), nullptr) << chunk;
    EXPECT_EQ(*result.TryGet<bool>(), none) << chunk;
  }
}

TEST_F(BridgeTest, DerivedClassesInheritMethodsAndHaveTheirProperties) {
  LimitedCounter counter;
  SetGlobal("counter", luabridge::MakeHostObject(counter));
  // Writes the derived class's property, reads it back and passes it to the base's method: 0 + 5
  // gives 5.
  EXPECT_EQ(*Run("counter.Limit = 5 return counter:Add(counter.Limit)").TryGet<std::int64_t>(), 5);
  EXPECT_EQ(counter.Limit, 5);
  // Reading an unknown member gives nil, as for a table, while writing one raises an error.
  EXPECT_TRUE(Run("return counter.Missing").IsNil());
  // Scripts get the class name in place of the metatable, so plain getmetatable gives them no way
  // to change it.
  EXPECT_EQ(*Run("return getmetatable(counter)").TryGet<std::string>(), "LimitedCounter");
}

// A class's Lua tables are made at its first use: whichever use that is, and whether a base gains
// a property before or after, the class reads whole.
TEST_F(BridgeTest, AClassReadsWholeWhicheverUseComesFirst) {
  struct Case {
    const char* FirstUse;
    bool ObjectPushedFirst;
  };
  // The first case reads a member of an object, so the object has to be pushed before that use; in
  // the others the class is reached first through the host table or not at all.
  const Case cases[] = {{"return counter.Limit", true},
                        {"return host.Counter.Made", false},
                        {"return host.LimitedCounter", false},
                        {"return host.Counter.IsNoCounter(nil)", false},
                        {"return 0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FirstUse);
    // Tables once made stay with their environment, so a first use can be observed only in a new
    // one, which then needs its classes bound again.
    Env = LuaEnv::Create();
    BindClasses();
    LimitedCounter counter;
    Counter plain;
    const auto push = [&] {
      SetGlobal("counter", luabridge::MakeHostObject(counter));
      SetGlobal("plain", luabridge::MakeHostObject(plain));
    };
    if (c.ObjectPushedFirst) push();
    Run(c.FirstUse);
    // Adds a property to the base after the first use. The derived class must gain it too, even
    // where its tables have already been made.
    luabridge::ClassBinder<Counter>::Extend(*Env).Property<&Counter::Count>("Count");
    if (!c.ObjectPushedFirst) push();
    // Add(2) makes Count 2, and Limit is still 3, so the sum is 5. It takes an inherited method,
    // an inherited late property and an own property together.
    EXPECT_EQ(Integer("counter:Add(2) return counter.Count + counter.Limit"), 5);
    EXPECT_EQ(Integer("plain:Add(1) return plain.Count"), 1);
    EXPECT_EQ(*Run("return getmetatable(counter)").TryGet<std::string>(), "LimitedCounter");
    EXPECT_EQ(*Run("host.Counter.Made = 4 return host.Counter.Made").TryGet<std::int64_t>(), 4);
    EXPECT_TRUE(*Run("return host.Counter.IsNoCounter(nil) and host.LimitedCounter ~= nil").TryGet<bool>());
    // A name that is no bound class reads as nil, and scripts may store fields of their own in the
    // host table.
    EXPECT_TRUE(*Run("host.Mine = 1 return host.NoSuchClass == nil and host.Mine == 1").TryGet<bool>());
  }
}

// A script's memory limit is its own: the host's tables of a class the script first reaches are
// made whatever the limit, and the limit holds again after.
TEST_F(BridgeTest, AClassFirstReachedNearTheMemoryLimitIsMadeWholeAndTheLimitStays) {
  Counter::Made = 6;
  // Room for the call, not for the class's tables.
  Env->SetMemoryLimit(Env->MemoryInUse() + 1024);
  EXPECT_EQ(Integer("return host.Counter.Made"), 6);
  // A million integers need megabytes, so this fails if and only if the limit is back in force
  // after the class was made.
  EXPECT_THAT(ErrorOf("local t = {} for i = 1, 1e6 do t[i] = i end"), HasSubstr("not enough memory"));
  Env->SetMemoryLimit(0);
}

TEST_F(BridgeTest, StaticMembersAreReachedThroughTheNamespaceTable) {
  Counter::Made = 2;
  EXPECT_EQ(*Run("return host.Counter.Made").TryGet<std::int64_t>(), 2);
  // The assignment must go through the bound setter to the C++ variable, not create a field in the
  // Lua table that hides it.
  Run("host.Counter.Made = 9");
  EXPECT_EQ(Counter::Made, 9);
}

// A host value whose conversion pushes one value too many.
struct TwoValues {};
TwoValues MakeTwoValues() { return {}; }

}  // namespace

// The unnamed namespace is closed first because a specialization must be declared in a namespace
// that encloses its template. It also has to precede the binding that uses it, or the general
// template would be chosen there.
template <>
struct luabridge::LuaStack<TwoValues> {
  // Pushes two values where a conversion should push one, to give the bridge's own stack check
  // something to catch.
  static void Push(lua_State* state, TwoValues) {
    lua_pushnil(state);
    lua_pushnil(state);
  }
};

namespace {

TEST(StackGuardTest, ABalancedScopeOrOneLeftByAnExceptionPasses) {
  if (!luabridge::StackGuard::Enabled) GTEST_SKIP() << "stack checks are compiled out of this build";
  const auto env = LuaEnv::Create();
  lua_State* state = env->State();
  // In order: nothing changes; one push announced at construction; two pushes announced at the
  // end; one announced at first and corrected to none. In each case the pushes match the latest
  // announcement, so the guard must stay quiet.
  const struct {
    int Change;  // given at construction
    int Leaves;  // given at the end unless negative
    int Pushes;
  } cases[] = {{0, -1, 0}, {1, -1, 1}, {0, 2, 2}, {1, 0, 0}};
  for (const auto& each : cases) {
    {
      luabridge::StackGuard guard(state, each.Change);
      for (int i = 0; i < each.Pushes; ++i) lua_pushnil(state);
      if (each.Leaves >= 0) guard.Leaves(each.Leaves);
    }
    // Returns to the single value of a fresh environment, so that the next case starts from the
    // same height.
    lua_settop(state, 1);
  }
  try {
    // The scope ends by an exception with one value too many. The guard must accept that, since an
    // error path may leave values for its handler to remove.
    const luabridge::StackGuard guard(state);
    lua_pushnil(state);
    throw std::runtime_error("an error path");
  } catch (const std::runtime_error&) {
    lua_settop(state, 1);
  }
}

TEST(StackGuardDeathTest, AnUnbalancedScopeAbortsNamingItsCall) {
  if (!luabridge::StackGuard::Enabled) GTEST_SKIP() << "stack checks are compiled out of this build";
  const auto env = LuaEnv::Create();
  lua_State* state = env->State();
  // The statement runs in a child process, so the extra value it pushes does not reach this one.
  // The environment starts at height 1, and the push makes it 2, the numbers in the message.
  EXPECT_DEATH(
      {
        const luabridge::StackGuard guard(state);
        lua_pushnil(state);
      },
      "Lua stack unbalanced by .*AnUnbalancedScopeAbortsNamingItsCall.*: expected top 1, actual 2");
  luabridge::ClassBinder<TwoValues>(*env, "TwoValues").StaticFunction<&MakeTwoValues>("Make");
  // The function is called without arguments, so its frame starts empty: one result should make
  // the height 1, and the faulty conversion makes it 2.
  EXPECT_DEATH(env->DoString("host.TwoValues.Make()", "test"),
               "Lua stack unbalanced by .*PushOne.*TwoValues.*: expected top 1, actual 2");
}

}  // namespace
