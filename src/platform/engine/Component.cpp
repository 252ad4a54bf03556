/*
 * Keeps a behaviour's enabled flag, its live state and the engine's lists in step. Tasks are
 * handed to the engine's scheduler with the behaviour as their owner, which lets the destructor
 * stop them all.
 */
#include "Component.h"

#include "Engine.h"
#include "Fields.h"
#include "Hooks.h"
#include "SceneObject.h"
#include "TaskScheduler.h"

namespace engine {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::ReadFields(FieldReader&) {}

Behaviour::~Behaviour() {
  // Freed by any path that skipped its destroy hooks, it still leaves the walks and its tasks.
  if (!Engine::Exists()) return;
  Engine::Get().Tasks.StopAll(*this);
  Engine::Get().Delist(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return _live; }

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Until it is awake on an active object only the flag changes; Engine::Wake reads it later.
  if (!_awoken || !Owner().ActiveInHierarchy()) return;
  if (enabled && !_live) {
    // Set before the hook, so an OnEnable that disables its own behaviour still gets OnDisable.
    _live = true;
    WalkCursor::NoteChange();
    InvokeHook([this] { OnEnable(); });
    if (!_started) Engine::Get().QueueStart(*this);
  } else if (!enabled && _live) {
    _live = false;
    WalkCursor::NoteChange();
    InvokeHook([this] { OnDisable(); });
  }
}

TaskHandle Behaviour::StartTask(Task task) { return Engine::Get().Tasks.Start(*this, std::move(task)); }

void Behaviour::StopTask(const TaskHandle& task) { Engine::Get().Tasks.Stop(*this, task); }

void Behaviour::StopAllTasks() { Engine::Get().Tasks.StopAll(*this); }

}  // namespace engine
