#include "LuaMono.h"

#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/CallRow.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/luabridge/LuaException.h"

namespace host {

void LuaMono::ReadFields(engine::FieldReader& fields) {
  if (fields.Has("FilePath")) {
    std::string path;
    fields.Read("FilePath", path);
    SetFilePath(std::move(path));
  }
  if (fields.Has("Args")) {
    SetArgs(std::make_shared<std::vector<LuaArg>>());
    fields.ReadList<LuaArg>("Args", *_args, [](engine::FieldReader& item, LuaArg& arg) {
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
  bool singleton = _singleton;
  fields.Read("Singleton", singleton);
  _singleton = singleton;
}

const std::shared_ptr<std::vector<LuaArg>>& LuaMono::Args() const {
  if (_emptyArgsDue && !_args) _args = std::make_shared<std::vector<LuaArg>>();
  return _args;
}

const std::shared_ptr<std::vector<LuaArg>>& LuaMono::SignatureArgs(const std::string& className) const {
  // The cache keeps the list of the first component of each class name only; for the others an
  // empty list that no one keeps serves the check.
  static const auto none = std::make_shared<std::vector<LuaArg>>();
  if (_emptyArgsDue && !_args && LuaSystem::VerifyArgsDic().contains(className)) return none;
  return Args();
}

const char* const LuaMono::SlotNames[] = {
    "new",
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

const luabridge::LuaTable& LuaMono::LuaClass() const {
  static const luabridge::LuaTable none;
  return _class ? _class->Table() : none;
}

luabridge::LuaTable LuaMono::TableIns() const {
  return _class ? _instance.Handle(_class->Host()) : luabridge::LuaTable();
}

namespace {

std::string PathOf(const engine::SceneObject& object) {
  return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

// Where a game developer looks first: which component, on which object, wanted which module. A
// component that binds while its scene loads, before the Lua system has started, has no loader to
// reach the game's sources through.
std::string ModuleFailure(const engine::SceneObject& object, const std::string& module,
                          const luabridge::LuaException& error) {
  const std::string component = "LuaMono on \"" + PathOf(object) + "\"";
  const bool notFound = error.Message().find("module '" + module + "' not found") != std::string::npos;
  if (notFound && !LuaSystem::GameLoaderInstalled())
    return component + " binds its module '" + module +
           "' before the Lua system has started, when no Lua source can be loaded yet: keep the object inactive in "
           "the scene and activate it from Lua (in root's Awake, say), or add it once the game runs";
  return component + " cannot load its module '" + module + "': " + error.what();
}

}  // namespace

void LuaMono::Awake() {
  SetFrameWalks({});  // a binding that fails forwards nothing
  if (!_path) SetFilePath("root");
  if (!_args) _emptyArgsDue = true;
  // Held for the binding: a script may set another path while it runs.
  const ModulePath::Share path = _path;
  const std::string& module = path->Module;
  const std::string& className = path->ClassName;

  luabridge::FunctionSetShare luaClass;
  try {
    luaClass = luabridge::FunctionSet::LastReadOfChunk(LuaSystem::Env(), path->Chunk, className, SlotNames);
  } catch (const luabridge::LuaException& error) {
    ReleaseHandles();
    throw std::runtime_error(ModuleFailure(Owner(), module, error));
  }
  if (!luaClass) {
    ReleaseHandles();
    throw std::runtime_error("LuaClass dont't find.");
  }
  Bind(std::move(luaClass), className);
}

void LuaMono::Bind(luabridge::FunctionSetShare luaClass, const std::string& className) {
  _class = std::move(luaClass);
  luabridge::FunctionSetReader reader(_class);
  reader.Read(NewSlot, AwakeSlot);
  const auto values = LuaSystem::GetAllChange(SignatureArgs(className), className);
  if (!reader.Current().Has(NewSlot)) throw std::runtime_error("LuaClass " + className + " has no function 'new'");
  auto& host = _class->Host();
  _instance = reader.Current().CallForTable(NewSlot, values);
  if (_singleton) _class->Table().Set("ins", _instance.Handle(host));
  if (!_instance) throw std::runtime_error("The function 'new' of LuaClass " + className + " returned no table");

  // One call into Lua writes the host objects and reads Awake, and when there is none to call
  // first, the other functions too.
  static constexpr const char* hostFields[] = {"this", "gameObject", "transform"};
  const luabridge::LuaValue hostObjects[] = {luabridge::MakeHostObject(*this), luabridge::MakeHostObject(Owner()),
                                             luabridge::MakeHostObject(GetTransform())};
  if (reader.WriteThenRead(_instance.Value(), hostFields, hostObjects, AwakeSlot, SlotCount)) {
    reader.Current().Action(AwakeSlot, _instance.Value());
    // Read after Awake, so functions that Awake adds to the class are bound too.
    reader.Read(StartSlot, SlotCount);
  }
  _class = reader.Finish();
  _update = _class->Function(UpdateSlot);
  _bound = true;
  engine::WalkCursor::NoteChange();
  SetFrameWalks({.Update = _class->Has(UpdateSlot), .FixedUpdate = _class->Has(FixedUpdateSlot)});
}

void LuaMono::ReadClassAgain() {
  if (!_bound) return;
  luabridge::FunctionSetReader reader(luabridge::FunctionSet::LastRead(_class->Table(), SlotNames));
  reader.Read(NewSlot, SlotCount);
  _class = reader.Finish();
  _update = _class->Function(UpdateSlot);
  engine::WalkCursor::NoteChange();
}

void LuaMono::ReadAllClassesAgain() {
  std::vector<engine::Ref<LuaMono>> monos;
  std::vector<const engine::SceneObject*> objects;
  for (const auto& root : engine::Engine::Get().Roots())
    if (root) objects.push_back(root.get());
  while (!objects.empty()) {
    const engine::SceneObject* object = objects.back();
    objects.pop_back();
    for (const auto& component : object->Components())
      if (auto* mono = dynamic_cast<LuaMono*>(component.get())) monos.emplace_back(mono);
    for (const auto& child : object->Children()) objects.push_back(child.get());
  }
  for (const auto& mono : monos)
    if (mono) mono->ReadClassAgain();
}

// The Lua components of one environment that the walk reaches one after another, from one that
// started the row: the walk does not call those the row takes.
class UpdateRow {
 public:
  // The first component's class is held by the caller for the whole row, as that component may be
  // gone before the row ends: no other set takes its address meanwhile.
  UpdateRow(const luabridge::FunctionSet& firstClass, engine::WalkCursor& walk)
      : _class(&firstClass), _host(&firstClass.Host()), _walk(walk) {}

  bool Next(luabridge::SelfCall& call) noexcept {
    // The component called last may be gone now: only the walk is read before the next one.
    engine::Behaviour* next = _walk.Next();
    // By the type's record, which a shared library may hold a copy of: a component whose type
    // reads as another here only ends the row early.
    if (!next || &typeid(*next) != &typeid(LuaMono)) return false;
    const auto* mono = static_cast<const LuaMono*>(next);
    if (!mono->_bound || mono->_update.Ref == LUA_NOREF) return false;
    // Mostly one of the same class; one of another must be of the same environment.
    if (&*mono->_class != _class && &mono->_class->Host() != _host) return false;
    _walk.Take();
    call = {mono->_update, mono->_instance.Value()};
    return true;
  }

  void TakeAt(std::size_t place) { _walk.TakeAt(place); }

 private:
  const luabridge::FunctionSet* const _class;
  luabridge::LuaHandleHost* const _host;
  engine::WalkCursor::Ahead _walk;
};

namespace {

// The calls that the row from one place of the walk handed out last time, with the place each
// was taken from: while nothing the walk or a row reads has changed since, the same row follows,
// without reading the components again.
struct RowRecord {
  struct Call {
    luabridge::SelfCall Call;
    std::size_t Place;
  };

  bool Replays(const luabridge::LuaHandleHost& host, const engine::WalkCursor& walk) const {
    return Complete && Changes == engine::WalkCursor::Changes() && Host == &host && Start == walk.Place() &&
           Count == walk.Count();
  }

  bool Complete = false;
  std::uint64_t Changes = 0;
  const luabridge::LuaHandleHost* Host = nullptr;
  std::size_t Start = 0;
  std::size_t Count = 0;
  std::vector<Call> Calls;
};

RowRecord& LastRow() {
  static RowRecord record;
  return record;
}

// The recorded calls while nothing has changed, then the walk's own from where it stands.
class ReplayedRow {
 public:
  ReplayedRow(UpdateRow row, const RowRecord& record)
      : _row(row),
        _next(record.Calls.data()),
        _end(record.Calls.data() + record.Calls.size()),
        _changes(record.Changes) {}

  bool Next(luabridge::SelfCall& call) noexcept {
    if (_next != _end && engine::WalkCursor::Changes() == _changes) [[likely]] {
      call = _next->Call;
      _row.TakeAt(_next->Place);
      ++_next;
      return true;
    }
    return _row.Next(call);
  }

 private:
  UpdateRow _row;
  const RowRecord::Call* _next;
  const RowRecord::Call* const _end;
  const std::uint64_t _changes;
};

// The walk's own row, writing each call it hands out into room made before the row.
class RecordingRow {
 public:
  RecordingRow(UpdateRow row, const engine::WalkCursor& walk, RowRecord::Call*& end)
      : _row(row), _walk(&walk), _end(&end) {}

  bool Next(luabridge::SelfCall& call) noexcept {
    if (!_row.Next(call)) return false;
    *(*_end)++ = {call, _walk->Place() - 1};
    return true;
  }

 private:
  UpdateRow _row;
  const engine::WalkCursor* _walk;
  RowRecord::Call** _end;
};

}  // namespace

void LuaMono::UpdateInWalk(engine::WalkCursor& walk) {
  // A class whose new text has no Update is still in the walk, with nothing to call.
  if (!_bound || _update.Ref == LUA_NOREF) return;
  // Away from top level (a frame stepped from inside Lua) an Update is part of the call that
  // stepped it: one call, as any other callback makes.
  luabridge::LuaHandleHost& host = _class->Host();
  if (!luabridge::AtTopLevel(host.State())) return Update();
  ++_updatesCalled;
  // A Lua error ends the row at the component that raised it, whose Update throws it as it would
  // alone; the walk goes on after that component.
  const luabridge::FunctionSetShare firstClass = _class;
  const luabridge::SelfCall first{_update, _instance.Value()};
  const UpdateRow rest(*firstClass, walk);
  RowRecord& record = LastRow();
  if (record.Replays(host, walk)) {
    ReplayedRow replayed(rest, record);
    return luabridge::CallRow(host, first, replayed);
  }
  record.Complete = false;
  record.Changes = engine::WalkCursor::Changes();
  record.Host = &host;
  record.Start = walk.Place();
  record.Count = walk.Count();
  record.Calls.resize(walk.Count() - walk.Place());
  RowRecord::Call* end = record.Calls.data();
  RecordingRow recording(rest, walk, end);
  luabridge::CallRow(host, first, recording);
  record.Calls.resize(static_cast<std::size_t>(end - record.Calls.data()));
  record.Complete = record.Changes == engine::WalkCursor::Changes();
}

bool LuaMono::AnswersMessage(std::string_view name) const {
  return _class && _instance && _class->Table().Get(name).TryGet<luabridge::LuaFunction>();
}

void LuaMono::ReceiveMessage(std::string_view name) {
  if (!_class) return;
  if (const auto function = _class->Table().GetFunction(name)) function->Action(_instance.Value());
}

void LuaMono::ReleaseHandles() {
  _bound = false;
  _update = {LUA_NOREF};
  if (_class) _instance.Release(_class->Host());
  _class = {};
  engine::WalkCursor::NoteChange();
}

void LuaMono::OnDestroy() {
  try {
    Forward(OnDestroySlot);
  } catch (...) {
    ReleaseHandles();
    throw;
  }
  ReleaseHandles();
}

}  // namespace host
