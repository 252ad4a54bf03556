// The value types as scripts use them: operators make new values, fields read and write in
// place, static values and values read from the host are copies, and bad operands are Lua errors.
#include <gmock/gmock.h>

#include <string>

#include "bindings/LuaBindings.h"
#include "platform/luabridge/LuaClass.h"
#include "support/TestContent.h"

namespace {

using testing::HasSubstr;

// Each test gets its own environment, made by the member initializer and so before SetUp starts
// the engine. Chunks run through Text when a value is expected and through ErrorOf when a failure
// is.
class ValueBindingTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }
  // One slot is in use when the environment is at rest, so a binding that leaves or takes a value
  // too many shows up here. The guard is for the test that releases Env itself.
  void TearDown() override {
    if (Env) EXPECT_EQ(lua_gettop(Env->State()), 1) << "the Lua stack is unbalanced";
  }

  // The chunk becomes the body of a function, so it may hold several statements and its own
  // return. Only its first result is turned into text, and a Lua error leaves as an exception and
  // fails the test.
  std::string Text(const std::string& chunk) {
    auto results = Env->DoString("return tostring((function() " + chunk + " end)())", "test");
    const auto* text = results.empty() ? nullptr : results.front().TryGet<std::string>();
    return text ? *text : "no text";
  }
  // Gives the message of the Lua error. A chunk that succeeds gives "no error", which contains
  // none of the expected messages, so a missing error fails the comparison too.
  std::string ErrorOf(const std::string& chunk) {
    try {
      Env->DoString(chunk, "test");
    } catch (const luabridge::LuaException& error) {
      return error.Message();
    }
    return "no error";
  }

  std::shared_ptr<luabridge::LuaEnv> Env = host::CreateBoundEnvironment();
};

TEST_F(ValueBindingTest, OperatorsMethodsAndStaticsGiveNewValues) {
  struct Case {
    const char* Chunk;
    const char* Expected;
  };
  // Some rows pin down edge rules. Lerp clamps its factor, so Lerp(0, 10, 2) is 10 and adding
  // Clamp's 3 gives 13.0. A box of size 1 reaches 0.5 each way, so taking in (2, 0, 0) moves only
  // max.x. Curve keys are sorted by time and read from 1, so keys[1] is the key added last, at
  // time 0, while IntList counts from 0. A ray normalizes its direction, and comparing values of
  // different classes is false, not an error.
  const Case cases[] = {
      {"return host.Vector3.new(1, 2, 3) + host.Vector3.one", "(2.00, 3.00, 4.00)"},
      {"return host.Vector3.new(1, 2, 3) - host.Vector3.one", "(0.00, 1.00, 2.00)"},
      {"return host.Vector3.new(1, 2, 3) * 2", "(2.00, 4.00, 6.00)"},
      {"return 2 * host.Vector3.new(1, 2, 3)", "(2.00, 4.00, 6.00)"},
      {"return host.Vector3.new(2, 4, 6) / 2", "(1.00, 2.00, 3.00)"},
      {"return -host.Vector2.new(1, 2)", "(-1.00, -2.00)"},
      {"return host.Vector4.new(1, 2, 3, 4) + host.Vector4.new(1, 1, 1, 1)", "(2.00, 3.00, 4.00, 5.00)"},
      {"return host.Vector3.new(1, 2, 3) == host.Vector3.new(1, 2, 3)", "true"},
      {"return host.Vector3.new(1, 2, 3) == host.Vector3.new(1, 2, 4)", "false"},
      {"return host.Vector3.new(1, 1, 1) == host.Color.new(1, 1, 1)", "false"},
      {"return host.Vector3.new(3, 4, 0).magnitude", "5.0"},
      {"return host.Vector3.new(0, 3, 4).normalized", "(0.00, 0.60, 0.80)"},
      {"local v = host.Vector3.new(0, 3, 4) return select('#', v:Normalize(1, 2)) .. ' ' .. tostring(v)",
       "0 (0.00, 0.60, 0.80)"},
      {"return host.Vector3.Cross(host.Vector3.right, host.Vector3.up)", "(0.00, 0.00, 1.00)"},
      {"return host.Vector3.Dot(host.Vector3.new(1, 2, 3), host.Vector3.one)", "6.0"},
      {"return host.Vector2.Distance(host.Vector2.zero, host.Vector2.new(3, 4))", "5.0"},
      {"return host.Quaternion.Euler(0, 90, 0) * host.Vector3.forward", "(1.00, 0.00, 0.00)"},
      {"return (host.Quaternion.Euler(0, 45, 0) * host.Quaternion.Euler(0, 45, 0)).eulerAngles", "(0.00, 90.00, 0.00)"},
      {"return host.Color.red * 0.5", "RGBA(0.50, 0.00, 0.00, 0.50)"},
      {"return host.Color.white * host.Color.new(0.5, 0.25, 1, 1)", "RGBA(0.50, 0.25, 1.00, 1.00)"},
      {"return host.Ray.new(host.Vector3.zero, host.Vector3.new(0, 0, 5)):GetPoint(2)", "(0.00, 0.00, 2.00)"},
      {"return host.Bounds.new(host.Vector3.zero, host.Vector3.one * 2):Contains(host.Vector3.one)", "true"},
      {"local b = host.Bounds.new(host.Vector3.zero, host.Vector3.one); b:Encapsulate(host.Vector3.new(2, 0, 0)) "
       "return b.max",
       "(2.00, 0.50, 0.50)"},
      {"return host.AnimationCurve.Linear(0, 0, 1, 10):Evaluate(0.5)", "5.0"},
      {"local c = host.AnimationCurve.new() c:AddKey(host.Keyframe.new(1, 4)) c:AddKey(host.Keyframe.new(0, 2)) "
       "return c.keys[1].value .. ' ' .. c.length",
       "2.0 2"},
      {"return host.Mathf.Clamp(5, 0, 3) + host.Mathf.Lerp(0, 10, 2)", "13.0"},
      {"local list = host.IntList.new() list:Add(4) list:Add(5) list:RemoveAt(0) "
       "return list:Get(0) .. ',' .. list.Count .. ',' .. tostring(list:Contains(4))",
       "5,1,false"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Chunk);
    EXPECT_EQ(Text(item.Chunk), item.Expected);
  }
}

// A write reaches only the value the script holds. Static values, operator results and fields that
// are themselves values each arrive as a new copy, so changing ray.origin.x leaves the ray's
// origin at zero. To change the ray, a script has to assign a whole vector to the field.
TEST_F(ValueBindingTest, FieldsChangeOneValueAndStaticValuesAreFreshCopies) {
  EXPECT_EQ(Text("local v = host.Vector3.new(1, 2, 3) v.x = 7 v:Set(v.x, 8, v.z) return v"), "(7.00, 8.00, 3.00)");
  EXPECT_EQ(Text("local zero = host.Vector3.zero zero.x = 7 return host.Vector3.zero"), "(0.00, 0.00, 0.00)");
  EXPECT_EQ(Text("local a = host.Vector3.one local b = a * 1 b.y = 5 return a"), "(1.00, 1.00, 1.00)");
  EXPECT_EQ(Text("local ray = host.Ray.new(host.Vector3.zero, host.Vector3.up) ray.origin.x = 3 return ray.origin"),
            "(0.00, 0.00, 0.00)");
}

TEST_F(ValueBindingTest, BadOperandsAndFieldsAreLuaErrors) {
  struct Case {
    const char* Chunk;
    const char* Message;
  };
  // The first two rows run the same chunk to check two parts of one message. Methods called with a
  // dot take their receiver as argument 1, which lets a row pass a wrong one. A plain table
  // wearing Vector3's metatable is refused although its type name reads Vector3, so the check
  // cannot rest on the metatable alone. The "host error" rows are C++ failures that reach Lua as
  // errors.
  const Case cases[] = {
      {"return host.Vector3.new(1, 2, 3) + 1", "bad argument #2"},
      {"return host.Vector3.new(1, 2, 3) + 1", "(Vector3 expected, got number)"},
      {"return host.Vector3.new() / host.Vector3.new()", "(number expected, got Vector3)"},
      {"local v = host.Vector3.new() v.x = 'a'", "Vector3.x: number expected, got string"},
      {"local v = host.Vector3.new() v.w = 1", "Vector3 has no writable member 'w'"},
      {"host.Vector3.new():Set(1, 2)", "(number expected, got no value)"},
      {"local normalize = host.Vector3.one.Normalize normalize(host.Color.white)", "(Vector3 expected, got Color)"},
      {"host.Vector3.one.Normalize(nil)", "bad argument #1 to 'Normalize' (Vector3 expected, got nil)"},
      {"host.Vector3.one.Normalize('text')", "bad argument #1 to 'Normalize' (Vector3 expected, got string)"},
      {"host.Vector3.one.Normalize(setmetatable({}, debug.getmetatable(host.Vector3.one)))",
       "bad argument #1 to 'Normalize' (Vector3 expected, got Vector3)"},
      {"host.Vector3.one.Set(setmetatable({}, debug.getmetatable(host.Vector3.one)), 1, 2, 3)",
       "bad argument #1 to 'Set' (Vector3 expected, got Vector3)"},
      {"host.IntList.new():Get(0)", "host error: Index 0 is outside the list of 0"},
      {"host.AnimationCurve.new():RemoveKey(2)", "host error: The curve has no key 2; it has 0"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Chunk);
    EXPECT_THAT(ErrorOf(item.Chunk), HasSubstr(item.Message));
  }
}

TEST_F(ValueBindingTest, AValueClasssMetamethodsReachedThroughTheDebugLibraryTakeOnlyTheirOwnValues) {
  // Both names are globals on purpose, since each later chunk is run separately and needs them.
  Env->DoString("meta = debug.getmetatable(host.Vector3.one) object = host.SceneObject.Create('target')", "test");
  const char* forgeries[] = {
      "meta.__newindex(object, 'x', 1)",  // would write over the proxy's pointer
      "meta.__newindex(host.Color.white, 'x', 1)",
      "meta.__newindex({}, 'x', 1)",
      "meta.__index(object, 'x')",
      "meta.__index(io.stdout, 'y')",
      "meta.__index(nil, 'z')",
  };
  // The message quotes the metamethod's name, so ending the pattern at the two underscores covers
  // both __index and __newindex.
  for (const char* forgery : forgeries) EXPECT_THAT(ErrorOf(forgery), HasSubstr("bad argument #1 to '__")) << forgery;
  // The refused write left the host object usable, and the same metamethods still work when given
  // a real Vector3.
  EXPECT_EQ(Text("return object.name"), "target");
  EXPECT_EQ(Text("local v = host.Vector3.one meta.__newindex(v, 'x', 5) return meta.__index(v, 'x')"), "5.0");
}

// The first gc call destroys the curve. The repeated call and the calls with a Vector3 and a table
// must raise nothing, because the error expected is the one from the last statement, where the
// curve can no longer be indexed.
TEST_F(ValueBindingTest, AValueDestroyedByACallOfItsFinalizerIsNeitherUsedNorDestroyedAgain) {
  EXPECT_THAT(ErrorOf("local curve = host.AnimationCurve.Linear(0, 0, 1, 1) "
                      "local gc = debug.getmetatable(curve).__gc gc(curve) gc(curve) gc(host.Vector3.one) gc({}) "
                      "collectgarbage() return curve:Evaluate(0.5)"),
              HasSubstr("attempt to index a userdata value"));
  // The curve is out of reach once its chunk has ended, so this collection would run a finalizer
  // that was still attached and destroy it a second time.
  Env->DoString("collectgarbage()", "test");
}

// The WaitUntil holds a Lua function and sits in a global, so it lives as long as the Lua state.
// If it owned the environment in turn, the two would keep each other alive and the weak pointer
// would not expire.
TEST_F(ValueBindingTest, AValueHeldByLuaDoesNotKeepItsEnvironmentAlive) {
  Env->DoString("kept = host.WaitUntil.new(function() return true end)", "test");
  const std::weak_ptr<luabridge::LuaEnv> env = Env;
  Env.reset();
  EXPECT_TRUE(env.expired());
}

}  // namespace
