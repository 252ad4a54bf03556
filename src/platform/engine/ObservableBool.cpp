#include "ObservableBool.h"

#include <algorithm>

namespace engine {

void ObservableBool::SetValue(bool value) {
  if (value == _value) return;
  _value = value;
  // Subscribers may subscribe or unsubscribe while they are told: the ones present now are told.
  const auto subscribers = _subscribers;
  for (const auto& [id, subscriber] : subscribers) subscriber(value);
}

int ObservableBool::Subscribe(Subscriber subscriber) {
  _subscribers.emplace_back(_nextId, std::move(subscriber));
  return _nextId++;
}

void ObservableBool::Unsubscribe(int id) {
  std::erase_if(_subscribers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
