#pragma once
// Components live on scene objects. Behaviours receive the lifecycle callbacks in this order:
// Awake (the creation hook) once, when the component is created on an active object or its
// object is first activated; OnEnable/OnDisable whenever it becomes active-and-enabled or stops
// being so; Start once, before its first FixedUpdate or Update; Update every frame, then
// LateUpdate for those that want it; FixedUpdate at the fixed time step; OnDestroy once, when its object is destroyed.
// The 2D contact and pointer hooks run whenever a contact or a pointer event of its object is reported.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Object.h"
#include "Task.h"

namespace engine {

class Collision2D;
class FieldReader;
class PointerEventData;
class SceneObject;
class Transform;
class WalkCursor;

class Component : public Object {
 public:
  // Components come from a pool by size (BlockPool.h): the behaviours that a scene makes one
  // after another lie one after another, so a walk over them reads memory in order. Main thread
  // only, as every component is made and destroyed there.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  virtual std::string_view TypeName() const = 0;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;

  // Applies the fields authored for this component in a scene or template file.
  virtual void ReadFields(FieldReader& fields);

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
  // The walk of a per-frame hook under way; none outside every walk. Meant for the hook's own
  // body.
  static WalkCursor* CurrentWalk() { return _currentWalk; }

  // Asked once, right after Awake: a behaviour that will never act on a per-frame hook says so
  // and is left out of that walk, which then costs it nothing.
  virtual bool WantsUpdate() const { return true; }
  virtual bool WantsFixedUpdate() const { return true; }
  // Few behaviours act after every Update of the frame, so the late walk is opt-in.
  virtual bool WantsLateUpdate() const { return false; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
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

  friend class WalkCursor;

  inline static WalkCursor* _currentWalk = nullptr;

  int _updateSlot = -1;  // places in the engine's walk lists
  int _fixedUpdateSlot = -1;
  int _lateUpdateSlot = -1;
  // In one byte at the end, so that a derived behaviour's small fields fill the rest of the word.
  bool _enabled : 1 = true;
  bool _awoken : 1 = false;
  bool _started : 1 = false;
  bool _live : 1 = false;  // OnEnable has run and OnDisable has not since
};

// Where a walk of a per-frame hook is. A hook may take the behaviours that the walk would call
// right after it, to run their hook together with its own where that is cheaper than one call
// each (a script binding runs many under one protected call); the walk goes on after the last
// one taken. The engine's walk makes one, which is the walk under way for its life: a walk run
// from inside a hook hands the outer one back when it ends.
class WalkCursor {
 public:
  WalkCursor(const WalkCursor&) = delete;
  WalkCursor& operator=(const WalkCursor&) = delete;
  ~WalkCursor() { Behaviour::_currentWalk = _outer; }

  // The next behaviour that the walk would call now, passing over holes and behaviours that are
  // not live; none at the end of the walk. Behaviours added during the walk wait for the next
  // frame.
  Behaviour* Next() {
    for (; _next < _count; ++_next) {
      // Behaviours lie scattered in memory: fetching the next ones' first lines ahead of time
      // hides most of the wait for them, which is otherwise the largest cost of a walk over many.
      // (A hole prefetches nothing harmful: a prefetch never faults.)
      const std::size_t aheadPlace = _next + PrefetchDistance < _count ? _next + PrefetchDistance : _count - 1;
      const auto ahead = reinterpret_cast<std::uintptr_t>(_items[aheadPlace]);
      __builtin_prefetch(reinterpret_cast<const void*>(ahead));
      __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64));
      Behaviour* behaviour = _items[_next];
      if (behaviour && behaviour->_started && behaviour->_live) return behaviour;
    }
    return nullptr;
  }
  // Takes the behaviour that Next found: the walk does not call it.
  void Take() { ++_next; }

 private:
  friend class Engine;
  explicit WalkCursor(const std::vector<Behaviour*>& items)
      : _items(items), _count(items.size()), _outer(std::exchange(Behaviour::_currentWalk, this)) {}

  static constexpr std::size_t PrefetchDistance = 8;

  // By reference: a hook may add behaviours, which moves the list, but those after _count wait.
  const std::vector<Behaviour*>& _items;
  const std::size_t _count;
  WalkCursor* const _outer;
  std::size_t _next = 0;
};

}  // namespace engine
