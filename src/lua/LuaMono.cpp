#include "LuaMono.h"

#include <algorithm>
#include <stdexcept>

#include "LuaSystem.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"

namespace host {

void LuaMono::ReadFields(engine::FieldReader& fields) {
  if (fields.Has("FilePath")) {
    std::string path;
    fields.Read("FilePath", path);
    FilePath = path;
  }
  if (fields.Has("Args")) {
    Args = std::make_shared<std::vector<LuaArg>>();
    fields.ReadList<LuaArg>("Args", *Args, [](engine::FieldReader& item, LuaArg& arg) {
      item.ReadEnum("ArgType", arg.ArgType,
                    {{"Float", ArgTypes::Float},
                     {"Int", ArgTypes::Int},
                     {"Boolean", ArgTypes::Boolean},
                     {"String", ArgTypes::String},
                     {"SceneObject", ArgTypes::SceneObject},
                     {"LuaTable", ArgTypes::LuaTable},
                     {"LuaFunction", ArgTypes::LuaFunction}});
      item.Read("ArgValue", arg.ArgValue);
    });
  }
  fields.Read("Singleton", Singleton);
}

const char* const LuaMono::SlotNames[] = {
    "Awake",
    "Start",
    "OnEnable",
    "Update",
    "FixedUpdate",
    "OnDestroy",
    "OnCollisionEnter2D",
    "OnCollisionStay2D",
    "OnCollisionExit2D",
    "OnPointerClick",
    "OnPointerDown",
    "OnPointerUp",
    "OnPointerExit",
};

void LuaMono::Bind(Slot slot) {
  auto function = _luaClass.GetFunction(SlotNames[slot]);
  _slots.Set(slot, function ? std::move(*function) : luabridge::LuaFunction());
}

void LuaMono::Awake() {
  if (!FilePath) FilePath = "root";
  if (!Args) Args = std::make_shared<std::vector<LuaArg>>();
  std::string module = *FilePath;
  std::replace(module.begin(), module.end(), '/', '.');
  const std::string className = module.substr(module.rfind('.') == std::string::npos ? 0 : module.rfind('.') + 1);

  auto results = LuaSystem::Env().DoCachedString(" return  require ('" + module + "')", className);
  auto* luaClass = results.empty() ? nullptr : results.front().TryGet<luabridge::LuaTable>();
  if (!luaClass) {
    _luaClass = {};
    throw std::runtime_error("LuaClass dont't find.");
  }
  _luaClass = std::move(*luaClass);

  const auto construct = _luaClass.GetFunction("new");
  const auto values = LuaSystem::GetAllChange(Args, className);
  if (!construct) throw std::runtime_error("LuaClass " + className + " has no function 'new'");
  auto instance = construct->Call(values);
  auto* tableIns = instance.empty() ? nullptr : instance.front().TryGet<luabridge::LuaTable>();
  _tableIns = tableIns ? std::move(*tableIns) : luabridge::LuaTable();
  if (Singleton) _luaClass.Set("ins", _tableIns);
  if (!_tableIns) throw std::runtime_error("The function 'new' of LuaClass " + className + " returned no table");

  _tableIns.Set("this", luabridge::MakeHostObject(*this));
  _tableIns.Set("gameObject", luabridge::MakeHostObject(Owner()));
  _tableIns.Set("transform", luabridge::MakeHostObject(GetTransform()));

  Bind(AwakeSlot);
  Forward(AwakeSlot);
  // Read after Awake, so functions that Awake adds to the class are bound too.
  for (std::size_t slot = StartSlot; slot < SlotCount; ++slot) Bind(static_cast<Slot>(slot));
  _updateCall = _slots.CallOf(UpdateSlot, _tableIns);
}

bool LuaMono::AnswersMessage(std::string_view name) const {
  return _luaClass && _tableIns && _luaClass.Get(name).TryGet<luabridge::LuaFunction>();
}

void LuaMono::ReceiveMessage(std::string_view name) {
  if (const auto function = _luaClass.GetFunction(name)) function->Action(_tableIns);
}

void LuaMono::OnDestroy() {
  const auto releaseHandles = [this] {
    _updateCall = {};
    _luaClass = {};
    _tableIns = {};
  };
  try {
    Forward(OnDestroySlot);
  } catch (...) {
    releaseHandles();
    throw;
  }
  releaseHandles();
}

}  // namespace host
