/*
 * Creates Lua environments and registers in them the engine types, game systems and components
 * that scripts may use. CreateBoundEnvironment makes the environment and passes it through four
 * binding steps, two of which are defined here. Each binding pairs a C++ member, given as a
 * template argument, with the name scripts use, so renaming the member need not change the
 * scripts. Where a value is a plain field or a reference, a small function or struct stands in as
 * its accessor.
 */
#include "LuaBindings.h"

#include "LuaBindingsUi.h"
#include "LuaMono.h"
#include "LuaSystem.h"
#include "advert/AdvertSystem.h"
#include "core/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"
#include "update/HotUpdateSystem.h"

namespace host {
namespace {

using luabridge::ClassBinder;

// A constructor's template arguments cannot be written out at the call, so the base class travels
// as the type of this empty value.
template <class Base>
constexpr std::type_identity<Base> DerivesFrom{};

// The game clock, as Lua reads it.
struct Time {
  // Each accessor goes to the engine's clock when it is called and keeps no copy, so a script
  // reads the value of that moment.
  static double time() { return engine::Engine::Get().Time.Time; }
  static float deltaTime() { return engine::Engine::Get().Time.DeltaTime; }
  static std::int64_t frameCount() { return engine::Engine::Get().Time.FrameCount; }
  static float timeScale() { return engine::Engine::Get().Time.TimeScale; }
  // The only clock value with a setter; it goes into the engine's own clock, the one host code
  // reads, and not into a copy for Lua.
  static void SetTimeScale(float scale) { engine::Engine::Get().Time.TimeScale = scale; }
};

// The root's references to its systems read as the systems themselves, none once destroyed.
template <class System, engine::Ref<System> Game::*Member>
struct SystemReference {
  // With the member as a template argument, Read and Write are plain static functions whose
  // addresses can be handed to Property, one pair for each system.
  static System* Read(Game& game) { return (game.*Member).Get(); }
  static void Write(Game& game, System* system) { game.*Member = system; }
};

// Looked up on each read of Game.I, so a script that goes through it gets the root set at that
// time.
Game* TheGame() { return Game::I.Get(); }
void SetTheGame(Game* game) { Game::I = game; }

// These free functions take the object as their first parameter and so serve as getters, handing
// out the plain pointer in place of the reference the field holds.
engine::SceneObject* OtherOf(engine::Collision2D& collision) { return collision.Other.Get(); }
engine::SceneObject* PointerPressOf(engine::PointerEventData& eventData) { return eventData.PointerPress.Get(); }

// Classes that others name as their base are bound ahead of them: Transform before RectTransform,
// Component before Behaviour. A property given one accessor has no setter, so activeSelf is only
// read, and a script changes it through SetActive.
void BindEngineTypes(luabridge::LuaEnv& env) {
  using engine::SceneObject;
  ClassBinder<SceneObject>(env, "SceneObject")
      .Property<&SceneObject::Name, &SceneObject::SetName>("name")
      .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
      .Property<&SceneObject::ActiveSelf>("activeSelf")
      .Property<&SceneObject::ActiveInHierarchy>("activeInHierarchy")
      .Property<&SceneObject::GetTransform>("transform")
      .Method<&SceneObject::SetActive>("SetActive")
      .Method<&SceneObject::FindChild>("FindChild")
      .StaticFunction<&SceneObject::Find>("Find");
  ClassBinder<engine::Transform>(env, "Transform")
      .Property<&engine::Transform::Owner>("gameObject")
      .Property<&engine::Transform::Parent>("parent")
      .Method<&engine::Transform::LocalReset>("LocalReset");
  // Registers just the name and the base; the type has no members of its own for Lua.
  ClassBinder<engine::RectTransform>(env, "RectTransform", DerivesFrom<engine::Transform>);
  ClassBinder<engine::Component>(env, "Component")
      .Property<&engine::Component::Owner>("gameObject")
      .Property<&engine::Component::GetTransform>("transform");
  ClassBinder<engine::Behaviour>(env, "Behaviour", DerivesFrom<engine::Component>)
      .Property<&engine::Behaviour::Enabled, &engine::Behaviour::SetEnabled>("enabled");
  // Everything here is static: scripts read the clock from the class itself and need no instance.
  ClassBinder<Time>(env, "Time")
      .StaticProperty<&Time::time>("time")
      .StaticProperty<&Time::deltaTime>("deltaTime")
      .StaticProperty<&Time::frameCount>("frameCount")
      .StaticProperty<&Time::timeScale, &Time::SetTimeScale>("timeScale");
  // The gameObject of a collision is the other party, not the object whose callback receives it.
  ClassBinder<engine::Collision2D>(env, "Collision2D").Property<&OtherOf>("gameObject");
  ClassBinder<engine::PointerEventData>(env, "PointerEventData")
      .Property<&engine::PointerEventData::PointerId>("pointerId")
      .Property<&PointerPressOf>("pointerPress");
}

// Needs BindEngineTypes to have run on the same environment, since GameSystem, LuaMono and Game
// name engine::Behaviour as their base. GameSystem in turn comes before the three systems that
// derive from it.
void BindLuaHost(luabridge::LuaEnv& env) {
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
  ClassBinder<HotUpdateSystem>(env, "HotUpdateSystem", DerivesFrom<GameSystem>);
  // Methods need the system instance, which scripts can get from Game's luaSystem property, while
  // static functions are called on the class.
  ClassBinder<LuaSystem>(env, "LuaSystem", DerivesFrom<GameSystem>)
      .Property<&LuaSystem::whereCallIndex>("whereCallIndex")
      .Method<&LuaSystem::LuaVideoAward>("LuaVideoAward")
      .Method<&LuaSystem::LuaTip>("LuaTip")
      .Method<&LuaSystem::LuaBackLobby>("LuaBackLobby")
      .StaticFunction<&LuaSystem::LuaRoot>("LuaRoot")
      .StaticFunction<&LuaSystem::HotReload>("HotReload")
      .StaticFunction<&LuaSystem::GetLua>("GetLua")
      .StaticFunction<&LuaSystem::ChangeInt>("ChangeInt")
      .StaticFunction<&LuaSystem::ChangeFloat>("ChangeFloat")
      .StaticFunction<&LuaSystem::ChangeString>("ChangeString")
      .StaticFunction<&LuaSystem::ChangeBoolean>("ChangeBoolean")
      .StaticFunction<&LuaSystem::ChangeTable>("ChangeTable")
      .StaticFunction<&LuaSystem::ChangeFunction>("ChangeFunction")
      .StaticFunction<&LuaSystem::ChangeSceneObject>("ChangeSceneObject");
  // The four properties are read-only for scripts. LuaClass and TableIns give an empty table while
  // the component holds no class, which is the case before its binding and after its handles are
  // released.
  ClassBinder<LuaMono>(env, "LuaMono", DerivesFrom<engine::Behaviour>)
      .Property<&LuaMono::FilePath>("FilePath")
      .Property<&LuaMono::Singleton>("Singleton")
      .Property<&LuaMono::LuaClass>("LuaClass")
      .Property<&LuaMono::TableIns>("TableIns")
      .Method<&LuaMono::OnPointerClick>("OnPointerClick")
      .Method<&LuaMono::OnPointerDown>("OnPointerDown")
      .Method<&LuaMono::OnPointerUp>("OnPointerUp")
      .Method<&LuaMono::OnPointerExit>("OnPointerExit");
  using AdvertReference = SystemReference<AdvertSystem, &Game::advertSystem>;
  using UpdateReference = SystemReference<HotUpdateSystem, &Game::HotUpdateSystem>;
  using LuaReference = SystemReference<LuaSystem, &Game::luaSystem>;
  // The system properties work in both directions: a script may put another system in place, and
  // the root then refers to that one.
  ClassBinder<Game>(env, "Game", DerivesFrom<engine::Behaviour>)
      .StaticProperty<&TheGame, &SetTheGame>("I")
      .Property<&Game::IsPlayInserSuccess>("IsPlayInserSuccess")
      .Property<&AdvertReference::Read, &AdvertReference::Write>("advertSystem")
      .Property<&UpdateReference::Read, &UpdateReference::Write>("HotUpdateSystem")
      .Property<&LuaReference::Read, &LuaReference::Write>("luaSystem");
}

}  // namespace

std::shared_ptr<luabridge::LuaEnv> CreateBoundEnvironment() {
  auto env = luabridge::LuaEnv::Create();
  // The engine types go first because the later host classes build on them. The steps only borrow
  // the environment, and the caller receives the shared pointer once all four have run.
  BindEngineTypes(*env);
  BindLuaHost(*env);
  BindUi(*env);
  BindServices(*env);
  return env;
}

}  // namespace host
