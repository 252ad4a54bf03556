/*
 * Checks that LuaEnv's string and table functions behave as those of a plain Lua state, and that
 * they stop once a call budget is used up. The first test wraps each expression in the same
 * reporting chunk, runs it in a bare lua_State and in a LuaEnv, and compares the two lines of
 * text, errors included. The second gives one LuaEnv a budget of 20 milliseconds, feeds it calls
 * that would run far longer, and expects an exception each time, followed by a normal call in the
 * same environment.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/luabridge/LuaEnv.h"

namespace {

using luabridge::LuaEnv;
using testing::HasSubstr;

// Shows the outcome of an expression as a line, the same in both interpreters; a helper gathers
// what a gmatch iterator gives.
std::string CaseChunk(const std::string& expression) {
  // The pcall turns a raised error into "false string:message", so failures are compared as
  // closely as results; ('hello world'):find('o w') gives "true number:5 number:7". Counting with
  // select('#') keeps nils, trailing ones too. Tables and functions show just their type, since
  // tostring would print an address that differs between states. In all, a pattern with one
  // capture leaves b nil, so ('abc'):gmatch('()') gives "1|nil,2|nil,3|nil,4|nil".
  return R"(
local function show(ok, ...)
  local parts = { tostring(ok) }
  for i = 1, select('#', ...) do
    local value = select(i, ...)
    local kind = type(value)
    parts[#parts + 1] = (kind == 'string' or kind == 'number' or kind == 'boolean' or kind == 'nil')
      and kind .. ':' .. tostring(value) or kind
  end
  return table.concat(parts, ' ')
end
local function all(...)
  local found = {}
  for a, b in ... do found[#found + 1] = tostring(a) .. '|' .. tostring(b) end
  return table.concat(found, ',')
end
local function lies(length) return setmetatable({}, { __len = function() return length end }) end
return show(pcall(function() return )" +
         expression + " end))";
}

// The reference side: a new state with the standard libraries and no time budget, so an expression
// that runs for very long would hang the test here.
std::string InterpretersOwn(const std::string& expression) {
  lua_State* state = luaL_newstate();
  luaL_openlibs(state);
  const std::string chunk = CaseChunk(expression);
  // A failed load and a failed run both leave their message on top of the stack, where the result
  // would be, so the code below reads either one. The name "=case" has to match the one in
  // Environments, because Lua puts it in error positions.
  const bool ran =
      luaL_loadbuffer(state, chunk.data(), chunk.size(), "=case") == LUA_OK && lua_pcall(state, 0, 1, 0) == LUA_OK;
  // The length is needed because a result may hold zero bytes, as with the '%z?a' case, where a C
  // string would end early.
  std::size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  // Copies the text before lua_close, which frees the memory it points to.
  std::string outcome = (ran ? "" : "failed: ") + std::string(text, length);
  lua_close(state);
  return outcome;
}

// Each expression gets its own environment, so nothing one case changes can affect the next.
std::string Environments(const std::string& expression) {
  const auto env = LuaEnv::Create();
  // Ample for these short cases, so that the budget's error doesn't show up as a difference.
  env->SetCallBudget(std::chrono::seconds(10));
  return *env->DoString(CaseChunk(expression), "=case").at(0).TryGet<std::string>();
}

TEST(BudgetedLibraryTest, TheReplacedFunctionsGiveWhatTheInterpretersOwnGive) {
  // Cases that raise errors belong here too, such as 33 captures, one above Lua's usual limit of
  // 32. The ones near math.maxinteger test overflow: table.move({}, 1, math.maxinteger, 2) would
  // write past the largest index, so Lua refuses it at once instead of looping, and
  // lies(math.maxinteger) makes length + 1 wrap around.
  const char* const expressions[] = {
      // find and match: plain text, classes, sets, quantifiers, anchors, starts
      "('hello world'):find('o w')", "('hello world'):find('o', 6)", "('hello'):find('l', -2)",
      "('hello'):find('', 10)", "('hello'):find('', 6)", "('a.b'):find('.', 1, true)", "('a+b'):find('+', 1, true)",
      "('abc'):find('b', -10)", "('x'):find('x', 0)", "('hello world'):match('^(%w+)')",
      "('  pad  '):match('^%s*(.-)%s*$')", "('key = value'):match('(%w+)%s*=%s*(%w+)')", "('abc'):match('()b()')",
      "('2024-01-04'):match('(%d+)-(%d+)-(%d+)')", "('[[x]]'):match('%[(.-)%]')", "('a]b'):match('[]]')",
      "('a-b'):match('[a%-]+')", "('A1b2'):match('[^%d]+')", "('xyz'):match('[x-y]+')", "('aaa'):match('a-')",
      "('aaa'):match('a-$')", "('aaab'):match('a*b')", "('b'):match('a?b')", "('ab'):match('a+')",
      "('abc'):match('^b')", "('abc'):match('c$')", "('a$c'):match('$c')", "('a^b'):match('a^b')",
      "('f(a(b)c)d'):match('%b()')", "('THE (quick) fox'):find('%f[%a]%a+%f[%A]', 5)",
      "('hello hello'):match('(h%w+) %1')", "('x'):match('()')", "('\\0a\\0'):match('%z?a')",
      "('tab\\there'):match('%c')", "('Ünï'):match('[\\128-\\255]+')", "('AbC'):match('%u%l%u')",
      "('a.,;b'):match('%p+')", "('0x1F'):match('%x+$')", "('a_b'):match('[%w_]+')", "('abc'):match('.', 4)",
      "('abc'):find('c', 3)", "('abc'):match('((a)(b))')",
      // pattern errors
      "('a'):find('%')", "('a'):find('[a')", "('a'):find('(a')", "('a'):find('a)')", "('a'):find('%1')",
      "('a'):find('%b')", "('a'):find('%fa')", "('a'):find(string.rep('()', 33))", "('a'):match('(()')",
      "('a'):find(string.rep('a?', 250))",
      // gmatch
      "all(('key=val, k2=v2'):gmatch('(%w+)=(%w+)'))", "all(('one two  three'):gmatch('%a+'))",
      "all(('abc'):gmatch(''))", "all(('abc'):gmatch('()'))", "all(('hello'):gmatch('l', 4))",
      "all(('hello'):gmatch('l', -2))", "all(('hello'):gmatch('.', 10))", "all(('^a^a'):gmatch('^a'))",
      "all(('aaa'):gmatch('a*'))",
      // gsub
      "('hello world'):gsub('o', '0')", "('hello world'):gsub('(%w+)', '<%1>')", "('abc'):gsub('', '-')",
      "('abc'):gsub('%w', '%0%0')", "('abc'):gsub('b', '%%')", "('abc'):gsub('b', '%2')", "('abc'):gsub('b', '%x')",
      "('abc'):gsub('b', '%')", "('hello'):gsub('l', {l = 'L'})", "('hello'):gsub('(l)', {})",
      "('hello'):gsub('.', {h = 1, e = true})", "('hello'):gsub('l', function(l) return l:upper() end)",
      "('hello'):gsub('l', function() return false end)", "('hello'):gsub('l', function() return {} end)",
      "('hello'):gsub('l', 'L', 1)", "('hello'):gsub('l', 'L', 0)", "('hello'):gsub('^h', 'H')",
      "('hello'):gsub('^l', 'L')", "('abc'):gsub('()', '%1')", "('hello world'):gsub('(%w+) (%w+)', '%2 %1')",
      "('abc'):gsub('b', nil)", "('x = 1, y = 2'):gsub('(%w+) = (%w+)', '%2 = %1')", "(('abc'):gsub('', ''))",
      "('abc'):gsub('.-', '-')", "string.gsub(123, 2, 9)",
      // rep
      "('ab'):rep(3)", "('ab'):rep(3, ', ')", "('ab'):rep(0)", "('ab'):rep(-1)", "(''):rep(5)", "(''):rep(5, '-')",
      "('x'):rep(2^31)", "('x'):rep(1, 'sep')", "string.rep('x', 2.5)",
      // table functions
      "table.concat({1, 2, 3}, ', ')", "table.concat({'a', 'b', 'c'}, '', 2)", "table.concat({'a', 'b'}, '-', 1, 3)",
      "table.concat({}, 'x')", "table.concat({'a', {}, 'c'})", "table.concat({'a'}, 'x', 3, 2)",
      "table.concat(setmetatable({}, { __index = function(_, i) return i end, __len = function() return 3 end }))",
      "table.concat(5)", "table.concat(setmetatable({}, {}))",
      "(function() local t = {1, 2, 3} table.insert(t, 2, 9) return table.concat(t, ',') end)()",
      "(function() local t = {1, 2} table.insert(t, 7) return table.concat(t, ',') end)()",
      "(function() local t = {1, 2} table.insert(t, 4, 7) return table.concat(t, ',') end)()",
      "(function() local t = {1, 2} table.insert(t, 0, 7) end)()", "table.insert({}, 1, 2, 3)", "table.insert({})",
      "(function() local t = {1, 2, 3} return table.remove(t, 1), table.concat(t, ',') end)()",
      "(function() local t = {1, 2, 3} return table.remove(t), #t end)()", "table.remove({})", "table.remove({}, 0)",
      "table.remove({1, 2}, 5)", "(function() local t = {1, 2} return table.remove(t, 3), #t end)()",
      "(function() local t = {1, 2, 3, 4, 5} table.move(t, 1, 3, 3) return table.concat(t, ',') end)()",
      "(function() local t = {1, 2, 3, 4, 5} table.move(t, 2, 4, 1) return table.concat(t, ',') end)()",
      "(function() local t = table.move({1, 2, 3}, 1, 3, 2, {}) return t[1], t[2], t[4] end)()",
      "table.move({}, 1, math.maxinteger, 2)", "table.move({}, -1, math.maxinteger, 2)",
      "table.move({1}, 1, 1, math.maxinteger)", "#table.move({1, 2}, 2, 1, 5)", "table.move(1, 1, 1, 1)",
      "table.insert(lies(math.maxinteger), 1, 1)", "table.insert(setmetatable({}, {__index = {}}), 1)"};
  for (const char* expression : expressions)
    EXPECT_EQ(Environments(expression), InterpretersOwn(expression)) << expression;
}

// Each runs for far longer than the budget inside one library function, in C.
TEST(BudgetedLibraryTest, LongWorkInsideALibraryFunctionEndsWithTheBudgetsError) {
  // The sizes make the work explode while the inputs stay quick to build. For '.-x' on 65536
  // letters without an x, every start scans to the end, about 2^31 steps; the forty 'a?' backtrack
  // exponentially. Using rawlen as __index yields 0 for each element without running Lua code, so
  // table.concat stays in C throughout. The sort differs in that its time goes mostly into the Lua
  // comparator it calls back.
  const char* const chunks[] = {
      "string.rep('x', 2^26, ',')",
      "string.rep('a', 40):find(string.rep('a?', 40) .. string.rep('a', 40))",
      "string.rep('a', 65536):match('.-x')",
      "string.rep('a', 65536):gsub('(.-)x', '')",
      "for match in string.rep('a', 65536):gmatch('(.-)x') do end",
      "string.rep('a', 2^20):find(string.rep('a', 2^19) .. 'b', 1, true)",
      "string.rep('(', 2^20):find(string.rep('%b()', 100))",
      "table.concat(setmetatable({}, { __index = rawlen, __len = function() return 2^40 end }))",
      "table.insert(setmetatable({}, { __len = function() return 2^40 end }), 1, true)",
      "table.remove(setmetatable({}, { __len = function() return 2^40 end }), 1)",
      "table.move({}, 1, 2^40, 2)",
      "local t = {} for i = 1, 1e5 do t[i] = -i end "
      "table.sort(t, function(a, b) for i = 1, 100 do end return a < b end)",
  };
  const auto env = LuaEnv::Create();
  env->SetCallBudget(std::chrono::milliseconds(20));
  for (const char* chunk : chunks) {
    SCOPED_TRACE(chunk);
    try {
      env->DoString(chunk, "=long");
      // Not fatal, so the remaining chunks still run.
      ADD_FAILURE() << "ended within the budget";
    } catch (const luabridge::LuaException& error) {
      EXPECT_THAT(error.what(), HasSubstr("script ran too long"));
    }
    // The overrun must leave the environment usable, and the next call must start with a fresh
    // budget rather than the spent one.
    EXPECT_EQ(*env->DoString("return ('ab'):rep(2)", "=after").at(0).TryGet<std::string>(), "abab");
  }
  // Still under the 20 millisecond budget, so a loop over 2^40 empty copies would throw here; the
  // count has to be skipped when there is nothing to copy.
  EXPECT_EQ(*env->DoString("return (''):rep(2^40)", "=empty").at(0).TryGet<std::string>(), "")
      << "copies of nothing take no time";
}

}  // namespace
