/*
 * Checks how the functions of a Lua table are read into a set that later readers of the same table
 * share. A test builds tables from Lua chunks in a LuaEnv of its own, starts a FunctionSetReader
 * from what LastRead gives for a table and a list of names, reads a range of slots and takes the
 * result from Finish. A slot is an index into the list of names, so slot 1 of Names is "second".
 * Sharing shows in equal shares, and dropped handles show in the environment's count of queued
 * releases.
 */
#include <gmock/gmock.h>

#include <array>
#include <string>

#include "platform/luabridge/FunctionSet.h"
#include "platform/luabridge/LuaEnv.h"

namespace {

using luabridge::FunctionSet;
using luabridge::FunctionSetReader;
using luabridge::LuaEnv;
using luabridge::LuaException;
using luabridge::LuaTable;

constexpr std::array<const char*, 3> Names{"first", "second", "third"};
// Begins like Names, so a lookup that went by the table or by its first field alone would wrongly
// give both lists one set.
constexpr std::array<const char*, 1> OtherNames{"first"};

class FunctionSetTest : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so Env is still alive. Exactly one value may
  // be left: a call that pushes without popping fails here even when the test's own expectations
  // hold.
  void TearDown() override { EXPECT_EQ(lua_gettop(Env->State()), 1) << "the Lua stack is unbalanced"; }

  LuaTable Table(const std::string& chunk) { return std::get<LuaTable>(Env->DoString(chunk, "test").front()); }
  // The range is half open, so 0 to names.size() covers every slot of the list.
  luabridge::FunctionSetShare ReadAll(const LuaTable& table, FunctionSet::Names names = Names) {
    FunctionSetReader reader(FunctionSet::LastRead(table, names));
    reader.Read(0, names.size());
    return reader.Finish();
  }
  // What the slot's function returns.
  static std::string Result(const FunctionSet& set, std::size_t slot) {
    // The first result is dereferenced unchecked, so the function in the slot must return a
    // string.
    return *luabridge::CallForResults(set.Host(), set.Function(slot), {}).front().TryGet<std::string>();
  }

  std::shared_ptr<LuaEnv> Env = LuaEnv::Create();
};

TEST_F(FunctionSetTest, ReadersThatFindTheSameFunctionsShareOneSet) {
  const auto table = Table("return { first = function() return 'first' end, second = function() return 'second' end }");
  const auto set = ReadAll(table);
  EXPECT_EQ(ReadAll(table), set);
  EXPECT_TRUE(set->Has(0) && set->Has(1));
  EXPECT_FALSE(set->Has(2));
  EXPECT_EQ(Result(*set, 1), "second");
  EXPECT_NE(ReadAll(table, OtherNames), set) << "another list of names has a set of its own";
}

TEST_F(FunctionSetTest, AReaderThatFindsOtherFunctionsMakesASetOfItsOwnWhichTheNextReaderShares) {
  // The global keeps the table within reach of the next chunk, which changes this very table
  // instead of making another.
  const auto table = Table("shared = { first = function() return 'old' end, second = function() end } return shared");
  const auto old = ReadAll(table);
  Env->DoString("shared.first = function() return 'new' end shared.second = nil", "change");
  const auto changed = ReadAll(table);
  EXPECT_NE(changed, old);
  EXPECT_EQ(Result(*old, 0), "old");
  EXPECT_TRUE(old->Has(1));
  EXPECT_EQ(Result(*changed, 0), "new");
  EXPECT_FALSE(changed->Has(1));
  EXPECT_EQ(ReadAll(table), changed);
}

TEST_F(FunctionSetTest, FieldsAreReadAsGetFunctionReadsThemInTheRangesAsked) {
  // The three slots are found in three ways: "first" is inherited through __index, "second" is a
  // table made callable by __call, and "third" does not exist until "first" has been called with
  // the table as self.
  const auto table = Table(R"(
    local callable = setmetatable({}, { __call = function() return 'called' end })
    local class = setmetatable({}, { __index = { first = function(self) self.third = function() return 'added' end end } })
    class.second = callable
    return class)");
  FunctionSetReader reader(FunctionSet::LastRead(table, Names));
  reader.Read(0, 1);
  ASSERT_TRUE(reader.Current().Has(0)) << "an inherited function counts";
  EXPECT_FALSE(reader.Current().Has(2));
  reader.Current().Action(0, table);
  reader.Read(1, 3);
  const auto set = reader.Finish();
  EXPECT_EQ(Result(*set, 1), "called");
  EXPECT_EQ(Result(*set, 2), "added") << "read after the first was called";

  const auto broken = Table("return { second = 42 }");
  FunctionSetReader failing(FunctionSet::LastRead(broken, Names));
  // Slot 0 is nil and is passed over; the number in slot 1 ends the read with an error that names
  // the field.
  EXPECT_THAT([&] { failing.Read(0, 3); },
              testing::ThrowsMessage<LuaException>(testing::StrEq("The field 'second' is not a function")));
}

TEST_F(FunctionSetTest, AWriteThenReadWritesBeforeItReadsAndStopsAfterAFirstFunction) {
  constexpr std::array<const char*, 2> fieldNames{"a", "b"};
  const luabridge::LuaValue values[] = {1, 2};
  Env->DoString(R"(
    journal = {}
    target = setmetatable({}, { __newindex = function(t, k, v) journal[#journal + 1] = k .. '=' .. v rawset(t, k, v) end })
    function logged(fields)
      return setmetatable({}, { __index = function(_, k) journal[#journal + 1] = k return fields[k] end })
    end)",
                "setup");
  struct Case {
    const char* Class;
    bool Stops;
    const char* Journal;
  };
  const Case cases[] = {
      {"logged({ first = function() end, second = function() end })", true, "a=1 b=2 first"},
      {"logged({ second = function() end })", false, "a=1 b=2 first second third"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Class);
    // Lua runs __newindex only for keys the table lacks. Without removing a and b, the second case
    // would find them set and its journal would miss "a=1 b=2"; rawset removes them without an
    // entry.
    Env->DoString("journal = {} rawset(target, 'a', nil) rawset(target, 'b', nil)", "reset");
    luabridge::TableReference target(Table("return target"));
    FunctionSetReader reader(FunctionSet::LastRead(Table(std::string("return ") + each.Class), Names));
    // When "first" is a function the call returns true and slots 1 and 2 stay unread. When it is
    // nil the call reads on through "third" and returns false.
    EXPECT_EQ(reader.WriteThenRead(target.Value(), fieldNames, values, 0, Names.size()), each.Stops);
    EXPECT_EQ(reader.Current().Has(1), !each.Stops) << "the second is read only when the first is nil";
    EXPECT_EQ(*Env->DoString("return table.concat(journal, ' ')", "journal").front().TryGet<std::string>(),
              each.Journal);
    target.Release(*Env);
  }
}

TEST_F(FunctionSetTest, AnErrorWhileReadingComesBackAsTheLuaErrorAndTheReadingFunctionTakesAnyArguments) {
  // Level 0 keeps Lua from putting the chunk's position before the message, so the text is exactly
  // "no first".
  const auto failing = Table("return setmetatable({}, { __index = function(_, name) error('no ' .. name, 0) end })");
  FunctionSetReader reader(FunctionSet::LastRead(failing, Names));
  EXPECT_THAT([&] { reader.Read(0, 3); },
              testing::Throws<LuaException>(testing::Property(&LuaException::Message, testing::StrEq("no first"))));

  // A script can reach the function that reads the fields from a metamethod it runs.
  const auto probing = Table(R"(
    return setmetatable({}, { __index = function()
      local read = debug.getinfo(2, 'f').func
      for _, args in ipairs({ {}, { 42 }, { {} }, { {}, 'first', -1 } }) do pcall(read, table.unpack(args)) end
    end }))");
  FunctionSetReader probed(FunctionSet::LastRead(probing, Names));
  // Level 2 in the metamethod is the function that triggered it. The metamethod returns nothing,
  // so the fields read as nil, and the read must still finish after those nested calls with odd
  // arguments.
  probed.Read(0, 3);
  EXPECT_FALSE(probed.Current().Has(0) || probed.Current().Has(2));
}

TEST_F(FunctionSetTest, TheTableOfACachedChunkFindsItsSetWithoutAHandleOfItsOwn) {
  Env->DoString("shared = { first = function() end }", "class");
  const auto set = ReadAll(Table("return shared"));
  const auto released = Env->QueuedReleases();
  EXPECT_EQ(FunctionSet::LastReadOfChunk(*Env, "return shared", "class", Names), set);
  EXPECT_EQ(Env->QueuedReleases(), released) << "no handle was made and dropped";
  // A chunk whose first result is not a table gives no set, and neither does one that returns
  // nothing.
  EXPECT_FALSE(FunctionSet::LastReadOfChunk(*Env, "return 1, shared", "number", Names));
  EXPECT_FALSE(FunctionSet::LastReadOfChunk(*Env, "", "nothing", Names));
  const auto other = FunctionSet::LastReadOfChunk(*Env, "return {}", "other", Names);
  ASSERT_TRUE(other);
  EXPECT_NE(other, set);
}

TEST_F(FunctionSetTest, ASetThatNoneHoldsIsForgottenAndReleasesItsFunctions) {
  const auto table = Table("return { first = function() end, third = function() end }");
  auto set = ReadAll(table);
  const auto released = Env->QueuedReleases();
  // This was the only holder, since the reader inside ReadAll is already gone. Slot 1 was nil and
  // adds nothing to the count.
  set = {};
  EXPECT_EQ(Env->QueuedReleases(), released + 3) << "its two functions and its handle of the table";
  EXPECT_FALSE(FunctionSet::LastRead(table, Names)->Has(0)) << "a set that was never read";
}

}  // namespace
