#pragma once
// A node of the scene tree: name, activation, layer, parent and ordered children, ordered
// components and a transform. Searches see active objects only, as the engine's do.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BlockPool.h"
#include "Component.h"
#include "ComponentList.h"
#include "Engine.h"
#include "Object.h"
#include "Transform.h"

namespace engine {

class Engine;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class SceneObject : public Object, public Pooled<SceneObject> {
 public:
  // Authored trees are UI hierarchies of a few dozen levels at most. The engine's walks of the tree
  // (activation, destruction, searches) recurse once per level; at this depth they stay far within
  // the main thread's stack, also under the sanitizers, where 3,000 levels overflowed it. A file,
  // a script or a template placed under a parent that would nest objects deeper is refused.
  static constexpr std::size_t MaxDepth = 100;

  // Creates an active object at the top level of the scene, or as the last child of parent.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr, bool rectTransform = false);
  // Destroys the object and its descendants at the end of the current frame.
  static void Destroy(SceneObject& object);
  // Active object by name (anywhere, depth first) or by path from a top-level object ("Game/Canvas").
  static SceneObject* Find(std::string_view nameOrPath);

  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }
  // Raises std::out_of_range for a number outside the layer table's 0 to LayerTable::Count - 1.
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool Destroyed() const { return _destroyPending; }

  SceneObject* Parent() const { return _parent; }
  SceneObject& Root();
  const SceneObject& Root() const;
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children ? *_children : NoChildren; }
  // Moves the object under newParent (the top level for none) as its last child. The local
  // placement is kept; there is no world space to preserve in a headless engine.
  void SetParent(SceneObject* newParent);
  // Direct child by name, or a path of names below this object; inactive children included.
  SceneObject* FindChild(std::string_view nameOrPath) const;

  Transform& GetTransform() const { return *_transform; }
  RectTransform* GetRectTransform() const { return dynamic_cast<RectTransform*>(_transform.get()); }

  // Marks the object's top-level ancestor, with all its descendants, to survive scene changes.
  void DontDestroyOnLoad();
  bool SurvivesSceneChange() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = Component::Make<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  const ComponentList& Components() const { return _components; }

  // Delivers the message to every behaviour of this object that answers its name, enabled or not,
  // in component order. An error a receiver raises is logged and ends only that receiver. A
  // message that requires a receiver and finds none is an error the engine logs.
  void SendMessage(std::string_view name, SendMessageOptions options = SendMessageOptions::RequireReceiver);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components)
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive objects are skipped.
  template <class T>
  T* GetComponentInChildren() const {
    if (!_activeInHierarchy) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : Children())
      if (auto* found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class SceneBuilder;

  SceneObject(std::string name, bool rectTransform);
  // The one way an object without a parent gets one: the top level of the scene, or the last child
  // of parent, which may be a built object not yet in the scene. It goes with a parent that is to
  // be destroyed.
  static SceneObject& Place(std::unique_ptr<SceneObject> object, SceneObject* parent);
  // Raises std::length_error when object under parent would nest deeper than MaxDepth.
  static void CheckNesting(const SceneObject& object, const SceneObject* parent);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActivation();
  void Activate();
  void MarkActive();
  void WakeActive();
  void Deactivate();
  void MarkDestroyed(bool pending);
  template <class Visit>
  void ForEachChild(Visit visit);
  void CallDestroyHooks();
  SceneObject* FindActiveByName(std::string_view name);
  std::unique_ptr<SceneObject> DetachFromParent();

  std::string _name;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;  // true once it is placed in an active hierarchy
  bool _survivesSceneChange = false;
  bool _destroyQueued = false;    // Destroy was asked for this very object
  bool _destroyPending = false;   // it or an ancestor is to be destroyed at the end of the frame
  bool _destroyHooksRun = false;  // its destruction has begun
  SceneObject* _parent = nullptr;
  std::size_t _rootSlot = 0;      // its place in the engine's top-level list, while it has no parent
  std::uint64_t _rootSerial = 0;  // the order in which top-level objects were placed, never reused
  // Most objects have none, so the list is made with the first.
  static inline const std::vector<std::unique_ptr<SceneObject>> NoChildren;
  std::unique_ptr<std::vector<std::unique_ptr<SceneObject>>> _children;
  ComponentList _components;
  std::unique_ptr<Transform> _transform;
};

template <class T>
T* Engine::FindObjectOfType() const {
  for (const auto& root : Roots())
    if (auto* found = root->GetComponentInChildren<T>()) return found;
  return nullptr;
}

}  // namespace engine
