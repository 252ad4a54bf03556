#pragma once
// Base of everything the engine owns (scene objects, components, assets) and the reference that
// notices when its target is gone. Components found in the scene are referenced, not owned, so
// every holder that can outlive its target keeps a Ref instead of a raw pointer.
#include <string_view>

#include "Life.h"

namespace engine {

class Object {
 public:
  Object() : _life(Lives::Begin()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { Lives::End(_life); }

  LifeToken Life() const { return _life; }

 protected:
  // For an object whose storage is reused: every Ref to its former use (and every Lua value of
  // it) then sees it gone.
  void StartNewLife() {
    Lives::End(_life);
    _life = Lives::Begin();
  }

 private:
  LifeToken _life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : _target(target) {  // NOLINT: implicit by design, like a pointer
    if (target) _life = target->Life();
  }

  T* Get() const { return _life.Alive() ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  T* _target = nullptr;
  LifeToken _life;
};

// The simple class name of a registered engine or host type: the key of the component and
// data-asset registries, of the system and panel registries, and of data assets in the store.
#define ENGINE_TYPE_NAME(Name)                         \
 public:                                               \
  static constexpr std::string_view ClassName = #Name; \
  std::string_view TypeName() const override { return ClassName; }

}  // namespace engine
