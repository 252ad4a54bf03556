#pragma once
// Components live on scene objects. Behaviours receive the lifecycle callbacks in this order:
// Awake (the creation hook) once, when the component is created on an active object or its
// object is first activated; OnEnable/OnDisable whenever it becomes active-and-enabled or stops
// being so; Start once, before its first FixedUpdate or Update; Update every frame, then
// LateUpdate; FixedUpdate at the fixed time step; OnDestroy once, when its object is destroyed.
// The engine walks a behaviour for the per-frame hooks (Update, FixedUpdate, LateUpdate) that its
// class overrides, found when it is made (Component::Make), and for no other.
// The 2D contact and pointer hooks run whenever a contact or a pointer event of its object is reported.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "BlockPool.h"
#include "Object.h"
#include "Task.h"

namespace engine {

class Collision2D;
class FieldReader;
class PointerEventData;
class SceneObject;
class Transform;
class WalkCursor;

// Pooled: the behaviours that a scene makes one after another lie one after another, so a walk
// over them reads memory in order.
class Component : public Object, public Pooled<Component> {
 public:
  virtual std::string_view TypeName() const = 0;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;

  // Applies the fields authored for this component in a scene or template file.
  virtual void ReadFields(FieldReader& fields);

  // The one way components are made (SceneObject::AddComponent, the type registry): a behaviour
  // learns here which per-frame hooks its class overrides.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args);

 private:
  friend class SceneObject;
  friend class SceneBuilder;
  SceneObject* _owner = nullptr;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the task's first step at once, inside this call; later steps run on later frames.
  // The task stops when this component's object is deactivated or destroyed.
  TaskHandle StartTask(Task task);
  // Stops one of this behaviour's tasks; a finished task or another behaviour's is left alone.
  void StopTask(const TaskHandle& task);
  void StopAllTasks();

 protected:
  // The per-frame walks that list a behaviour.
  struct FrameWalks {
    bool Update = false;
    bool FixedUpdate = false;
    bool LateUpdate = false;
  };
  // By default the walks of the hooks its class overrides. A behaviour that knows only once it
  // is made which of them it acts on (a script binding, by the functions of its script) says so
  // from Awake at the latest: the walks list it right after Awake, and a walk it is not in costs
  // it nothing.
  void SetFrameWalks(FrameWalks walks) {
    _inUpdateWalk = walks.Update;
    _inFixedUpdateWalk = walks.FixedUpdate;
    _inLateUpdateWalk = walks.LateUpdate;
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  // What the walk of Update calls. A behaviour whose Update can run those of the behaviours that
  // the walk reaches next more cheaply together with its own takes them from walk here.
  virtual void UpdateInWalk(WalkCursor& walk);
  virtual void FixedUpdate() {}
  // After every Update and the tasks' frame waits of the frame.
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(Collision2D&) {}
  virtual void OnCollisionStay2D(Collision2D&) {}
  virtual void OnCollisionExit2D(Collision2D&) {}
  // Messages sent by name (SceneObject::SendMessage): a behaviour receives the names it answers.
  virtual bool AnswersMessage(std::string_view) const { return false; }
  virtual void ReceiveMessage(std::string_view) {}

 public:
  // Public, as scripts may forward an event exactly as the pointer would.
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}

 private:
  friend class SceneObject;
  friend class SceneBuilder;
  friend class Engine;
  friend class Physics2D;

  friend class Component;
  friend class WalkCursor;
  template <class T>
  friend struct OverriddenHooks;

  int _updateSlot = -1;  // places in the engine's walk lists
  int _fixedUpdateSlot = -1;
  int _lateUpdateSlot = -1;
  // In one byte at the end, so that a derived behaviour's small fields fill the rest of the word.
  bool _enabled : 1 = true;
  bool _awoken : 1 = false;
  bool _started : 1 = false;
  bool _live : 1 = false;  // OnEnable has run and OnDisable has not since
  bool _inUpdateWalk : 1 = false;
  bool _inFixedUpdateWalk : 1 = false;
  bool _inLateUpdateWalk : 1 = false;
};

// Where a walk of a per-frame hook is. A hook may take the behaviours that the walk would call
// right after it, to run their hook together with its own where that is cheaper than one call
// each (a script binding runs many under one protected call); the walk goes on after the last
// one taken.
class WalkCursor {
 public:
  // How often anything that decides what a walk gives next has changed: a walk list, whether a
  // behaviour is live or started, or what a hook that takes behaviours reads of them. A hook that
  // remembers what a walk gave it may replay that while this reads the same.
  static std::uint64_t Changes() { return _changes; }
  static void NoteChange() { ++_changes; }

  WalkCursor(const WalkCursor&) = delete;
  WalkCursor& operator=(const WalkCursor&) = delete;

  // The next behaviour that the walk would call now, passing over holes and behaviours that are
  // not live; none at the end of the walk. Behaviours added during the walk wait for the next
  // frame.
  Behaviour* Next() { return Find(_items, _next, _count); }
  // Takes the behaviour that Next found: the walk does not call it.
  void Take() { ++_next; }
  // Where Next looks first, and where the walk ends.
  std::size_t Place() const { return _next; }
  std::size_t Count() const { return _count; }

  // The walk from where it stands, for a hook that takes behaviours between calls that may run
  // any code: it keeps its place in itself, which a compiler may hold in registers across those
  // calls where it must read the walk's own again after each, and gives the walk only the places
  // it takes. The walk must not move on while this reads it.
  class Ahead {
   public:
    explicit Ahead(WalkCursor& walk) : _walk(walk), _items(walk._items), _next(walk._next), _count(walk._count) {}
    Behaviour* Next() { return Find(_items, _next, _count); }
    void Take() { _walk._next = ++_next; }
    // Takes the behaviour at place, which Next would find now.
    void TakeAt(std::size_t place) { _walk._next = _next = place + 1; }

   private:
    WalkCursor& _walk;
    const std::vector<Behaviour*>& _items;
    std::size_t _next;
    std::size_t _count;
  };

 private:
  friend class Engine;
  explicit WalkCursor(const std::vector<Behaviour*>& items) : _items(items), _count(items.size()) {}

  static constexpr std::size_t PrefetchDistance = 8;

  static Behaviour* Find(const std::vector<Behaviour*>& items, std::size_t& next, std::size_t count) {
    for (; next < count; ++next) {
      // Behaviours lie scattered in memory: fetching the next ones' first lines ahead of time
      // hides most of the wait for them, which is otherwise the largest cost of a walk over many.
      // (A hole prefetches nothing harmful: a prefetch never faults.)
      if (const std::size_t aheadPlace = next + PrefetchDistance; aheadPlace < count) {
        const auto ahead = reinterpret_cast<std::uintptr_t>(items[aheadPlace]);
        __builtin_prefetch(reinterpret_cast<const void*>(ahead));
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
      }
      Behaviour* behaviour = items[next];
      if (behaviour && behaviour->_started && behaviour->_live) return behaviour;
    }
    return nullptr;
  }

  // By reference: a hook may add behaviours, which moves the list, but those after _count wait.
  const std::vector<Behaviour*>& _items;
  const std::size_t _count;
  std::size_t _next = 0;
  inline static std::uint64_t _changes = 0;
};

inline void Behaviour::UpdateInWalk(WalkCursor&) { Update(); }

// Which per-frame hooks class T overrides, itself or through a base below Behaviour: a hook that
// no class of them declares names Behaviour's own. Derived from T, so that it may name T's
// protected hooks.
template <class T>
struct OverriddenHooks : T {
  template <auto Own, auto Named>
  static constexpr bool Overridden = !std::is_same_v<decltype(Own), decltype(Named)>;

  static constexpr Behaviour::FrameWalks Walks() {
    return {.Update = Overridden<&Behaviour::Update, &OverriddenHooks::Update> ||
                      Overridden<&Behaviour::UpdateInWalk, &OverriddenHooks::UpdateInWalk>,
            .FixedUpdate = Overridden<&Behaviour::FixedUpdate, &OverriddenHooks::FixedUpdate>,
            .LateUpdate = Overridden<&Behaviour::LateUpdate, &OverriddenHooks::LateUpdate>};
  }
};

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Behaviour, T>) made->Behaviour::SetFrameWalks(OverriddenHooks<T>::Walks());
  return made;
}

}  // namespace engine
