#pragma once
// Binds one Lua class to one scene object: the creation hook loads the class's module, builds an
// instance with the authored constructor arguments, and from then on the engine's callbacks are
// forwarded to the class's functions. Each function is looked up once, at binding; a callback
// whose function the class lacks costs one test.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LuaArg.h"
#include "platform/engine/Component.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"
#include "platform/luabridge/LuaValue.h"

namespace host {

class LuaMono : public engine::Behaviour {
  ENGINE_TYPE_NAME(LuaMono)

  // The references of _update and _tableIns, right after the engine's flags: a frame over many
  // components reads as few cache lines of each as it can.
  luabridge::RefCall _updateCall;

 public:
  // Read by the creation hook only: later writes have no effect.
  std::optional<std::string> FilePath;        // module path; "root" when absent
  std::shared_ptr<std::vector<LuaArg>> Args;  // none when absent
  bool Singleton = false;                     // also store the instance as the class's "ins"

  const luabridge::LuaTable& LuaClass() const { return _luaClass; }
  const luabridge::LuaTable& TableIns() const { return _tableIns; }

  void ReadFields(engine::FieldReader& fields) override;

  void OnPointerClick(engine::PointerEventData& eventData) override { Forward(_onPointerClick, eventData); }
  void OnPointerDown(engine::PointerEventData& eventData) override { Forward(_onPointerDown, eventData); }
  void OnPointerUp(engine::PointerEventData& eventData) override { Forward(_onPointerUp, eventData); }
  void OnPointerExit(engine::PointerEventData& eventData) override { Forward(_onPointerExit, eventData); }

 protected:
  // The slots are bound once, in Awake: a class without the function is never walked for it.
  bool WantsUpdate() const override { return static_cast<bool>(_update); }
  bool WantsFixedUpdate() const override { return static_cast<bool>(_fixedUpdate); }
  void Awake() override;
  void Start() override { Forward(_start); }
  void OnEnable() override { Forward(_onEnable); }
  void Update() override {
    if (_updateCall) _updateCall();
  }
  void FixedUpdate() override { Forward(_fixedUpdate); }
  void OnDestroy() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override { Forward(_onCollisionEnter2D, collision); }
  void OnCollisionStay2D(engine::Collision2D& collision) override { Forward(_onCollisionStay2D, collision); }
  void OnCollisionExit2D(engine::Collision2D& collision) override { Forward(_onCollisionExit2D, collision); }
  // A message reaches the class's function of that name, looked up when it is sent, so functions
  // added to the class later answer too.
  bool AnswersMessage(std::string_view name) const override;
  void ReceiveMessage(std::string_view name) override;

 private:
  void Forward(const luabridge::LuaFunction& slot) const {
    if (slot) slot.Action(_tableIns);
  }
  template <class Record>
  void Forward(const luabridge::LuaFunction& slot, Record& record) const {
    if (slot) slot.Action(_tableIns, &record);
  }
  luabridge::LuaFunction Slot(const char* name) const;
  static const std::pair<luabridge::LuaFunction LuaMono::*, const char*> LaterSlots[12];

  luabridge::LuaTable _luaClass;
  luabridge::LuaTable _tableIns;
  luabridge::LuaFunction _awake;
  luabridge::LuaFunction _start;
  luabridge::LuaFunction _onEnable;
  luabridge::LuaFunction _update;
  luabridge::LuaFunction _fixedUpdate;
  luabridge::LuaFunction _onDestroy;
  luabridge::LuaFunction _onCollisionEnter2D;
  luabridge::LuaFunction _onCollisionStay2D;
  luabridge::LuaFunction _onCollisionExit2D;
  luabridge::LuaFunction _onPointerClick;
  luabridge::LuaFunction _onPointerDown;
  luabridge::LuaFunction _onPointerUp;
  luabridge::LuaFunction _onPointerExit;
};

}  // namespace host
