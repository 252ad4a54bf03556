#pragma once
// The hot state of value tweens, which the manager keeps apart from the tweens, in one lane per
// value type and in creation order: a frame of many running tweens then walks contiguous memory
// and makes one indirect call per tween, its setter's.
//
// The start, the change and the setter of a value tween live in its step alone. While the step
// is quick the manager moves it on its own, and its position is the tween's; the rest of it is
// a copy of the tween's settings, taken when it became quick. The tween settles its step (takes
// its position back and stops it being quick) before anything changes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Ease.h"
#include "TweenEnums.h"
#include "ValueSetter.h"

namespace tween {

class Tween;
struct TweenTarget;

struct RunningStep {
  static constexpr int EaseSlots = static_cast<int>(LastEase) + 1;
  static constexpr int FirstPlainMode = 1 + UpdateTypeCount;
  static_assert(FirstPlainMode + UpdateTypeCount * EaseSlots <= UINT8_MAX + 1);

  Tween* Owner = nullptr;               // none once the tween is recycled
  const TweenTarget* Target = nullptr;  // when it has one: a destroyed target is not written to
  // The tween's own ease when it is no named one (a curve or a function). A named one is copied
  // into the step, which then reads nothing of its tween, in fewer bytes than a whole setting:
  // a frame of many steps reads them all.
  const EaseSetting* CustomEase = nullptr;
  float OvershootOrAmplitude = 0;
  float Period = 0;
  float Position = 0;  // within the loop
  float Duration = 0;
  float Increments = 0;        // the whole changes that incremental loops add on top
  std::uint8_t NamedEase = 0;  // an Ease, in a byte that fills the word with the ones below
  bool Independent = false;
  bool Backwards = false;  // an odd loop of a yoyo
  // 0 while the tween takes the general step; else the step is quick in the frames of one update
  // type, plainly (PlainMode, which names the ease too) or not (QuickMode). One byte, so that the
  // common case costs one comparison.
  std::uint8_t Mode = 0;

  // Plain: forwards from a position that is not negative, by game time, with a named ease and no
  // target to look at.
  static constexpr std::uint8_t PlainMode(UpdateType type, Ease ease) {
    return static_cast<std::uint8_t>(FirstPlainMode + static_cast<int>(type) * EaseSlots + static_cast<int>(ease));
  }
  static constexpr std::uint8_t QuickMode(UpdateType type) {
    return static_cast<std::uint8_t>(1 + static_cast<int>(type));
  }
  bool Quick() const { return Mode != 0; }
  bool QuickIn(UpdateType type) const {
    const int quickType = Mode < FirstPlainMode ? Mode - 1 : (Mode - FirstPlainMode) / EaseSlots;
    return Quick() && quickType == static_cast<int>(type);
  }
  bool PlainIn(UpdateType type) const {
    return Mode >= PlainMode(type, Ease::Unset) && Mode < PlainMode(type, Ease::Unset) + EaseSlots;
  }

  // Moves on within the loop; false, staying where it is, when that would leave the loop.
  bool MoveOn(float by) {
    const float position = Position + by;
    if (!(position < Duration && position >= 0)) return false;
    Position = position;
    return true;
  }
  // The same for a step of the plain mode, whose position is never negative, by a time that is
  // not either: it can leave its loop only at the end. False too for a step of any other mode,
  // tested beside the end, which lets the step's fields be read together.
  bool MoveForwardOn(float by, std::uint8_t plainMode) {
    const float position = Position + by;
    if ((Mode != plainMode) | !(position < Duration)) return false;
    Position = position;
    return true;
  }
  float EasedAt(float position) const {
    const float elapsed = Backwards ? Duration - position : position;
    if (CustomEase) return CustomEase->Evaluate(elapsed, Duration);
    if (Duration <= 0) return 1;
    return EvaluateEase(Named(), elapsed / Duration, OvershootOrAmplitude, Period);
  }
  Ease Named() const { return static_cast<Ease>(NamedEase); }
  void Name(Ease ease) {
    static_assert(static_cast<int>(LastEase) <= UINT8_MAX);
    NamedEase = static_cast<std::uint8_t>(ease);
  }
  // The named ease, which is E, at the position, over a duration known to be positive.
  template <Ease E>
  [[gnu::always_inline]] float EasedAsAt(float position) const {
    return EaseCurve<E>(position / Duration, OvershootOrAmplitude, Period);
  }
};

template <class T>
struct ValueStep : RunningStep {
  T Start{};
  T Change{};
  ValueSetter<T> Setter;

  T ValueAt(float eased, float increments) const { return Start + Change * (eased + increments); }
};

// The steps of one value type in chunks that never move, so that a step's setter may run while
// the tweens it makes add steps; only compacting moves them, and the chunks are kept for the
// steps of later tweens.
template <class T>
class StepLane {
 public:
  std::size_t Size() const { return _size; }
  ValueStep<T>& operator[](std::size_t index) { return _chunks[index / ChunkSize][index % ChunkSize]; }
  // The steps from first on that lie in one chunk, up to end at most.
  std::span<ValueStep<T>> Stretch(std::size_t first, std::size_t end) {
    const std::size_t chunkEnd = (first / ChunkSize + 1) * ChunkSize;
    return {&(*this)[first], std::min(end, chunkEnd) - first};
  }

  ValueStep<T>& Add(Tween& owner) {
    if (_size == _chunks.size() * ChunkSize) _chunks.push_back(std::make_unique<ValueStep<T>[]>(ChunkSize));
    ValueStep<T>& step = (*this)[_size++];
    step.Owner = &owner;
    return step;
  }

  // Drops the steps whose tween was recycled, in place and in order; moved(step) tells the
  // owner of each step that moved where it now is.
  template <class Moved>
  void Compact(Moved moved) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _size; ++i) {
      ValueStep<T>& step = (*this)[i];
      if (!step.Owner) continue;
      if (kept != i) {
        (*this)[kept] = std::move(step);
        moved((*this)[kept]);
      }
      ++kept;
    }
    // Lets go of what the setters of the dropped steps hold.
    for (std::size_t i = kept; i < _size; ++i) (*this)[i] = ValueStep<T>{};
    _size = kept;
  }

 private:
  static constexpr std::size_t ChunkSize = 256;
  std::vector<std::unique_ptr<ValueStep<T>[]>> _chunks;
  std::size_t _size = 0;
};

}  // namespace tween
