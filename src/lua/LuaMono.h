#pragma once
// Binds one Lua class to one scene object: the creation hook loads the class's module, builds an
// instance with the authored constructor arguments, and from then on the engine's callbacks are
// forwarded to the class's functions. Each function is looked up once, at binding; a callback
// whose function the class lacks costs one test. The components of one class share the set of its
// functions as long as they read the same ones.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LuaArg.h"
#include "ModulePath.h"
#include "platform/engine/Component.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"
#include "platform/luabridge/FunctionSet.h"

namespace host {

class LuaMono : public engine::Behaviour {
  ENGINE_TYPE_NAME(LuaMono)

 private:
  // What an Update reads comes right after the engine's flags, so that a frame over many
  // components reads as few cache lines of each as it can, and reads it without going through
  // the class's set; the flags fill the end of the engine's word.
  bool _bound : 1 = false;  // the binding completed
  bool _singleton : 1 = false;
  bool _emptyArgsDue : 1 = false;               // the creation hook found no arguments: Args reads a new empty list
  luabridge::TableReference _instance;          // released through _class's environment
  luabridge::RegistryValue _update{LUA_NOREF};  // the class's Update, held by _class
  luabridge::FunctionSetShare _class;
  ModulePath::Share _path;
  mutable std::shared_ptr<std::vector<LuaArg>> _args;

 public:
  ~LuaMono() override { ReleaseHandles(); }

  // Read by the creation hook only: later writes have no effect.
  // The constructor arguments; none when absent, until the creation hook gives the component an
  // empty list of its own. Most components have none, so that list is made when first read.
  const std::shared_ptr<std::vector<LuaArg>>& Args() const;
  void SetArgs(std::shared_ptr<std::vector<LuaArg>> args) {
    _args = std::move(args);
    _emptyArgsDue = false;
  }
  // The module path; "root" when absent.
  std::optional<std::string> FilePath() const {
    return _path ? std::optional<std::string>(_path->FilePath) : std::nullopt;
  }
  void SetFilePath(const std::optional<std::string>& path) {
    _path = path ? ModulePath::Of(*path) : ModulePath::Share();
  }
  // Also store the instance as the class's "ins".
  bool Singleton() const { return _singleton; }
  void SetSingleton(bool singleton) { _singleton = singleton; }

  const luabridge::LuaTable& LuaClass() const;
  // Reads the class's functions afresh, after its module was loaded again in place: the instance
  // keeps its fields and calls the new functions from its next callback. A class that gains an
  // Update or FixedUpdate it lacked at binding is walked for it from its next binding only.
  void ReadClassAgain();
  // The same for every bound component in the scene, inactive ones too.
  static void ReadAllClassesAgain();
  luabridge::LuaTable TableIns() const;
  // How many Lua Updates (a row counting as one) the process has called: a run can tell the first
  // frame that ran the game's Lua from the loading frames before it.
  static std::uint64_t UpdatesCalled() { return _updatesCalled; }

  void ReadFields(engine::FieldReader& fields) override;

  void OnPointerClick(engine::PointerEventData& eventData) override { Forward(OnPointerClickSlot, eventData); }
  void OnPointerDown(engine::PointerEventData& eventData) override { Forward(OnPointerDownSlot, eventData); }
  void OnPointerUp(engine::PointerEventData& eventData) override { Forward(OnPointerUpSlot, eventData); }
  void OnPointerExit(engine::PointerEventData& eventData) override { Forward(OnPointerExitSlot, eventData); }

 protected:
  // The slots are bound once, in Awake: a class without the function is never walked for it.
  void Awake() override;
  void Start() override { Forward(StartSlot); }
  void OnEnable() override { Forward(OnEnableSlot); }
  void Update() override {
    if (Bound(UpdateSlot)) ++_updatesCalled;
    Forward(UpdateSlot);
  }
  // From top level, the Update of this component and of the components of its environment that
  // the walk reaches right after it run in one row (UpdateRow).
  void UpdateInWalk(engine::WalkCursor& walk) override;
  void FixedUpdate() override { Forward(FixedUpdateSlot); }
  void OnDestroy() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override { Forward(OnCollisionEnter2DSlot, collision); }
  void OnCollisionStay2D(engine::Collision2D& collision) override { Forward(OnCollisionStay2DSlot, collision); }
  void OnCollisionExit2D(engine::Collision2D& collision) override { Forward(OnCollisionExit2DSlot, collision); }
  // A message reaches the class's function of that name, looked up when it is sent, so functions
  // added to the class later answer too.
  bool AnswersMessage(std::string_view name) const override;
  void ReceiveMessage(std::string_view name) override;

 private:
  // The class's functions, in the order they are read from it.
  enum Slot : std::size_t {
    NewSlot,
    AwakeSlot,
    StartSlot,
    OnEnableSlot,
    UpdateSlot,
    FixedUpdateSlot,
    OnDestroySlot,
    OnCollisionEnter2DSlot,
    OnCollisionStay2DSlot,
    OnCollisionExit2DSlot,
    OnPointerClickSlot,
    OnPointerDownSlot,
    OnPointerUpSlot,
    OnPointerExitSlot,
    SlotCount
  };
  static const char* const SlotNames[SlotCount];

  // Only a binding that completed forwards: until then the class's set is the one last read by
  // another component.
  bool Bound(Slot slot) const { return _bound && _class->Has(slot); }
  void Forward(Slot slot) const {
    if (Bound(slot)) _class->Action(slot, _instance.Value());
  }
  template <class Record>
  void Forward(Slot slot, Record& record) const {
    if (Bound(slot)) _class->Action(slot, _instance.Value(), &record);
  }
  void Bind(luabridge::FunctionSetShare luaClass, const std::string& className);
  // The list that the signature check of the class may keep.
  const std::shared_ptr<std::vector<LuaArg>>& SignatureArgs(const std::string& className) const;
  void ReleaseHandles();

  static inline std::uint64_t _updatesCalled = 0;

  friend class UpdateRow;
};

}  // namespace host
