// The engine as scripts reach it: the root object, scene objects and their placement, components
// and their tasks, the stand-in renderers, light, particles and visual effect, the resource store,
// the application, the screen and the engine log.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaBindings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Task.h"
#include "platform/engine/Template.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/VisualEffect.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/luabridge/LuaEnumerator.h"
#include "util/BehaviourExpand.h"
#include "util/TransformExpand.h"

namespace host {
namespace {

using engine::Object;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using luabridge::ClassBinder;

// An empty tag whose type alone carries the base class; no value in it is read at run time.
template <class Base>
constexpr std::type_identity<Base> DerivesFrom{};

// The root object's members, whatever the object is.
std::string NameOf(Object& object) {
  // A component has no name of its own and answers with its owner's, so all components of one
  // scene object read the same name. An object of no known kind gives an empty text.
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) return sceneObject->Name();
  if (auto* component = dynamic_cast<engine::Component*>(&object)) return component->Owner().Name();
  if (auto* asset = dynamic_cast<engine::Asset*>(&object)) return asset->Name();
  return "";
}
// Setting the name of a component renames the scene object that owns it, and with it what its
// other components read. Assets can be asked for their name but not renamed.
void SetNameOf(Object& object, const std::string& name) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object))
    sceneObject->SetName(name);
  else if (auto* component = dynamic_cast<engine::Component*>(&object))
    component->Owner().SetName(name);
  else
    throw std::invalid_argument("Only scene objects and components can be renamed");
}
// For a component this is the same text that GetComponent compares with, so the result can be used
// to look up a component of that type on another object.
std::string TypeOf(Object& object) {
  if (dynamic_cast<SceneObject*>(&object)) return "SceneObject";
  if (auto* component = dynamic_cast<engine::Component*>(&object)) return std::string(component->TypeName());
  if (auto* asset = dynamic_cast<engine::Asset*>(&object)) return std::string(asset->TypeName());
  return "Object";
}
// Compares identity, not content. A null other gives false, because the object itself is a
// reference and has an address.
bool Equals(Object& object, Object* other) { return &object == other; }
// The object's id rather than its address, which a script has no use for.
std::int64_t HashOf(Object& object) { return static_cast<std::int64_t>(object.Life().Id() & 0x7fffffffffffffff); }
// A component with the type name Image on an object called "Shop" reads "Shop (Image)". An object
// of no known kind has an empty name and reads " (Object)", with the blank in front.
std::string TextOf(Object& object) { return NameOf(object) + " (" + TypeOf(object) + ")"; }

// A copy comes from a template: the engine cannot copy the components of a live object.
SceneObject& Instantiate(Object& original, SceneObject* parent) {
  auto* authored = dynamic_cast<engine::Template*>(&original);
  if (!authored) throw std::invalid_argument("Only a template can be instantiated, not a " + TypeOf(original));
  return engine::Instantiate(*authored, parent);
}
void Destroy(Object& object) {
  // Unlike renaming, this does not let a component stand for its owner: passing one throws, and
  // the scene object stays.
  auto* sceneObject = dynamic_cast<SceneObject*>(&object);
  if (!sceneObject) throw std::invalid_argument("Only a scene object can be destroyed, not a " + TypeOf(object));
  SceneObject::Destroy(*sceneObject);
}

// The first component of the object whose type is named so.
engine::Component* ComponentNamed(const SceneObject& object, const std::string& typeName) {
  // The whole type name has to match and base types are not tried: "Graphic" does not find a
  // component whose type name is "Image". With several of one type, the first in the object's
  // order is returned, and with none the result is null.
  for (const auto& component : object.Components())
    if (component->TypeName() == typeName) return component.get();
  return nullptr;
}
engine::Component* GetComponent(SceneObject& object, const std::string& typeName) {
  return ComponentNamed(object, typeName);
}
// The search starts from the owner, so a component finds its siblings, and it can find itself.
engine::Component* GetComponentOf(engine::Component& component, const std::string& typeName) {
  return ComponentNamed(component.Owner(), typeName);
}
SceneObject& CreateObject(const std::string& name, SceneObject* parent) { return SceneObject::Create(name, parent); }
void SendMessageTo(SceneObject& object, const std::string& methodName,
                   std::optional<engine::SendMessageOptions> options) {
  // Left out, the option is the strict one, RequireReceiver. A script that accepts a message going
  // unheard has to pass DontRequireReceiver.
  object.SendMessage(methodName, options.value_or(engine::SendMessageOptions::RequireReceiver));
}

// Returns a copy. Changing a coordinate of the returned vector does not move the object; the
// script has to assign the whole vector to position.
Vector3 Position(Transform& t) { return t.Position(); }
void SetPosition(Transform& t, const Vector3& position) { t.SetPosition(position); }
engine::Quaternion Rotation(Transform& t) { return t.Rotation(); }
void SetRotation(Transform& t, const engine::Quaternion& rotation) { t.SetRotation(rotation); }
// The angles are worked out from the quaternion at each read, since the angles once written are
// not stored. What comes back may be another set of angles for the same rotation.
Vector3 EulerAngles(Transform& t) { return t.Rotation().EulerAngles(); }
void SetEulerAngles(Transform& t, const Vector3& degrees) { t.SetRotation(engine::Quaternion::Euler(degrees)); }
Vector3 LocalEulerAngles(Transform& t) { return t.LocalRotation.EulerAngles(); }
// Writes the rotation relative to the parent straight into the field, while SetEulerAngles goes
// through SetRotation with a world rotation.
void SetLocalEulerAngles(Transform& t, const Vector3& degrees) { t.LocalRotation = engine::Quaternion::Euler(degrees); }
// The hierarchy is kept by the scene objects and not by the transforms, so counting, fetching and
// searching children all go through the owner.
int ChildCount(Transform& t) { return static_cast<int>(t.Owner().Children().size()); }
// Indices start at 0, unlike those of Lua's own lists. With three children, 0 to 2 are valid, and
// 3 throws an error that says the object has 3. Loops in scripts have to run to childCount - 1.
Transform& GetChild(Transform& t, int index) {
  const auto& children = t.Owner().Children();
  if (index < 0 || static_cast<std::size_t>(index) >= children.size())
    throw std::out_of_range("\"" + t.Owner().Name() + "\" has no child " + std::to_string(index) + "; it has " +
                            std::to_string(children.size()));
  return children[index]->GetTransform();
}
// A child that is not found gives null and no error, unlike a bad index in GetChild, so scripts
// have to test the result.
Transform* FindChild(Transform& t, const std::string& nameOrPath) {
  SceneObject* found = t.Owner().FindChild(nameOrPath);
  return found ? &found->GetTransform() : nullptr;
}
// A null parent is passed on as such, which leaves the object without a parent.
void SetParent(Transform& t, Transform* parent) { t.Owner().SetParent(parent ? &parent->Owner() : nullptr); }
// The step is added to the local position as it is, so it runs along the parent's axes. An object
// turned by 90 degrees still moves along the parent's x for a step in x.
void Translate(Transform& t, const Vector3& by) { t.LocalPosition = t.LocalPosition + by; }
void Rotate(Transform& t, const Vector3& degrees) {
  // The order of the product matters. With the new turn on the right it is taken about the
  // object's own axes; on the left it would be about the parent's.
  t.LocalRotation = t.LocalRotation * engine::Quaternion::Euler(degrees);
}

// The frame-stepped tasks of a behaviour, with bodies supplied by scripts.
engine::TaskHandle StartCoroutine(engine::Behaviour& behaviour, std::shared_ptr<engine::Enumerator> body) {
  // The script's enumerator is wrapped as a task of this behaviour, and the task takes over this
  // share in it. The handle returned is what StopCoroutine expects.
  return behaviour.StartTask(engine::StepEnumerator(std::move(body)));
}
void StopCoroutine(engine::Behaviour& behaviour, const engine::TaskHandle& task) { behaviour.StopTask(task); }
// Covers every task of the behaviour, so tasks that C++ code has started on it with StartTask stop
// along with the scripts' own.
void StopAllCoroutines(engine::Behaviour& behaviour) { behaviour.StopAllTasks(); }
void Delay(engine::Behaviour& behaviour, float seconds, std::function<void()> action) {
  BehaviourExpand::Delay(behaviour, seconds, std::move(action));
}
bool IsRunning(const engine::TaskHandle& task) { return task.Running(); }
engine::WaitForEndOfFrame NewEndOfFrameWait() { return {}; }
engine::WaitForSeconds NewSecondsWait(float seconds) { return {seconds}; }
// Lua holds the wait, so the predicate must not hold Lua.
engine::WaitForCondition NewConditionWait(const luabridge::LuaFunction& predicate) {
  // The weak form is made in the capture, so the closure never holds a strong reference to the
  // function. The predicate is called anew at each check and its result is read as a boolean.
  return {[predicate = luabridge::WeakLuaFunction(predicate)] { return predicate.Invoke<bool>(); }};
}

void PlayParticles(engine::ParticleSystem& particles) { particles.Play(); }
void StopParticles(engine::ParticleSystem& particles, std::optional<bool> withClear) {
  // Left out, withClear counts as true. A script that wants to stop without clearing has to pass
  // false explicitly.
  particles.Stop(withClear.value_or(true));
}

engine::AssetKind KindNamed(const std::optional<std::string>& kind) {
  // These are the names scripts use, and they can differ from the enum's: "TextAsset" stands for
  // Text. A new kind needs an entry here and a mention in the error text below, which lists the
  // names by hand.
  static const std::map<std::string, engine::AssetKind, std::less<>> kinds{
      {"TextAsset", engine::AssetKind::Text},      {"Sprite", engine::AssetKind::Sprite},
      {"AudioClip", engine::AssetKind::AudioClip}, {"Material", engine::AssetKind::Material},
      {"Font", engine::AssetKind::Font},           {"Template", engine::AssetKind::Template},
      {"DataAsset", engine::AssetKind::DataAsset}};
  // No kind at all means any kind, while a name that is not in the table throws. A misspelt kind
  // therefore shows up as an error and not as a failed load.
  if (!kind) return engine::AssetKind::Any;
  const auto found = kinds.find(*kind);
  if (found == kinds.end())
    throw std::invalid_argument("No asset kind \"" + *kind +
                                "\": TextAsset, Sprite, AudioClip, Material, Font, Template or DataAsset");
  return found->second;
}
// Lua receives a plain pointer that owns nothing, so the asset lives as long as the resource store
// keeps it, however long the script holds on to it.
engine::Asset* Load(const std::string& path, const std::optional<std::string>& kind) {
  return engine::Engine::Get().Resources.Load(path, KindNamed(kind)).get();
}
std::vector<engine::Asset*> LoadAll(const std::string& folder, const std::optional<std::string>& kind) {
  // Plain pointers again, as in Load: the list given to the script does not keep its assets alive.
  std::vector<engine::Asset*> assets;
  for (const auto& asset : engine::Engine::Get().Resources.LoadAll(folder, KindNamed(kind)))
    assets.push_back(asset.get());
  return assets;
}

// Asked from a script, which runs inside a frame: the scene changes at the end of that frame.
void LoadScene(const std::string& sceneName) { engine::Engine::Get().Scenes.LoadScene(sceneName); }
std::vector<std::string> BuildList() { return engine::Engine::Get().Scenes.BuildList(); }

// The application and the screen, as the engine was started.
const engine::ApplicationInfo& App() { return engine::Engine::Get().Application; }
engine::RuntimePlatform Platform() { return App().Platform; }
std::string Version() { return App().Version; }
// The paths are turned into text here, since scripts work with strings and know no path type.
std::string DataPath() { return App().DataPath.string(); }
std::string PersistentDataPath() { return App().PersistentDataPath.string(); }
std::string StreamingAssetsPath() { return App().StreamingAssetsPath.string(); }
bool IsEditor() { return App().IsEditor; }
std::string Language() { return App().Language; }
// An exit status outside a byte would reach the shell as another number.
void Quit(const std::optional<int>& exitStatus) {
  const int status = exitStatus.value_or(0);
  // Systems that keep just the low byte would turn 256 into 0, which reads as success, and -1 into
  // 255. Both are refused before the engine is told to quit.
  if (status < 0 || status > 255)
    throw std::invalid_argument("Application.Quit: the exit status must be 0 to 255, got " + std::to_string(status));
  engine::Engine::Get().Quit(status);
}
int ScreenWidth() { return engine::Engine::Get().Screen.Width; }
int ScreenHeight() { return engine::Engine::Get().Screen.Height; }
float ScreenDpi() { return engine::Engine::Get().Screen.Dpi; }

void LogInfo(const std::string& text) { engine::EngineLog::Info(text); }
void LogWarning(const std::string& text) { engine::EngineLog::Warning(text); }
void LogError(const std::string& text) { engine::EngineLog::Error(text); }
void LogException(const std::string& text) { engine::EngineLog::Exception(text); }

// The same binder under another name, which marks the classes below that stand for an enum and
// consist of constants.
template <class Enum>
using EnumBinder = ClassBinder<Enum>;

void BindRootObject(luabridge::LuaEnv& env) {
  // The functions take an Object and look at its real type when called, so this one set of members
  // serves scene objects, components and assets through their base. Instantiate and Destroy are
  // static and refuse the kinds they cannot handle.
  ClassBinder<Object>(env, "Object")
      .Property<&NameOf, &SetNameOf>("name")
      .Method<&Equals>("Equals", {"other"})
      .Method<&HashOf>("GetHashCode")
      .Method<&TypeOf>("GetType")
      .Method<&TextOf>("ToString")
      .StaticFunction<&Instantiate>("Instantiate", {"original", "parent"})
      .StaticFunction<&Destroy>("Destroy", {"object"});
}

// Extend adds members to a class that is already bound, so BindEngineTypes has to run first for
// the scene object, transform, component and behaviour classes.
void BindScene(luabridge::LuaEnv& env) {
  EnumBinder<engine::SendMessageOptions>(env, "SendMessageOptions")
      .Constant("RequireReceiver", engine::SendMessageOptions::RequireReceiver)
      .Constant("DontRequireReceiver", engine::SendMessageOptions::DontRequireReceiver);
  ClassBinder<SceneObject>::Extend(env)
      .LookupByName<&GetComponent>("GetComponent", {"typeName"})
      .Method<&SendMessageTo>("SendMessage", {"methodName", "options"})
      .Method<&SceneObject::DontDestroyOnLoad>("DontDestroyOnLoad")
      .StaticFunction<&CreateObject>("Create", {"name", "parent"});
  // The world position and rotation go through get and set functions, while their local
  // counterparts are bound to the fields of the transform directly. GetChildArray and GetRect are
  // helpers from TransformExpand that appear as ordinary methods.
  ClassBinder<Transform>::Extend(env)
      .Property<&Position, &SetPosition>("position")
      .Property<&Transform::LocalPosition>("localPosition")
      .Property<&Rotation, &SetRotation>("rotation")
      .Property<&Transform::LocalRotation>("localRotation")
      .Property<&EulerAngles, &SetEulerAngles>("eulerAngles")
      .Property<&LocalEulerAngles, &SetLocalEulerAngles>("localEulerAngles")
      .Property<&Transform::LocalScale>("localScale")
      .Property<&Transform::LossyScale>("lossyScale")
      .Property<&ChildCount>("childCount")
      .Method<&GetChild>("GetChild", {"index"})
      .Method<&FindChild>("Find", {"nameOrPath"})
      .Method<&SetParent>("SetParent", {"parent"})
      .Method<&Translate>("Translate", {"translation"})
      .Method<&Rotate>("Rotate", {"eulers"})
      .Method<&TransformExpand::GetChildArray>("GetChildArray")
      .Method<&TransformExpand::GetRect>("GetRect");
  using engine::RectTransform;
  // Adds the layout values alone; position, children and the rest come from Transform, its base.
  ClassBinder<RectTransform>::Extend(env)
      .Property<&RectTransform::AnchoredPosition>("anchoredPosition")
      .Property<&RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D>("anchoredPosition3D")
      .Property<&RectTransform::SizeDelta>("sizeDelta")
      .Property<&RectTransform::AnchorMin>("anchorMin")
      .Property<&RectTransform::AnchorMax>("anchorMax")
      .Property<&RectTransform::Pivot>("pivot");
  // Bound on the base class, so a script can call it on any component whose class derives from
  // Component, not just on the scene object.
  ClassBinder<engine::Component>::Extend(env).LookupByName<&GetComponentOf>("GetComponent", {"typeName"});
  // The task functions sit on Behaviour, so every class bound with it as a base, directly or
  // further down, can run script coroutines.
  ClassBinder<engine::Behaviour>::Extend(env)
      .Property<&engine::Behaviour::IsActiveAndEnabled>("isActiveAndEnabled")
      .Method<&StartCoroutine>("StartCoroutine", {"body"})
      .Method<&StopCoroutine>("StopCoroutine", {"task"})
      .Method<&StopAllCoroutines>("StopAllCoroutines")
      .Method<&Delay>("Delay", {"seconds", "action"});
  // Has no members of its own. Binding it gives a canvas its own class in Lua, with everything
  // Behaviour offers.
  ClassBinder<engine::Canvas>(env, "Canvas", DerivesFrom<engine::Behaviour>);
  // Scripts read and write "color", which is the field Tint in C++. Image and Text inherit it, so
  // the base has to be bound before them.
  ClassBinder<engine::Graphic>(env, "Graphic", DerivesFrom<engine::Behaviour>)
      .Property<&engine::Graphic::Tint>("color")
      .Property<&engine::Graphic::RaycastTarget>("raycastTarget");
  ClassBinder<engine::Image>(env, "Image", DerivesFrom<engine::Graphic>);
  ClassBinder<engine::Text>(env, "Text", DerivesFrom<engine::Graphic>)
      .Property<&engine::Text::Content>("text")
      .Property<&engine::Text::FontSize>("fontSize");
  ClassBinder<engine::CanvasScaler>(env, "CanvasScaler", DerivesFrom<engine::Behaviour>)
      .Property<&engine::CanvasScaler::ReferenceResolution>("referenceResolution")
      .Property<&engine::CanvasScaler::MatchWidthOrHeight>("matchWidthOrHeight");
}

void BindTasks(luabridge::LuaEnv& env) {
  // The handle tells whether its task still runs and nothing else. Stopping it goes through
  // StopCoroutine on the behaviour.
  ClassBinder<engine::TaskHandle>(env, "TaskHandle").Property<&IsRunning>("running");
  ClassBinder<engine::WaitForEndOfFrame>(env, "WaitForEndOfFrame").StaticFunction<&NewEndOfFrameWait>("new");
  ClassBinder<engine::WaitForSeconds>(env, "WaitForSeconds")
      .Field<&engine::WaitForSeconds::Seconds>("seconds")
      .StaticFunction<&NewSecondsWait>("new", {"seconds"});
  // Lua's WaitUntil is the C++ type WaitForCondition, not engine::WaitUntil, the one that C++
  // coroutines await.
  ClassBinder<engine::WaitForCondition>(env, "WaitUntil").StaticFunction<&NewConditionWait>("new", {"predicate"});
  ClassBinder<engine::Enumerator>(env, "Enumerator")
      .Method<&engine::Enumerator::MoveNext>("MoveNext")
      .Method<&engine::Enumerator::Reset>("Reset")
      .Property<&engine::Enumerator::Current>("Current");
}

// Renderer is bound first because SpriteRenderer and SkinnedMeshRenderer derive from it. The other
// components here derive from Behaviour, which is bound before this function runs.
void BindStandIns(luabridge::LuaEnv& env) {
  using engine::Renderer;
  ClassBinder<Renderer>(env, "Renderer", DerivesFrom<engine::Behaviour>)
      .Property<&Renderer::SortingOrder>("sortingOrder")
      .Property<&Renderer::SortingLayerName>("sortingLayerName")
      .Property<&Renderer::IsVisible>("isVisible");
  using engine::SpriteRenderer;
  ClassBinder<SpriteRenderer>(env, "SpriteRenderer", DerivesFrom<Renderer>)
      .Property<&SpriteRenderer::Color>("color")
      .Property<&SpriteRenderer::FlipX>("flipX")
      .Property<&SpriteRenderer::FlipY>("flipY");
  using engine::Camera;
  ClassBinder<Camera>(env, "Camera", DerivesFrom<engine::Behaviour>)
      .Property<&Camera::OrthographicSize>("orthographicSize")
      .Property<&Camera::BackgroundColor>("backgroundColor");
  using engine::SkinnedMeshRenderer;
  ClassBinder<SkinnedMeshRenderer>(env, "SkinnedMeshRenderer", DerivesFrom<Renderer>)
      .Property<&SkinnedMeshRenderer::UpdateWhenOffscreen>("updateWhenOffscreen")
      .Method<&SkinnedMeshRenderer::GetBlendShapeWeight>("GetBlendShapeWeight", {"index"})
      .Method<&SkinnedMeshRenderer::SetBlendShapeWeight>("SetBlendShapeWeight", {"index", "weight"});
  using engine::ParticleSystem;
  // Play and Stop are bound through the local wrappers, and Stop's wrapper supplies the default
  // for withClear. The remaining methods are bound directly.
  ClassBinder<ParticleSystem>(env, "ParticleSystem", DerivesFrom<engine::Behaviour>)
      .Property<&ParticleSystem::Duration>("duration")
      .Property<&ParticleSystem::Loop>("loop")
      .Property<&ParticleSystem::PlayOnAwake>("playOnAwake")
      .Property<&ParticleSystem::IsPlaying>("isPlaying")
      .Property<&ParticleSystem::IsPaused>("isPaused")
      .Property<&ParticleSystem::IsStopped>("isStopped")
      .Property<&ParticleSystem::Time>("time")
      .Property<&ParticleSystem::ParticleCount>("particleCount")
      .Method<&PlayParticles>("Play")
      .Method<&ParticleSystem::Pause>("Pause")
      .Method<&StopParticles>("Stop", {"withClear"})
      .Method<&ParticleSystem::Clear>("Clear")
      .Method<&ParticleSystem::Emit>("Emit", {"count"});
  using engine::Light;
  // The enum is nested inside Light in C++ but stands beside it in Lua, so a script writes
  // LightType.Spot and not Light.LightType.Spot.
  EnumBinder<Light::LightType>(env, "LightType")
      .Constant("Spot", Light::LightType::Spot)
      .Constant("Directional", Light::LightType::Directional)
      .Constant("Point", Light::LightType::Point);
  ClassBinder<Light>(env, "Light", DerivesFrom<engine::Behaviour>)
      .Property<&Light::Type>("type")
      .Property<&Light::Color>("color")
      .Property<&Light::Intensity>("intensity")
      .Property<&Light::Range>("range")
      .Property<&Light::SpotAngle>("spotAngle");
  using engine::VisualEffect;
  EnumBinder<VisualEffect::EffectMode>(env, "EffectMode")
      .Constant("None", VisualEffect::EffectMode::None)
      .Constant("Grayscale", VisualEffect::EffectMode::Grayscale)
      .Constant("Sepia", VisualEffect::EffectMode::Sepia)
      .Constant("Nega", VisualEffect::EffectMode::Nega)
      .Constant("Pixel", VisualEffect::EffectMode::Pixel);
  // Has no None, unlike the effect and blur modes, so a script cannot switch the colour step off
  // by choosing a mode.
  EnumBinder<VisualEffect::ColorMode>(env, "ColorMode")
      .Constant("Multiply", VisualEffect::ColorMode::Multiply)
      .Constant("Fill", VisualEffect::ColorMode::Fill)
      .Constant("Add", VisualEffect::ColorMode::Add)
      .Constant("Subtract", VisualEffect::ColorMode::Subtract);
  EnumBinder<VisualEffect::BlurMode>(env, "BlurMode")
      .Constant("None", VisualEffect::BlurMode::None)
      .Constant("FastBlur", VisualEffect::BlurMode::FastBlur)
      .Constant("MediumBlur", VisualEffect::BlurMode::MediumBlur)
      .Constant("DetailBlur", VisualEffect::BlurMode::DetailBlur);
  // The Lua names follow the enums and not the C++ members: effectMode is Effect, colorMode is
  // ColorFilter and blurMode is Blur. The three factors are written through setters, so a change
  // to how they are stored belongs there.
  ClassBinder<VisualEffect>(env, "VisualEffect", DerivesFrom<engine::Behaviour>)
      .Property<&VisualEffect::Effect>("effectMode")
      .Property<&VisualEffect::EffectFactor, &VisualEffect::SetEffectFactor>("effectFactor")
      .Property<&VisualEffect::ColorFilter>("colorMode")
      .Property<&VisualEffect::ColorFactor, &VisualEffect::SetColorFactor>("colorFactor")
      .Property<&VisualEffect::Blur>("blurMode")
      .Property<&VisualEffect::BlurFactor, &VisualEffect::SetBlurFactor>("blurFactor")
      .Property<&VisualEffect::EffectColor>("effectColor");
}

void BindResources(luabridge::LuaEnv& env) {
  // Has to precede the asset types below, which name it as their base. It derives from Object,
  // whose name and type functions have a branch for assets.
  ClassBinder<engine::Asset>(env, "Asset", DerivesFrom<Object>);
  ClassBinder<engine::TextAsset>(env, "TextAsset", DerivesFrom<engine::Asset>)
      .Property<&engine::TextAsset::Text>("text")
      .Property<&engine::TextAsset::Bytes>("bytes");
  // Needs no members of its own: a script gets one with Resources.Load(path, "Template") and
  // passes it to Object.Instantiate, which accepts nothing else as the original.
  ClassBinder<engine::Template>(env, "Template", DerivesFrom<engine::Asset>);
  using engine::AnimationClip;
  EnumBinder<engine::WrapMode>(env, "WrapMode")
      .Constant("Once", engine::WrapMode::Once)
      .Constant("Loop", engine::WrapMode::Loop)
      .Constant("PingPong", engine::WrapMode::PingPong)
      .Constant("ClampForever", engine::WrapMode::ClampForever);
  ClassBinder<AnimationClip>(env, "AnimationClip", DerivesFrom<engine::Asset>)
      .Property<&AnimationClip::Length>("length")
      .Property<&AnimationClip::FrameRate>("frameRate")
      .Property<&AnimationClip::WrapMode>("wrapMode")
      .Property<&AnimationClip::Legacy>("legacy");
  // ResourceStore identifies the Lua class, and both functions are static and reach the running
  // engine's store themselves. A script therefore calls Resources.Load without having an instance.
  ClassBinder<engine::ResourceStore>(env, "Resources")
      .StaticFunction<&Load>("Load", {"path", "kind"})
      .StaticFunction<&LoadAll>("LoadAll", {"folder", "kind"});
}

void BindSceneManager(luabridge::LuaEnv& env) {
  ClassBinder<engine::SceneManager>(env, "SceneManager")
      .StaticFunction<&LoadScene>("LoadScene", {"sceneName"})
      .StaticFunction<&BuildList>("BuildList");
}

void BindApplication(luabridge::LuaEnv& env) {
  using engine::RuntimePlatform;
  // These constants are what Application.platform is to be compared with, as both use the same C++
  // enum.
  EnumBinder<RuntimePlatform>(env, "RuntimePlatform")
      .Constant("Android", RuntimePlatform::Android)
      .Constant("IPhonePlayer", RuntimePlatform::IPhonePlayer)
      .Constant("WindowsPlayer", RuntimePlatform::WindowsPlayer)
      .Constant("OSXPlayer", RuntimePlatform::OSXPlayer)
      .Constant("LinuxPlayer", RuntimePlatform::LinuxPlayer)
      .Constant("WebGLPlayer", RuntimePlatform::WebGLPlayer)
      .Constant("Editor", RuntimePlatform::Editor);
  // Each property has a reader function and no writer, so scripts cannot change what the engine
  // was started with. Quit is the one member here that acts on the engine.
  ClassBinder<engine::ApplicationInfo>(env, "Application")
      .StaticProperty<&Platform>("platform")
      .StaticProperty<&Version>("version")
      .StaticProperty<&DataPath>("dataPath")
      .StaticProperty<&PersistentDataPath>("persistentDataPath")
      .StaticProperty<&StreamingAssetsPath>("streamingAssetsPath")
      .StaticProperty<&IsEditor>("isEditor")
      .StaticProperty<&Language>("systemLanguage")
      .StaticFunction<&Quit>("Quit", {"exitStatus"});
  ClassBinder<engine::ScreenInfo>(env, "Screen")
      .StaticProperty<&ScreenWidth>("width")
      .StaticProperty<&ScreenHeight>("height")
      .StaticProperty<&ScreenDpi>("dpi");
  // Lua's Debug.Log writes at the info level. Each level has its own function, and each takes one
  // finished text, so the script joins its values first.
  ClassBinder<engine::EngineLog>(env, "Debug")
      .StaticFunction<&LogInfo>("Log", {"message"})
      .StaticFunction<&LogWarning>("LogWarning", {"message"})
      .StaticFunction<&LogError>("LogError", {"message"})
      .StaticFunction<&LogException>("LogException", {"message"});
}

}  // namespace

// Kept apart from BindEngine because the two run at different times: the root has to exist before
// BindEngineTypes derives from it, while BindEngine extends what BindEngineTypes has bound.
void BindEngineRoot(luabridge::LuaEnv& env) { BindRootObject(env); }

void BindEngine(luabridge::LuaEnv& env) {
  // For their base classes, these steps rely on classes bound before this function or on ones they
  // bind themselves, not on each other. A new class that derives from one of another step has to
  // come after that step.
  BindScene(env);
  BindTasks(env);
  BindStandIns(env);
  BindResources(env);
  BindSceneManager(env);
  BindApplication(env);
}

}  // namespace host
