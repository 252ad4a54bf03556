/*
 * Creates the Lua environments and binds the basic scene types and the host's own systems into
 * them. Both public functions go through BoundEnvironment, which runs the binding areas in an
 * order that puts base classes first, with garbage collection paused. The scene types are bound in
 * two stages: BindEngineTypes opens the classes here, and BindEngine later extends them. The small
 * free functions in between turn host values into forms fit for Lua: copies for shared lists, an
 * empty optional for a missing table, and a weak handle for the environment itself.
 */
#include "LuaBindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaBindingsTween.h"
#include "LuaBindingsUi.h"
#include "advert/AdvertSystem.h"
#include "core/DataAssets.h"
#include "core/Game.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"
#include "update/HotUpdateSystem.h"
#include "util/TransformExpand.h"

// An explicit specialisation has to be declared before anything uses the template for that type,
// so it stands ahead of all the binding code.
template <>
inline constexpr bool luabridge::IsValueType<host::LuaArg> = true;

namespace host {
namespace {

using luabridge::ClassBinder;

// A constructor cannot be given template arguments explicitly. Passing this value as an argument
// lets ClassBinder deduce the base class from its type.
template <class Base>
constexpr std::type_identity<Base> DerivesFrom{};

// The game clock, as Lua reads it.
struct Time {
  // Each read asks the running engine again, so a number that a script has stored does not follow
  // the clock.
  static double time() { return engine::Engine::Get().Time.Time; }
  static float deltaTime() { return engine::Engine::Get().Time.DeltaTime; }
  static float fixedDeltaTime() { return engine::Engine::Get().Time.FixedDeltaTime; }
  static std::int64_t frameCount() { return engine::Engine::Get().Time.FrameCount; }
  static float timeScale() { return engine::Engine::Get().Time.TimeScale; }
  static void SetTimeScale(float scale) { engine::Engine::Get().Time.TimeScale = scale; }
};

// The root's references to its systems read as the systems themselves, none once destroyed.
template <class System, engine::Ref<System> Game::*Member>
struct SystemReference {
  // The field is a template argument, so each system gets its own pair of plain functions, whose
  // addresses can be handed to Property below.
  static System* Read(Game& game) { return (game.*Member).Get(); }
  static void Write(Game& game, System* system) { game.*Member = system; }
};

Game* TheGame() { return Game::I.Get(); }
void SetTheGame(Game* game) { Game::I = game; }
void StepTheRoot(Game& game) { game.Update(); }
Panel* AddPanelNamed(Game& game, const std::string& className) { return game.AddPanel(className); }

LuaArg NewLuaArg(ArgTypes type, const std::string& value) { return {type, value}; }

// The list is copied out, so a script that alters what it has read changes nothing in the
// component until it assigns the list to Args again.
std::optional<std::vector<LuaArg>> ArgsOf(LuaMono& mono) {
  if (!mono.Args()) return std::nullopt;
  return *mono.Args();
}
// The component gets a list of its own, copied from the script's. An absent value takes the
// arguments away by passing a null pointer.
void SetArgs(LuaMono& mono, const std::optional<std::vector<LuaArg>>& args) {
  mono.SetArgs(args ? std::make_shared<std::vector<LuaArg>>(*args) : nullptr);
}
// A Lua table the host holds reads as nil when it holds none.
std::optional<luabridge::LuaTable> PresentTable(luabridge::LuaTable table) {
  if (!table) return std::nullopt;
  return table;
}
std::optional<luabridge::LuaTable> GetLua(engine::SceneObject& sceneObject, const luabridge::LuaTable& luaClass) {
  return PresentTable(LuaSystem::GetLua(sceneObject, luaClass));
}
std::optional<luabridge::LuaTable> ClassOf(LuaMono& mono) { return PresentTable(mono.LuaClass()); }
std::optional<luabridge::LuaTable> InstanceOf(LuaMono& mono) { return PresentTable(mono.TableIns()); }
// LuaSystem takes a shared list, so the script's arguments are copied into a fresh one for this
// call.
std::vector<luabridge::LuaValue> GetAllChange(const std::vector<LuaArg>& args, const std::string& className) {
  return LuaSystem::GetAllChange(std::make_shared<std::vector<LuaArg>>(args), className);
}

// The environment as scripts see it: a handle that maintains it or runs a chunk in it. Scripts
// run inside it, so a write may only keep it: replacing or dropping it would free the interpreter
// under the running script.
struct EnvHandle {
  // Weak, because Lua holds the handle: a shared pointer would let the environment own a value
  // that owns the environment, and it would never be freed.
  std::weak_ptr<luabridge::LuaEnv> Env;
  // The lock ends when this returns, so the reference holds good just as long as another owner
  // keeps the environment. Use it within the call and do not store it.
  luabridge::LuaEnv& Get() const {
    auto env = Env.lock();
    if (!env) throw std::logic_error("The Lua environment has been released");
    return *env;
  }
};
EnvHandle TheEnv() { return {LuaSystem::LuaEnv()}; }
// Writing back the handle that was just read passes and changes nothing. An absent value or a
// handle to another environment throws.
void SetTheEnv(const std::optional<EnvHandle>& handle) {
  if (!handle || handle->Env.lock() != LuaSystem::LuaEnv())
    throw std::logic_error("The Lua environment cannot be replaced or released from Lua while Lua runs in it");
}
void TickEnv(const EnvHandle& handle) { handle.Get().Tick(); }
// Without a name the chunk is called "chunk", which is the name Lua then uses in its error
// messages.
std::vector<luabridge::LuaValue> RunChunk(const EnvHandle& handle, const std::string& chunk,
                                          const std::optional<std::string>& chunkName) {
  return handle.Get().DoString(chunk, chunkName.value_or("chunk"));
}

// The other object may have been destroyed since the collision was recorded; the reference then
// gives null.
engine::SceneObject* OtherOf(engine::Collision2D& collision) { return collision.Other.Get(); }
engine::SceneObject* PointerPressOf(engine::PointerEventData& eventData) { return eventData.PointerPress.Get(); }

// Needs BindEngineRoot to have run, since SceneObject and Component name Object as their base.
// Within the function the order matters too: Component comes before Behaviour, and Transform
// before RectTransform.
void BindEngineTypes(luabridge::LuaEnv& env) {
  using engine::SceneObject;
  ClassBinder<SceneObject>(env, "SceneObject", DerivesFrom<engine::Object>)
      .Property<&SceneObject::Name, &SceneObject::SetName>("name")
      .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
      .Property<&SceneObject::ActiveSelf>("activeSelf")
      .Property<&SceneObject::ActiveInHierarchy>("activeInHierarchy")
      .Property<&SceneObject::GetTransform>("transform")
      .Method<&SceneObject::SetActive>("SetActive", {"active"})
      .Method<&SceneObject::FindChild>("FindChild", {"nameOrPath"})
      .StaticFunction<&SceneObject::Find>("Find", {"nameOrPath"});
  // Bound without a base, so the members of Object, such as name or ToString, do not come with it.
  // A script reaches them through gameObject.
  ClassBinder<engine::Transform>(env, "Transform")
      .Property<&engine::Transform::Owner>("gameObject")
      .Property<&engine::Transform::Parent>("parent")
      .Method<&TransformExpand::LocalReset>("LocalReset");
  ClassBinder<engine::RectTransform>(env, "RectTransform", DerivesFrom<engine::Transform>);
  ClassBinder<engine::Component>(env, "Component", DerivesFrom<engine::Object>)
      .Property<&engine::Component::Owner>("gameObject")
      .Property<&engine::Component::GetTransform>("transform");
  ClassBinder<engine::Behaviour>(env, "Behaviour", DerivesFrom<engine::Component>)
      .Property<&engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled>("enabled");
  // GameClock serves as the type that identifies the Lua class. The members are the static
  // functions of the local struct Time, and timeScale alone has a setter.
  ClassBinder<engine::GameClock>(env, "Time")
      .StaticProperty<&Time::time>("time")
      .StaticProperty<&Time::deltaTime>("deltaTime")
      .StaticProperty<&Time::fixedDeltaTime>("fixedDeltaTime")
      .StaticProperty<&Time::frameCount>("frameCount")
      .StaticProperty<&Time::timeScale, &Time::SetTimeScale>("timeScale");
  ClassBinder<engine::Collision2D>(env, "Collision2D").Property<&OtherOf>("gameObject");
  ClassBinder<engine::PointerEventData>(env, "PointerEventData")
      .Property<&engine::PointerEventData::PointerId>("pointerId")
      .Property<&PointerPressOf>("pointerPress");
}

}  // namespace
}  // namespace host

// EnvHandle has to be declared before this and the binder for it used after, and a specialisation
// cannot stand inside the unnamed namespace. That is why the namespaces are closed and opened
// again around it.
template <>
inline constexpr bool luabridge::IsValueType<host::EnvHandle> = true;

namespace host {
namespace {

void BindLuaHost(luabridge::LuaEnv& env) {
  // Its base, Behaviour, comes from BindEngineTypes, which must have run. GameSystem in turn has
  // to precede the three systems below that derive from it.
  ClassBinder<GameSystem>(env, "GameSystem", DerivesFrom<engine::Behaviour>)
      .Method<&GameSystem::Initialize>("Initialize")
      .Method<&GameSystem::EachFrame>("EachFrame")
      .Method<&GameSystem::Release>("Release");
  ClassBinder<AdvertSystem>(env, "AdvertSystem", DerivesFrom<GameSystem>)
      .Method<&AdvertSystem::Init>("Init")
      .Method<&AdvertSystem::LoadAward>("LoadAward")
      .Method<&AdvertSystem::BannerReady>("BannerReady")
      .Method<&AdvertSystem::InsertReady>("InsertReady")
      .Method<&AdvertSystem::AwardReady>("AwardReady")
      .Method<&AdvertSystem::InsertAwardReady>("InsertAwardReady")
      .Method<&AdvertSystem::BannerPlay>("BannerPlay")
      .Method<&AdvertSystem::InsertPlay>("InsertPlay")
      .Method<&AdvertSystem::AwardPlay>("AwardPlay")
      .Method<&AdvertSystem::InsertAwardPlay>("InsertAwardPlay");
  // Adds no members of its own; scripts use what it inherits from GameSystem and the classes above
  // that.
  ClassBinder<HotUpdateSystem>(env, "HotUpdateSystem", DerivesFrom<GameSystem>);
  ClassBinder<EnvHandle>(env, "LuaEnv").Method<&TickEnv>("Tick").Method<&RunChunk>("DoString", {"chunk", "chunkName"});
  ClassBinder<ArgTypes>(env, "ArgTypes")
      .Constant("Float", ArgTypes::Float)
      .Constant("Int", ArgTypes::Int)
      .Constant("Boolean", ArgTypes::Boolean)
      .Constant("String", ArgTypes::String)
      .Constant("SceneObject", ArgTypes::SceneObject)
      .Constant("LuaTable", ArgTypes::LuaTable)
      .Constant("LuaFunction", ArgTypes::LuaFunction);
  ClassBinder<LuaArg>(env, "LuaArg")
      .Property<&LuaArg::ArgType>("ArgType")
      .Property<&LuaArg::ArgValue>("ArgValue")
      .StaticFunction<&NewLuaArg>("new", {"argType", "argValue"});
  // LuaEnv goes through the handle functions, so a script never receives a shared owner of the
  // environment. GetAllChange and GetLua use the local wrappers, and the other functions are bound
  // directly.
  ClassBinder<LuaSystem>(env, "LuaSystem", DerivesFrom<GameSystem>)
      .StaticProperty<&TheEnv, &SetTheEnv>("LuaEnv")
      .StaticFunction<&GetAllChange>("GetAllChange", {"args", "className"})
      .Property<&LuaSystem::whereCallIndex>("whereCallIndex")
      .Method<&LuaSystem::LuaVideoAward>("LuaVideoAward")
      .Method<&LuaSystem::LuaTip>("LuaTip", {"content"})
      .Method<&LuaSystem::LuaBackLobby>("LuaBackLobby")
      .StaticFunction<&LuaSystem::LuaRoot>("LuaRoot")
      .StaticFunction<&LuaSystem::HotReload>("HotReload")
      .StaticFunction<&GetLua>("GetLua", {"sceneObject", "luaClass"})
      .StaticFunction<&LuaSystem::ChangeInt>("ChangeInt", {"text"})
      .StaticFunction<&LuaSystem::ChangeFloat>("ChangeFloat", {"text"})
      .StaticFunction<&LuaSystem::ChangeString>("ChangeString", {"text"})
      .StaticFunction<&LuaSystem::ChangeBoolean>("ChangeBoolean", {"text"})
      .StaticFunction<&LuaSystem::ChangeTable>("ChangeTable", {"text"})
      .StaticFunction<&LuaSystem::ChangeFunction>("ChangeFunction", {"text"})
      .StaticFunction<&LuaSystem::ChangeSceneObject>("ChangeSceneObject", {"text"});
  // LuaClass and TableIns are given a reader function and no writer, so scripts can look at the
  // tables but cannot replace them through the component.
  ClassBinder<LuaMono>(env, "LuaMono", DerivesFrom<engine::Behaviour>)
      .Property<&LuaMono::FilePath, &LuaMono::SetFilePath>("FilePath")
      .Property<&ArgsOf, &SetArgs>("Args")
      .Property<&LuaMono::Singleton, &LuaMono::SetSingleton>("Singleton")
      .Property<&ClassOf>("LuaClass")
      .Property<&InstanceOf>("TableIns")
      .Method<&LuaMono::OnPointerClick>("OnPointerClick", {"eventData"})
      .Method<&LuaMono::OnPointerDown>("OnPointerDown", {"eventData"})
      .Method<&LuaMono::OnPointerUp>("OnPointerUp", {"eventData"})
      .Method<&LuaMono::OnPointerExit>("OnPointerExit", {"eventData"});
  using AdvertReference = SystemReference<AdvertSystem, &Game::advertSystem>;
  using UpdateReference = SystemReference<HotUpdateSystem, &Game::HotUpdateSystem>;
  using LuaReference = SystemReference<LuaSystem, &Game::luaSystem>;
  // The strings are the names scripts have to write, "Initinal" included, so changing one breaks
  // the scripts that use it. The last three properties hand out systems whose classes are bound by
  // now.
  ClassBinder<Game>(env, "Game", DerivesFrom<engine::Behaviour>)
      .StaticProperty<&TheGame, &SetTheGame>("I")
      .Constant("SystemSuffix", Game::SystemSuffix)
      .StaticProperty<&Game::CanvasTrans>("CanvasTrans")
      .StaticProperty<&Game::VData>("VData")
      .StaticProperty<&Game::CurrentAndroidChannel>("CurrentAndroidChannel")
      .StaticProperty<&Game::IsOpenTestAD>("IsOpenTestAD")
      .Method<&StepTheRoot>("Update")
      .Method<&Game::Initinal>("Initinal")
      .Method<&Game::SetMatchWidthOrHeight>("SetMatchWidthOrHeight", {"isLandscape", "pad"})
      .LookupByName<&AddPanelNamed>("AddPanel", {"className"})
      .Property<&Game::IsPlayInserSuccess>("IsPlayInserSuccess")
      .Property<&AdvertReference::Read, &AdvertReference::Write>("advertSystem")
      .Property<&UpdateReference::Read, &UpdateReference::Write>("HotUpdateSystem")
      .Property<&LuaReference::Read, &LuaReference::Write>("luaSystem");
}

std::shared_ptr<luabridge::LuaEnv> BoundEnvironment(bool keepMemberRecords) {
  auto env = luabridge::LuaEnv::Create();
  // Comes before the first class is bound, so that it applies to all of them.
  if (!keepMemberRecords) env->Classes().DropMemberRecords();
  // Everything bound stays for the life of the environment: a collection meanwhile would only
  // walk it.
  lua_gc(env->State(), LUA_GCSTOP);
  // BindEngineRoot has to precede BindEngineTypes, which derives from its class, and
  // BindEngineTypes has to precede BindEngine, which extends its classes. BindLuaHost then builds
  // on Behaviour.
  BindValueTypes(*env);
  BindEngineRoot(*env);
  BindEngineTypes(*env);
  BindEngine(*env);
  BindTween(*env);
  BindLuaHost(*env);
  BindHostHelpers(*env);
  BindUi(*env);
  BindServices(*env);
  // If a binding throws, this line is skipped, but the environment is not handed out either: the
  // local pointer lets go of it.
  lua_gc(env->State(), LUA_GCRESTART);
  return env;
}

}  // namespace

std::shared_ptr<luabridge::LuaEnv> CreateBoundEnvironment() { return BoundEnvironment(true); }

std::shared_ptr<luabridge::LuaEnv> CreateGameEnvironment() { return BoundEnvironment(false); }

}  // namespace host
