#include "SceneObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Component.h"
#include "Engine.h"
#include "Hooks.h"
#include "Layers.h"
#include "TaskScheduler.h"

namespace engine {
namespace {

// Splits "a/b/c" into its first name and the rest.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view path) {
  // "a/b/c" gives "a" and "b/c". Both "a" and "a/" give an empty rest, so a trailing slash makes
  // no difference.
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Levels from the object down to its deepest descendant, the object included. Every tree in the
// engine keeps within the depth limit, so this recursion does as well.
std::size_t Height(const SceneObject& object) {
  std::size_t below = 0;
  for (const auto& child : object.Children()) below = std::max(below, Height(*child));
  return below + 1;
}

}  // namespace

template <class Visit>
void SceneObject::ForEachChild(Visit visit) {
  // Hooks run during a walk may move or destroy children, so the walk goes over a copy and visits
  // each child only if it still exists and is still below this object when its turn comes.
  std::vector<Ref<SceneObject>> children;
  children.reserve(Children().size());
  // A child that a hook adds during the walk is not in this copy; CallDestroyHooks makes up for
  // that by walking again.
  for (const auto& child : Children()) children.emplace_back(child.get());
  for (const auto& child : children)
    if (SceneObject* present = child.Get(); present && present->_parent == this) visit(*present);
}

// Builds the object outside the scene. It belongs to no parent until Place puts it somewhere.
SceneObject::SceneObject(std::string name, bool rectTransform)
    : _name(std::move(name)),
      _transform(rectTransform ? std::make_unique<RectTransform>(*this) : std::make_unique<Transform>(*this)) {}

SceneObject::~SceneObject() {
  // Children go before components, so no child outlives the components it may refer to.
  _children.reset();
  _components.clear();
}

void SceneObject::SendMessage(std::string_view name, SendMessageOptions options) {
  // Receivers are gathered before the first is called, because a call may add or remove components
  // and upset a loop over _components.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& component : _components)
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->AnswersMessage(name))
      receivers.emplace_back(behaviour);
  if (receivers.empty() && options == SendMessageOptions::RequireReceiver)
    EngineLog::Error("SendMessage " + std::string(name) + " has no receiver on \"" + _name + "\"");
  // A receiver may destroy the components after it, which then hear nothing.
  for (const auto& receiver : receivers)
    if (Behaviour* alive = receiver.Get()) InvokeHook([&] { alive->ReceiveMessage(name); });
}

// Placing comes before the refresh because activation depends on the parent: below an inactive
// parent the new object stays inactive.
SceneObject& SceneObject::Create(std::string name, SceneObject* parent, bool rectTransform) {
  SceneObject& created = Place(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), rectTransform)), parent);
  created.RefreshActivation();
  return created;
}

void SceneObject::CheckNesting(const SceneObject& object, const SceneObject* parent) {
  if (!parent) return;
  std::size_t depth = 0;
  for (const SceneObject* above = parent; above; above = above->_parent) ++depth;
  if (depth + Height(object) > MaxDepth)
    throw std::length_error("\"" + object._name + "\" cannot go below \"" + parent->_name +
                            "\": objects nest at most " + std::to_string(MaxDepth) + " levels deep");
}

SceneObject& SceneObject::Place(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  CheckNesting(*object, parent);
  SceneObject& placed = *object;
  if (parent) {
    object->_parent = parent;
    if (!parent->_children) parent->_children = std::make_unique<std::vector<std::unique_ptr<SceneObject>>>();
    parent->_children->push_back(std::move(object));
  } else {
    Engine::Get().AddRoot(std::move(object));
  }
  // Moved out of an object that is going away, it stays; moved into one, it goes with it.
  placed.MarkDestroyed(parent && parent->_destroyPending);
  return placed;
}

void SceneObject::Destroy(SceneObject& object) {
  // Keeps an object from being queued twice. A child of a queued object is only pending, so it can
  // still be queued in its own right.
  if (object._destroyQueued) return;
  object._destroyQueued = true;
  object.MarkDestroyed(true);
  Engine::Get().QueueDestroy(object);
}

// Pending means queued itself or below something that is. Moving a child out of a dying parent
// clears its mark with false, but an object that was queued itself stays pending, and so does
// everything below it.
void SceneObject::MarkDestroyed(bool pending) {
  _destroyPending = pending || _destroyQueued;
  for (const auto& child : Children()) child->MarkDestroyed(_destroyPending);
}

// A plain name matches at any depth, searching each root in turn. With a slash the first part must
// name a root, so "/Menu" finds only a root called Menu.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  const auto& roots = Engine::Get().Roots();
  if (nameOrPath.find('/') == std::string_view::npos) {
    for (const auto& root : roots)
      if (SceneObject* found = root->FindActiveByName(nameOrPath)) return found;
    return nullptr;
  }
  const std::string_view path = nameOrPath.starts_with('/') ? nameOrPath.substr(1) : nameOrPath;
  const auto [first, rest] = SplitPath(path);
  for (const auto& root : roots) {
    if (!root->_activeInHierarchy || root->_destroyPending || root->_name != first) continue;
    SceneObject* found = rest.empty() ? root.get() : root->FindChild(rest);
    // FindChild also returns inactive objects, so the result is tested here. On failure the search
    // goes on to the next root of the same name.
    if (found && found->_activeInHierarchy && !found->_destroyPending) return found;
  }
  return nullptr;
}

// Searches depth first, the object itself before its children. An inactive or pending object ends
// the search of its whole subtree.
SceneObject* SceneObject::FindActiveByName(std::string_view name) {
  if (!_activeInHierarchy || _destroyPending) return nullptr;
  if (_name == name) return this;
  for (const auto& child : Children())
    if (SceneObject* found = child->FindActiveByName(name)) return found;
  return nullptr;
}

// Follows the first child of a matching name and does not back up: with two children "A", of which
// only the second holds "B", "A/B" finds nothing. Inactive children are found too.
SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const auto [first, rest] = SplitPath(nameOrPath);
  for (const auto& child : Children())
    if (child->_name == first) return rest.empty() ? child.get() : child->FindChild(rest);
  return nullptr;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerTable::Count)
    throw std::out_of_range("\"" + _name + "\" cannot go on layer " + std::to_string(layer) + ": layers are 0 to " +
                            std::to_string(LayerTable::Count - 1));
  _layer = layer;
}

SceneObject& SceneObject::Root() {
  SceneObject* top = this;
  while (top->_parent) top = top->_parent;
  return *top;
}

const SceneObject& SceneObject::Root() const { return const_cast<SceneObject*>(this)->Root(); }

// The flag goes on the current root, so calling this on a child keeps the whole tree. A child
// moved to another tree later takes the answer of its new root.
void SceneObject::DontDestroyOnLoad() { Root()._survivesSceneChange = true; }

bool SceneObject::SurvivesSceneChange() const { return Root()._survivesSceneChange; }

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Below an inactive parent only this wish is recorded; the refresh then finds nothing to change
  // and runs no hooks.
  _activeSelf = active;
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  // Objects are refreshed only once they are in the scene, so a top-level one has an active parent.
  const bool parentActive = _parent ? _parent->_activeInHierarchy : true;
  const bool active = _activeSelf && parentActive;
  if (active == _activeInHierarchy) return;
  if (active)
    Activate();
  else
    Deactivate();
}

void SceneObject::Activate() {
  // The whole subtree is active before the first creation hook runs, so a hook can find every
  // object that becomes active with it.
  MarkActive();
  WakeActive();
}

// Sets flags only and runs no hooks. A child that is switched off itself is passed over together
// with its subtree.
void SceneObject::MarkActive() {
  _activeInHierarchy = true;
  for (const auto& child : Children())
    if (child->_activeSelf) child->MarkActive();
}

void SceneObject::WakeActive() {
  Engine& engine = Engine::Get();
  // Indexes, not iterators: a creation hook may add components or children.
  for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i)
    if (auto* behaviour = dynamic_cast<Behaviour*>(_components[i].get())) engine.Wake(*behaviour);
  // A hook may have deactivated this object or the child since the marking, so both flags are
  // tested again before going down.
  ForEachChild([this](SceneObject& child) {
    if (_activeInHierarchy && child._activeInHierarchy) child.WakeActive();
  });
}

void SceneObject::Deactivate() {
  _activeInHierarchy = false;
  Engine& engine = Engine::Get();
  // A disable hook that activates the object again ends this deactivation.
  for (std::size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(_components[i].get());
    if (!behaviour) continue;
    engine.Tasks.StopAll(*behaviour);
    if (behaviour->_live) {
      behaviour->_live = false;
      WalkCursor::NoteChange();
      InvokeHook([behaviour] { behaviour->OnDisable(); });
    }
  }
  ForEachChild([](SceneObject& child) { child.RefreshActivation(); });
}

void SceneObject::CallDestroyHooks() {
  // Set before the hooks: from here SetParent refuses to move this object, and the parent's
  // repeated walk passes it over.
  _destroyHooksRun = true;
  Engine& engine = Engine::Get();
  for (std::size_t i = 0; i < _components.size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(_components[i].get());
    // A behaviour that never awoke gets no OnDestroy. For the others the hook runs before the
    // engine delists them.
    if (!behaviour || !behaviour->_awoken) continue;
    InvokeHook([behaviour] { behaviour->OnDestroy(); });
    engine.Delist(*behaviour);
  }
  // A hook may move an object under this one while it goes; that object goes too, hooks included.
  for (bool visited = true; visited;) {
    visited = false;
    ForEachChild([&visited](SceneObject& child) {
      if (child._destroyHooksRun) return;
      visited = true;
      child.CallDestroyHooks();
    });
  }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before Wake, so a creation hook can reach its object. On an inactive object
  // the component waits for WakeActive.
  component->_owner = this;
  Component& attached = *component;
  _components.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(&attached); behaviour && _activeInHierarchy)
    Engine::Get().Wake(*behaviour);
}

void SceneObject::SetParent(SceneObject* newParent) {
  if (newParent == _parent) return;
  if (_destroyHooksRun) throw std::logic_error("\"" + _name + "\" is being destroyed and cannot move");
  for (SceneObject* above = newParent; above; above = above->_parent)
    if (above == this) throw std::logic_error("\"" + _name + "\" cannot become a child of its own descendant");
  CheckNesting(*this, newParent);
  Place(DetachFromParent(), newParent);
  RefreshActivation();
  // Moved by a creation hook while its old parent was waking, it may be active but not yet awake.
  if (_activeInHierarchy) WakeActive();
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  if (!_parent) return Engine::Get().TakeRoot(*this);
  auto& siblings = *_parent->_children;
  const auto it =
      std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  // Ownership is moved out before the erase; erasing first would destroy this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  _parent = nullptr;
  return self;
}

}  // namespace engine

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* parent = _owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

// Works up the chain by recursion. A parent at (10, 0, 0) with scale 2 and no rotation puts a
// local (1, 0, 0) at (12, 0, 0). Each level walks the chain again for rotation and scale, so the
// cost grows with the square of the depth.
Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  if (!parent) return LocalPosition;
  return parent->Position() + parent->Rotation() * Vector3::Scale(parent->LossyScale(), LocalPosition);
}

void Transform::SetPosition(const Vector3& position) {
  const Transform* parent = Parent();
  if (!parent) {
    LocalPosition = position;
    return;
  }
  // Undoes Position in reverse order: shift, rotation, then scale. With that same parent, a world
  // X of 12 gives 2 and then a local X of 1.
  const Vector3 local = Quaternion::Inverse(parent->Rotation()) * (position - parent->Position());
  const Vector3 scale = parent->LossyScale();
  // A parent squashed flat along an axis leaves that axis of the local position as it is.
  const auto unscale = [](float value, float by, float kept) { return by == 0 ? kept : value / by; };
  LocalPosition = {unscale(local.X, scale.X, LocalPosition.X), unscale(local.Y, scale.Y, LocalPosition.Y),
                   unscale(local.Z, scale.Z, LocalPosition.Z)};
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * LocalRotation : LocalRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Transform* parent = Parent();
  // Chosen so that parent rotation times local rotation gives the wanted one; the order of the
  // factors matters. A parent at 90 degrees and a wanted 120 about the same axis leave 30.
  LocalRotation = parent ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation;
}

// Multiplies scales axis by axis and ignores rotation, so the skew of a turned child below an
// unevenly scaled parent does not show.
Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Vector3::Scale(parent->LossyScale(), LocalScale) : LocalScale;
}

// Scales, then shifts; rotation takes no part. With scale 3 and position 5, a local 2 becomes 11.
Vector3 Transform::ToParent(const Vector3& local) const {
  return {local.X * LocalScale.X + LocalPosition.X, local.Y * LocalScale.Y + LocalPosition.Y,
          local.Z * LocalScale.Z + LocalPosition.Z};
}

Vector3 Transform::PlacedPosition() const {
  Vector3 point = Vector3::Zero();
  // The first step turns the origin into this transform's local position, and each further step
  // applies one parent. The qualified call uses Transform's own rule even where a derived class
  // has another.
  for (const Transform* step = this; step; step = step->Parent()) point = step->Transform::ToParent(point);
  return point;
}

// Reverses ToParent: with scale 3 and position 5, 11 gives 2. A zero scale divides to infinity or
// NaN, which the finite test reports as false; local has been overwritten by then.
bool Transform::FromParent(const Vector3& parent, Vector3& local) const {
  local = {(parent.X - LocalPosition.X) / LocalScale.X, (parent.Y - LocalPosition.Y) / LocalScale.Y,
           (parent.Z - LocalPosition.Z) / LocalScale.Z};
  return std::isfinite(local.X) && std::isfinite(local.Y) && std::isfinite(local.Z);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 point = ToParent(local);
  // A transform laid over the screen ends the chain, so nothing above it moves the point.
  const Transform* above = LaidOverScreen() ? nullptr : Parent();
  return above ? above->TransformPoint(point) : point;
}

bool Transform::InverseTransformPoint(const Vector3& world, Vector3& local) const {
  Vector3 parent = world;
  const Transform* above = LaidOverScreen() ? nullptr : Parent();
  // The parents are undone first, outermost before inner, then this transform: the reverse of
  // TransformPoint. One level that cannot be undone fails the whole call, and local is then not to
  // be used.
  if (above && !above->InverseTransformPoint(world, parent)) return false;
  return FromParent(parent, local);
}

}  // namespace engine
