/*
 * Builds descriptions of Lua tables and their fields as names paired with annotation strings. Lua
 * names and plain function shapes are literals, while host types are spelled by asking the class
 * registry passed in. Callback composes the signatures of the forwarded callbacks, and
 * ScriptTables gathers everything into one list that it returns by value, keeping no state between
 * calls.
 */
#include "LuaScriptTables.h"

#include <string>

#include "lua/LuaMono.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"

namespace host {
namespace {

using luabridge::ScriptTable;
using luabridge::TypeNameOf;

const char* const BehaviourType = "host.LuaBehaviour";

// A callback the host forwards to a Lua class: the instance first, then the record, if any.
template <class Record = void>
ScriptTable::Field Callback(const luabridge::ClassRegistry& classes, std::string name, const char* recordName = "") {
  // Without a record the text becomes "fun(self: host.LuaBehaviour)"; with one, a part such as ",
  // collision: " and the record's type name goes in before the closing bracket.
  std::string type = std::string("fun(self: ") + BehaviourType;
  if constexpr (!std::is_void_v<Record>) type += std::string(", ") + recordName + ": " + TypeNameOf<Record>(classes);
  return {std::move(name), type + ")", true};
}

}  // namespace

std::vector<luabridge::ScriptTable> ScriptTables(const luabridge::ClassRegistry& classes) {
  using engine::Collision2D;
  using engine::PointerEventData;
  // The signature of playVideoSuccess has no self, unlike the other functions listed here, so it
  // suits a call with a dot rather than a colon.
  return {
      {"host.global.ad", "ad", {{"playVideoSuccess", "fun()"}}},
      {"host.global.tipPanel", "tipPanel", {{"createTip", "fun(self: host.global.tipPanel, content: string)"}}},
      {"host.global.barPanel", "barPanel", {{"back_lobby", "fun(self: host.global.barPanel)"}}},
      {BehaviourType,
       "",
       {{"this", TypeNameOf<LuaMono&>(classes)},
        {"gameObject", TypeNameOf<engine::SceneObject&>(classes)},
        {"transform", TypeNameOf<engine::Transform&>(classes)},
        Callback(classes, "Awake"),
        Callback(classes, "Start"),
        Callback(classes, "OnEnable"),
        Callback(classes, "Update"),
        Callback(classes, "FixedUpdate"),
        Callback(classes, "OnDestroy"),
        Callback<Collision2D>(classes, "OnCollisionEnter2D", "collision"),
        Callback<Collision2D>(classes, "OnCollisionStay2D", "collision"),
        Callback<Collision2D>(classes, "OnCollisionExit2D", "collision"),
        Callback<PointerEventData>(classes, "OnPointerClick", "eventData"),
        Callback<PointerEventData>(classes, "OnPointerDown", "eventData"),
        Callback<PointerEventData>(classes, "OnPointerUp", "eventData"),
        Callback<PointerEventData>(classes, "OnPointerExit", "eventData")}},
  };
}

}  // namespace host
