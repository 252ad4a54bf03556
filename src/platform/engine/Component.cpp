#include "Component.h"

#include <new>

#include "BlockPool.h"
#include "Engine.h"
#include "Fields.h"
#include "Hooks.h"
#include "SceneObject.h"
#include "TaskScheduler.h"

namespace engine {
namespace {

// Never destroyed: a component of static storage may be destroyed after every other static.
BlockPool& ComponentBlocks() {
  // Blocks of 16 bytes and multiples, the alignment that operator new promises.
  static auto* pool = new BlockPool(16, 512, std::size_t{64} << 10);
  return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  BlockPool& pool = ComponentBlocks();
  if (!pool.Pools(size)) return ::operator new(size);
  void* block = pool.Take(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void Component::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  BlockPool& pool = ComponentBlocks();
  if (pool.Pools(size))
    pool.Give(block, size);
  else
    ::operator delete(block);
}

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
  if (!_awoken || !Owner().ActiveInHierarchy()) return;
  if (enabled && !_live) {
    _live = true;
    InvokeHook([this] { OnEnable(); });
    if (!_started) Engine::Get().QueueStart(*this);
  } else if (!enabled && _live) {
    _live = false;
    InvokeHook([this] { OnDisable(); });
  }
}

TaskHandle Behaviour::StartTask(Task task) { return Engine::Get().Tasks.Start(*this, std::move(task)); }

void Behaviour::StopTask(const TaskHandle& task) { Engine::Get().Tasks.Stop(*this, task); }

void Behaviour::StopAllTasks() { Engine::Get().Tasks.StopAll(*this); }

}  // namespace engine
