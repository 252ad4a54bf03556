#include "Scenes.h"

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "Component.h"
#include "Engine.h"
#include "Fields.h"
#include "JsonFile.h"
#include "SceneObject.h"
#include "Template.h"
#include "TypeRegistry.h"

namespace engine {
namespace {

// The builder recurses once per level too.
constexpr std::size_t MaxNestingDepth = SceneObject::MaxDepth;

}  // namespace

// Builds authored objects outside the scene, applies their fields once the whole tree exists
// (so references between objects resolve), and only then lets them enter the scene.
class SceneBuilder {
 public:
  explicit SceneBuilder(std::string file) : _file(std::move(file)) {}

  // where: the path of the parent object, empty at the top level; index counts from 1; depth: 1 at
  // the top level.
  std::unique_ptr<SceneObject> Build(const nlohmann::json& authored, const std::string& where, std::size_t index,
                                     std::size_t depth = 1) {
    const std::string unnamed = where.empty() ? "object " + std::to_string(index)
                                              : "child " + std::to_string(index) + " of object \"" + where + "\"";
    if (!authored.is_object()) Fail(unnamed, "an object must be a JSON object");
    if (!authored.contains("name") || !authored["name"].is_string()) Fail(unnamed, "an object needs a \"name\" text");
    const std::string name = authored["name"].get<std::string>();
    const std::string path = where.empty() ? name : where + "/" + name;
    const std::string place = "object \"" + path + "\"";
    // Checked once the name is known, so the message says which object holds the stray key.
    static const std::set<std::string, std::less<>> keys{"name",      "active",     "layer",   "rect",
                                                         "transform", "components", "children"};
    for (const auto& [key, value] : authored.items())
      if (!keys.contains(key)) Fail(place, "unknown key \"" + key + "\"");
    if (depth > MaxNestingDepth) Fail(place, "objects nest deeper than " + std::to_string(MaxNestingDepth) + " levels");

    const nlohmann::json& rect = MemberOrNull(authored, "rect");
    std::unique_ptr<SceneObject> object(new SceneObject(name, !rect.is_null() && rect != false));
    // Keys of the object itself; the key check above already rejected unknown ones.
    FieldReader flags(_file + ": " + place, authored);
    flags.Read("active", object->_activeSelf);
    flags.Read("layer", object->_layer);
    ReadTransform(*object, MemberOrNull(authored, "transform"), rect, place);

    const nlohmann::json& components = List(authored, "components", place);
    for (std::size_t i = 0; i < components.size(); ++i)
      AddComponent(*object, components[i], place + ": component " + std::to_string(i + 1));

    const nlohmann::json& children = List(authored, "children", place);
    for (std::size_t i = 0; i < children.size(); ++i)
      SceneObject::Place(Build(children[i], path, i + 1, depth + 1), object.get());
    return object;
  }

  void ApplyFields(const std::vector<SceneObject*>& tops) {
    const auto resolve = [&tops](std::string_view path) -> SceneObject* {
      const auto slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      for (SceneObject* top : tops)
        if (top->Name() == first) return slash == std::string_view::npos ? top : top->FindChild(path.substr(slash + 1));
      return nullptr;
    };
    for (const auto& pending : _fields) {
      FieldReader fields(_file + ": " + pending.Where, *pending.Fields, resolve);
      pending.Target->ReadFields(fields);
      fields.RejectUnknown();
    }
  }

 private:
  struct PendingFields {
    Component* Target;
    const nlohmann::json* Fields;  // in the authored file, which outlives the builder
    std::string Where;
  };

  // A list member of an authored object; an absent one is an empty list.
  const nlohmann::json& List(const nlohmann::json& authored, std::string_view key, const std::string& place) const {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& list = MemberOrNull(authored, key);
    if (list.is_null()) return empty;
    if (!list.is_array()) Fail(place, "\"" + std::string(key) + "\" must be a list");
    return list;
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AuthoringError(_file + (where.empty() ? "" : ": " + where) + ": " + what);
  }

  void ReadTransform(SceneObject& object, const nlohmann::json& transform, const nlohmann::json& rect,
                     const std::string& place) {
    FieldReader placement(_file + ": " + place + ": transform", transform);
    Transform& target = object.GetTransform();
    placement.Read("position", target.LocalPosition);
    placement.Read("scale", target.LocalScale);
    placement.Read("rotation", target.LocalRotation);
    placement.RejectUnknown();
    if (rect.is_object()) {
      RectTransform& area = *object.GetRectTransform();
      FieldReader fields(_file + ": " + place + ": rect", rect);
      fields.Read("anchorMin", area.AnchorMin);
      fields.Read("anchorMax", area.AnchorMax);
      fields.Read("pivot", area.Pivot);
      fields.Read("sizeDelta", area.SizeDelta);
      fields.Read("anchoredPosition", area.AnchoredPosition);
      fields.RejectUnknown();
    } else if (!rect.is_null() && !rect.is_boolean()) {
      Fail(place, "\"rect\" must be an object or true");
    }
  }

  void AddComponent(SceneObject& object, const nlohmann::json& authored, const std::string& where) {
    if (!authored.is_object() || !authored.contains("type") || !authored["type"].is_string())
      Fail(where, "a component needs a \"type\" text");
    const std::string type = authored["type"].get<std::string>();
    const std::string place = where + " (" + type + ")";
    for (const auto& [key, value] : authored.items())
      if (key != "type" && key != "enabled" && key != "fields") Fail(place, "unknown key \"" + key + "\"");
    std::unique_ptr<Component> component = TypeRegistry<Component>::Create(type);
    if (!component) Fail(place, "unknown component type \"" + type + "\"");
    component->_owner = &object;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
      FieldReader flags(_file + ": " + place, authored);
      bool enabled = behaviour->_enabled;
      flags.Read("enabled", enabled);
      behaviour->_enabled = enabled;
    }
    _fields.push_back({component.get(), &MemberOrNull(authored, "fields"), place});
    object._components.push_back(std::move(component));
  }

  std::string _file;
  std::vector<PendingFields> _fields;

 public:
  // Puts a built object into the scene, at the top level or as the last child of parent.
  static SceneObject& Enter(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    return SceneObject::Place(std::move(object), parent);
  }
  // Every active object of the batch is active before the first creation hook runs.
  static void Awaken(const std::vector<Ref<SceneObject>>& objects) {
    for (const auto& object : objects)
      if (SceneObject* entered = object.Get();
          entered && entered->_activeSelf && (!entered->_parent || entered->_parent->_activeInHierarchy))
        entered->MarkActive();
    for (const auto& object : objects)
      if (SceneObject* entered = object.Get(); entered && entered->_activeInHierarchy) entered->WakeActive();
  }
};

namespace {

// Builds every object of a file and hands them to place, which puts them into the scene.
template <class Place>
void BuildAndPlace(const std::string& file, const std::vector<const nlohmann::json*>& authored, Place place) {
  SceneBuilder builder(file);
  std::vector<std::unique_ptr<SceneObject>> built;
  std::vector<SceneObject*> tops;
  for (const auto* object : authored) {
    built.push_back(builder.Build(*object, "", built.size() + 1));
    tops.push_back(built.back().get());
  }
  builder.ApplyFields(tops);
  for (auto& object : built) place(std::move(object));
}

}  // namespace

SceneManager::SceneManager(std::filesystem::path scenesFolder) : _folder(std::move(scenesFolder)) {}

SceneManager::~SceneManager() = default;

std::filesystem::path SceneManager::SceneFile(std::string_view name) const {
  return _folder / (std::string(name) + ".scene.json");
}

std::vector<std::string> SceneManager::BuildList() const {
  const std::filesystem::path file = _folder / "SceneList.json";
  const nlohmann::json list = ReadJsonFile(file);
  std::vector<std::string> scenes;
  FieldReader fields(file.string(), list);
  fields.Read("scenes", scenes);
  fields.RejectUnknown();
  return scenes;
}

SceneManager::PendingScene SceneManager::Build(std::string_view name, double* loadSeconds) const {
  const std::filesystem::path file = SceneFile(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw std::runtime_error("Scene \"" + std::string(name) + "\" not found: no file " + file.string());
  const nlohmann::json scene = ReadJsonFile(file);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array() ||
      scene.size() != (scene.contains("loadSeconds") ? 2u : 1u))
    throw AuthoringError(file.string() + ": a scene is {\"objects\": [...]}, with an optional \"loadSeconds\"");
  FieldReader settings(file.string(), scene);
  double seconds = 0;
  settings.Read("loadSeconds", seconds);
  if (!(seconds >= 0)) settings.Fail("loadSeconds", "0 or more seconds expected");
  if (loadSeconds) *loadSeconds = seconds;
  std::vector<const nlohmann::json*> objects;
  for (const auto& object : scene["objects"]) objects.push_back(&object);

  // Build first: a scene that cannot be built must not take the current one down.
  std::vector<std::unique_ptr<SceneObject>> built;
  BuildAndPlace(file.string(), objects,
                [&built](std::unique_ptr<SceneObject> object) { built.push_back(std::move(object)); });
  return PendingScene{std::string(name), std::move(built)};
}

void SceneManager::LoadScene(std::string_view name) {
  _pending = Build(name, nullptr);
  if (!Engine::Get().InFrame()) EnterPendingScene();
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  PendingScene scene = Build(name, &load->_loadSeconds);
  load->_name = std::move(scene.Name);
  load->_objects = std::move(scene.Objects);
  load->_requestedAt = Engine::Get().Time.Time;
  _loads.push_back(load);
  return load;
}

void SceneManager::BeginFrame() {
  for (const auto& load : _loads) load->_allowedAtFrameStart = load->AllowSceneActivation;
}

void SceneManager::TakeReadyLoad() {
  if (_pending || _loads.empty()) return;
  SceneLoad& load = *_loads.front();
  if (!load.Ready() || !load._allowedAtFrameStart || !load.AllowSceneActivation) return;
  _pending = PendingScene{load._name, std::move(load._objects)};
  load._done = true;
  _loads.erase(_loads.begin());
}

void SceneManager::EnterPendingScene() {
  TakeReadyLoad();
  // One scene per call: a hook of this change that asks for another scene runs inside a
  // callback, so that one waits for the end of the next frame.
  if (!_pending) return;
  PendingScene scene = std::move(*_pending);
  _pending.reset();
  Engine::Get().DestroySceneObjects();
  _activeScene = scene.Name;
  std::vector<Ref<SceneObject>> entered;
  for (auto& object : scene.Objects) entered.emplace_back(&SceneBuilder::Enter(std::move(object), nullptr));
  // Creation hooks run once every object of the scene is in place, so each can find the others.
  SceneBuilder::Awaken(entered);
}

bool SceneLoad::Ready() const { return Engine::Get().Time.Time - _requestedAt >= _loadSeconds; }

float SceneLoad::Progress() const {
  constexpr float ReadyProgress = 0.9f;
  if (_done) return 1;
  if (Ready()) return ReadyProgress;
  return ReadyProgress * static_cast<float>((Engine::Get().Time.Time - _requestedAt) / _loadSeconds);
}

SceneObject& Instantiate(const Template& authored, SceneObject* parent) {
  SceneObject* instance = nullptr;
  BuildAndPlace(authored.File().string(), {&authored.Tree}, [&](std::unique_ptr<SceneObject> object) {
    instance = &SceneBuilder::Enter(std::move(object), parent);
  });
  SceneBuilder::Awaken({Ref<SceneObject>(instance)});
  return *instance;
}

}  // namespace engine
