#pragma once
// What a value tween writes each value through: any callable of one value, as a std::function
// holds it, but called with the value itself instead of a reference to it, and without a test
// for emptiness before the call (an empty one calls a target that throws, as an empty
// std::function does). A frame of many running tweens does little beside these calls. Small
// callables (up to two pointers, movable without throwing) are held in place, others on the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

template <class T>
class ValueSetter {
 public:
  ValueSetter() noexcept = default;
  ValueSetter(std::nullptr_t) noexcept {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, ValueSetter> && std::is_invocable_v<std::decay_t<F>&, T>)
      ValueSetter(F&& function) {
    using Target = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const Target&>)
      if (!static_cast<bool>(function)) return;  // an empty std::function or a null pointer
    if constexpr (HeldInPlace<Target>) {
      new (&_storage) Target(std::forward<F>(function));
      _call = [](const Storage& storage, T value) { (*const_cast<Target*>(InPlace<Target>(storage)))(value); };
      _move = [](Storage& from, Storage* to) noexcept {
        Target* held = InPlace<Target>(from);
        if (to) new (to) Target(std::move(*held));
        held->~Target();
      };
    } else {
      new (&_storage) Target*(new Target(std::forward<F>(function)));
      _call = [](const Storage& storage, T value) { (**InPlace<Target*>(storage))(value); };
      _move = [](Storage& from, Storage* to) noexcept {
        Target* held = *InPlace<Target*>(from);
        if (to)
          new (to) Target*(held);
        else
          delete held;
      };
    }
  }
  ValueSetter(ValueSetter&& other) noexcept { TakeFrom(other); }
  ValueSetter& operator=(ValueSetter&& other) noexcept {
    if (this != &other) {
      Clear();
      TakeFrom(other);
    }
    return *this;
  }
  ~ValueSetter() { Clear(); }

  explicit operator bool() const { return _move != nullptr; }
  void operator()(T value) const { _call(_storage, value); }

 private:
  struct alignas(void*) Storage {
    std::byte Bytes[2 * sizeof(void*)];
  };
  template <class Target>
  static constexpr bool HeldInPlace =
      sizeof(Target) <= sizeof(Storage) &&
      alignof(Target) <= alignof(Storage) && std::is_nothrow_move_constructible_v<Target>;
  template <class Target>
  static Target* InPlace(const Storage& storage) {
    return std::launder(reinterpret_cast<Target*>(const_cast<Storage*>(&storage)));
  }
  static void CallEmpty(const Storage&, T) { throw std::bad_function_call(); }

  // Moves the held callable into to, or destroys it when to is none.
  using Mover = void (*)(Storage& from, Storage* to) noexcept;

  void TakeFrom(ValueSetter& other) noexcept {
    if (!other._move) return;
    other._move(other._storage, &_storage);
    _call = std::exchange(other._call, &CallEmpty);
    _move = std::exchange(other._move, nullptr);
  }
  void Clear() noexcept {
    if (_move) _move(_storage, nullptr);
    _call = &CallEmpty;
    _move = nullptr;
  }

  Storage _storage;
  void (*_call)(const Storage&, T) = &CallEmpty;
  Mover _move = nullptr;
};

}  // namespace tween
