/*
 * Plays tweens and callbacks along one timeline. The building methods put a tween through Adopt,
 * which tests it and takes it over, and then Place, which keeps the entries sorted by start and
 * the duration long enough to hold them. Once it runs, ApplyAt turns a loop and a position into a
 * time on the timeline, and Move carries the entries there from _time, the time reached last. A
 * false from Move or ApplyAt means that the sequence stopped being active on the way.
 */
#include "Sequence.h"

#include <algorithm>
#include <stdexcept>

#include "TweenManager.h"

namespace tween {

Sequence& Sequence::Append(Tween& tween) {
  Adopt(tween);
  Place(_duration, &tween, nullptr);
  return *this;
}

Sequence& Sequence::Prepend(Tween& tween) {
  Adopt(tween);
  // Makes room first: with a 2-second tween at 0, prepending a 1-second one moves it to 1 and the
  // duration to 3.
  ShiftAll(tween.FullDuration());
  Place(0, &tween, nullptr, true);
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Adopt(tween);
  Place(_lastPlaced, &tween, nullptr);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween& tween) {
  // Tested before Adopt, so that a refused position leaves the tween free; the negated test
  // refuses NaN too.
  if (!(atPosition >= 0)) throw std::invalid_argument("A sequence's positions cannot be negative");
  Adopt(tween);
  Place(atPosition, &tween, nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!(seconds >= 0)) throw std::invalid_argument("An interval cannot be negative");
  RefuseOnceStarted("what it holds");
  _duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!(seconds >= 0)) throw std::invalid_argument("An interval cannot be negative");
  RefuseOnceStarted("what it holds");
  ShiftAll(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) { return InsertCallback(_duration, std::move(callback)); }

Sequence& Sequence::PrependCallback(TweenCallback callback) {
  if (!callback) throw std::invalid_argument("A sequence's callback must be given");
  RefuseOnceStarted("what it holds");
  Place(0, nullptr, std::move(callback), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (!(atPosition >= 0)) throw std::invalid_argument("A sequence's positions cannot be negative");
  if (!callback) throw std::invalid_argument("A sequence's callback must be given");
  RefuseOnceStarted("what it holds");
  Place(atPosition, nullptr, std::move(callback));
  return *this;
}

void Sequence::Adopt(Tween& tween) {
  RefuseOnceStarted("what it holds");
  if (&tween == this) throw std::logic_error("A sequence cannot hold itself");
  if (!tween.IsActive()) throw std::logic_error("A killed tween cannot go into a sequence");
  if (tween.IsNested()) throw std::logic_error("The tween is in a sequence already");
  if (tween.IsEndless()) throw std::logic_error("An endless tween cannot go into a sequence: it would never end");
  if (tween._speedBased)
    throw std::logic_error("A speed-based tween cannot go into a sequence: its length is known only once it runs");
  if (tween._started) throw std::logic_error("A tween that has started cannot go into a sequence");
  // Reached only when no test has thrown, so a refused tween is unchanged. From here on Move
  // drives the child, which no longer plays by itself.
  tween._parent = this;
  tween._playing = false;
  tween._playPending = false;
}

void Sequence::Place(float start, Tween* child, TweenCallback call, bool first) {
  // After every entry that starts at the same time, so that ties keep the order they were placed
  // in; a prepended entry goes before them.
  const auto at = first ? _entries.begin()
                        : std::upper_bound(_entries.begin(), _entries.end(), start,
                                           [](float time, const Entry& entry) { return time < entry.Start; });
  _entries.insert(at, Entry{start, child, std::move(call)});
  if (child) {
    // Callbacks leave _lastPlaced alone, so a Join after one still starts with the last tween.
    _lastPlaced = start;
    _duration = std::max(_duration, start + child->FullDuration());
  } else {
    _duration = std::max(_duration, start);
  }
}

void Sequence::ShiftAll(float seconds) {
  for (Entry& entry : _entries) entry.Start += seconds;
  _duration += seconds;
  _lastPlaced = 0;
}

void Sequence::Capture() {
  // Lies before 0, so that the first Move counts a callback at 0 as passed.
  _time = -1;
  _loop = 0;
}

bool Sequence::ApplyAt(int loopIndex, float position, bool callbacks) {
  if (loopIndex != _loop) {
    if (loopIndex > _loop) {
      // Ends the loop it was in, in that loop's direction, before the next one begins.
      const bool wasBackwards = _loopType == LoopType::Yoyo && _loop % 2 == 1;
      if (!Move(wasBackwards ? 0 : _duration, callbacks)) return false;
      // Sets _time back to -1, so the next Move runs forwards from the start; a yoyo keeps _time
      // at the end it reached and turns there.
      if (_loopType == LoopType::Restart) RewindChildren();
    } else {
      RewindChildren();
    }
    _loop = loopIndex;
  }
  return Move(EasedAt(loopIndex, position) * _duration, callbacks);
}

bool Sequence::Move(float to, bool callbacks) {
  // A callback fires when the timeline passes its time: forwards when it lands on it, backwards
  // when it leaves it, so that a turn at either end runs it once.
  const float from = _time;
  _time = to;
  if (to >= from) {
    for (Entry& entry : _entries) {
      // The entries are sorted by Start, so none after this one is due.
      if (entry.Start > to) break;
      if (Tween* child = entry.Child) {
        // The child ended before this stretch of time and is complete, so there is nothing left to
        // move.
        if (from > entry.Start + child->FullDuration() && child->IsComplete()) continue;
        child->MoveNested(to - entry.Start, callbacks);
      } else if (entry.Start > from && callbacks) {
        // A callback at 2 fires on the way from 1 to 2 and from 3 to 2, but not when a move sets
        // out from 2.
        Fire(entry.Call);
      }
      // What ran above may have ended this sequence, and then no further entry may run.
      if (!IsActive()) return false;
    }
  } else {
    // The last entry comes first, so a tween that began later is taken back before an earlier one.
    for (std::size_t i = _entries.size(); i-- > 0;) {
      Entry& entry = _entries[i];
      if (entry.Start >= from) continue;
      if (Tween* child = entry.Child) {
        if (child->HasStarted()) child->MoveNested(std::max(to - entry.Start, 0.0f), callbacks);
      } else if (entry.Start >= to && callbacks) {
        Fire(entry.Call);
      }
      if (!IsActive()) return false;
    }
  }
  return true;
}

void Sequence::RewindChildren() {
  for (std::size_t i = _entries.size(); i-- > 0;)
    if (Tween* child = _entries[i].Child; child && child->HasStarted()) child->MoveTo(0, false);
  _time = -1;
}

void Sequence::KillChildren() {
  for (Entry& entry : _entries)
    if (entry.Child && entry.Child->IsActive()) {
      // The child is marked before its kill callback runs, and a nested sequence passes the kill
      // down to its own children before that callback.
      entry.Child->_killed = true;
      entry.Child->_playing = false;
      if (entry.Child->Type() == TweenType::Sequence) static_cast<Sequence*>(entry.Child)->KillChildren();
      entry.Child->RunKillCallback();
    }
}

void Sequence::Reset() {
  Tween::Reset();
  _entries.clear();
  _lastPlaced = 0;
  _time = -1;
  _loop = 0;
}

}  // namespace tween
