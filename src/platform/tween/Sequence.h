#pragma once
// A sequence: tweens, intervals and callbacks placed on one timeline, which loops and eases as a
// whole. The tweens placed in it belong to it from then on: it steps them, and they die with it.
#include <vector>

#include "Tween.h"

namespace tween {

class Sequence : public Tween {
 public:
  Sequence() : Tween(TweenType::Sequence) {}

  // Each raises std::logic_error once the sequence has started, and for a tween that cannot be
  // placed: killed, endless, speed-based, in a sequence already, or this sequence itself.
  Sequence& Append(Tween& tween);
  Sequence& Prepend(Tween& tween);  // moves everything placed so far back by the tween's length
  Sequence& Join(Tween& tween);     // starts with the tween appended or inserted last
  Sequence& Insert(float atPosition, Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& PrependCallback(TweenCallback callback);
  Sequence& InsertCallback(float atPosition, TweenCallback callback);

 protected:
  bool ApplyAt(int loopIndex, float position, bool callbacks) override;
  void Capture() override;
  void Reset() override;
  bool TakesIncrementalLoops() const override { return false; }

 private:
  friend class Tween;

  // A tween or a callback at a time of the timeline, in time order.
  struct Entry {
    float Start = 0;
    Tween* Child = nullptr;
    TweenCallback Call;
  };

  void Place(float start, Tween* child, TweenCallback call, bool first = false);
  void Adopt(Tween& tween);
  void ShiftAll(float seconds);
  // Moves the timeline from where it stands to a time, forwards or backwards, through every
  // entry in between; false once the sequence is killed.
  bool Move(float to, bool callbacks);
  // Puts every started tween back to its start without a callback, for a loop that restarts.
  void RewindChildren();
  void KillChildren();

  std::vector<Entry> _entries;
  float _lastPlaced = 0;  // where Join places a tween
  float _time = -1;       // where the timeline stands in its loop; before its start until it moves
  int _loop = 0;
};

}  // namespace tween
