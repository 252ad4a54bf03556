// The bindings against their build data: every type of LuaCallHost is bound, no member of the
// black list is, and the editor definitions written from the same records are valid Lua that
// names what is bound.
#include <gmock/gmock.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "bindings/LuaBindings.h"
#include "bindings/LuaManualConfig.h"
#include "bindings/LuaScriptTables.h"
#include "platform/luabridge/Definitions.h"
#include "support/TestContent.h"

namespace {

using luabridge::ClassInfo;
using testing::HasSubstr;

// The tests read the class records of the environment the fixture holds: Named finds a class by
// its bound name, HasMember asks about its members. googletest builds a new fixture for each test,
// so each gets an environment of its own.
class BindingListTest : public testing::Test {
 protected:
  // Names must match exactly, and an unbound class gives null. Callers that dereference the result
  // at once rely on that class being bound.
  const ClassInfo* Named(std::string_view name) const {
    for (const ClassInfo* info : Env->Classes().InOrder())
      if (info->Name == name) return info;
    return nullptr;
  }
  // Climbs from the class itself through Base until that is null, so an inherited member counts as
  // well. A check that a member is absent therefore covers the bases too.
  static bool HasMember(const ClassInfo& info, std::string_view member) {
    for (const ClassInfo* owner = &info; owner; owner = owner->Base)
      for (const auto& bound : owner->Members)
        if (bound.Name == member) return true;
    return false;
  }

  std::shared_ptr<luabridge::LuaEnv> Env = host::CreateBoundEnvironment();
};

TEST_F(BindingListTest, EveryTypeOfLuaCallHostIsBound) {
  std::vector<std::string> unbound;
  // Passing a LuaCallHost value lets the compiler deduce T... from the list, and the comma fold
  // then looks up each type in turn. Both branches of the conditional need the same type, hence
  // the void() for a type that is found.
  [&]<class... T>(luabridge::TypeList<T...>) {
    ((Env->Classes().Find(typeid(T)) ? void() : unbound.push_back(typeid(T).name())), ...);
  }(host::LuaManualConfig::LuaCallHost{});
  // TransformExpand's helpers are methods of the transform itself.
  const auto expand = std::find(unbound.begin(), unbound.end(), typeid(host::TransformExpand).name());
  // Erasing end() is undefined, so the test stops here should TransformExpand ever be bound as a
  // class of its own.
  ASSERT_NE(expand, unbound.end());
  unbound.erase(expand);
  // What remains is printed on failure, so the message names the types still to be bound.
  EXPECT_THAT(unbound, testing::IsEmpty());
  for (const char* helper : {"GetChildArray", "LocalReset", "GetRect"})
    EXPECT_TRUE(HasMember(*Named("Transform"), helper)) << helper;
  // Absent from the bases as well, since HasMember climbs them.
  EXPECT_FALSE(HasMember(*Named("Transform"), "FindRecursion"));
}

TEST_F(BindingListTest, TheGamesEnvironmentBindsTheSameClassesWithoutTheRecordsOnlyTheDefinitionsRead) {
  const auto game = host::CreateGameEnvironment();
  const auto& bound = Env->Classes().InOrder();
  const auto& played = game->Classes().InOrder();
  // The loop indexes both lists by the same i, so unequal lengths must end the test first.
  ASSERT_EQ(played.size(), bound.size());
  for (std::size_t i = 0; i < bound.size(); ++i) {
    // Compared position by position: the two environments must bind the classes in the same order,
    // not just the same set.
    EXPECT_EQ(played[i]->Name, bound[i]->Name);
    EXPECT_THAT(played[i]->Members, testing::IsEmpty()) << played[i]->Name;
  }
  // The counterpart of the empty lists above: the full environment does record members, so their
  // absence from the game's is a real difference.
  EXPECT_THAT(Named("Transform")->Members, testing::Not(testing::IsEmpty()));
}

TEST_F(BindingListTest, NoMemberOfTheBlackListIsBound) {
  // Pins the list's length, so that an emptied list cannot let the loop below pass without
  // checking anything. Adding or removing an entry means changing this number.
  EXPECT_EQ(host::LuaManualConfig::BlackList.size(), 23u);
  for (const auto& entry : host::LuaManualConfig::BlackList) {
    // The first string of an entry is the class and the second the member; further ones are not
    // read here. Both must exist before they are indexed.
    ASSERT_GE(entry.size(), 2u);
    const ClassInfo* info = Named(entry[0]);
    // A class that is not bound at all exposes no member, so its entries pass.
    if (info) {
      EXPECT_FALSE(HasMember(*info, entry[1])) << entry[0] << "." << entry[1];
    }
  }
}

TEST_F(BindingListTest, TheDefinitionsAreValidLuaNamingTheBoundClassesAndMembers) {
  const std::string definitions = luabridge::WriteDefinitions(Env->Classes(), host::ScriptTables(Env->Classes()));
  // A state with just the standard libraries: the definitions have to run without the host's
  // bindings, creating their own host table.
  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  // Compiles and runs the text. On failure the message is left on top of the stack, where the next
  // line reads it.
  const bool valid = luaL_dostring(plain, definitions.c_str()) == LUA_OK;
  EXPECT_TRUE(valid) << (valid ? "" : lua_tostring(plain, -1));
  // Indexing a missing global would raise a Lua error outside any protected call, which aborts the
  // whole test program, so the lookup waits for a successful run.
  if (valid) {
    lua_getglobal(plain, "host");
    lua_getfield(plain, -1, "IOHelpLua");
    lua_getfield(plain, -1, "CreateLevelDatas");
    EXPECT_TRUE(lua_isfunction(plain, -1));
  }
  // Frees the values still on the stack too, so none of them is popped above.
  lua_close(plain);

  // Each piece must occur word for word, line breaks included, so a piece of several lines also
  // fixes their order and that nothing stands between them.
  for (const char* expected : {
           "---@meta\n",
           "---@class host.Game : host.Behaviour\n",
           "---@class host.Game.static\n---@field I host.Game?\n---@field SystemSuffix string read only\n",
           "---@field IsPlayInserSuccess boolean\n",
           "---@param isLandscape boolean\n---@param pad boolean\nfunction Game:SetMatchWidthOrHeight(isLandscape, "
           "pad) end\n",
           "---@class host.LuaSystem : host.GameSystem\n",
           "---@param lv integer\n---@param content string\nfunction host.IOHelpLua.CreateLevelDatas(lv, content) "
           "end\n",
           "---@return string\nfunction host.IOHelpLua.GetLVFullPath(lv) end\n",
           "---@enum host.Device\nhost.Device = {\n  NULL = 0,\n  IOS_PAD = 1,\n",
           "---@return host.Device\nfunction host.Differences.GetDevice() end\n",
           "---@class host.Vector3\n---@field x number\n---@field y number\n---@field z number\n",
           "---@operator add(host.Vector3): host.Vector3\n---@operator sub(host.Vector3): host.Vector3\n"
           "---@operator mul(number): host.Vector3\n",
           "---@operator mul(host.Quaternion): host.Quaternion\n---@operator mul(host.Vector3): host.Vector3\n",
           "---@field position host.Vector3\n",
           "---@param body host.Enumerator\n---@return host.TaskHandle\nfunction Behaviour:StartCoroutine(body) "
           "end\n",
           "---@param action fun()\nfunction Behaviour:Delay(seconds, action) end\n",
           "---@param predicate function\n---@return host.WaitUntil\n",
           "---@return string[]\nfunction host.IOHelper.GetAllFilePaths(dirPath, mode) end\n",
           "---@param onValue fun(arg1: number)\n",
           "---@generic Self\n---@param self Self\n---@param seconds number\n---@return Self\nfunction "
           "Tween:SetDelay(seconds) "
           "end\n",
           "---@overload fun(self: host.SceneObject, typeName: \"LuaMono\"): host.LuaMono?\n",
           "---@class host.global.ad\n---@field playVideoSuccess fun()\nad = {}\n",
           "---@field transform host.Transform\n---@field Awake? fun(self: host.LuaBehaviour)\n",
           "---@field OnPointerClick? fun(self: host.LuaBehaviour, eventData: host.PointerEventData)\n",
       }) {
    EXPECT_THAT(definitions, HasSubstr(expected));
  }
}

// A parameter the definitions call argN hides from the game developer what to pass.
TEST_F(BindingListTest, TheDefinitionsNameEveryParameter) {
  std::istringstream definitions(luabridge::WriteDefinitions(Env->Classes(), host::ScriptTables(Env->Classes())));
  // Matches a parameter line such as "---@param arg1 " and a signature such as "function A:B(x,
  // arg2)". A callback's own argument, as in "---@param onValue fun(arg1: number)", passes,
  // because neither alternative fits that line.
  const std::regex unnamed(R"(^(---@param arg[0-9]+ |function .*[(, ]arg[0-9]+[,)]))");
  for (std::string line; std::getline(definitions, line);) EXPECT_FALSE(std::regex_search(line, unnamed)) << line;
}

}  // namespace
