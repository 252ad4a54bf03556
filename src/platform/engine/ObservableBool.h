#pragma once
// A boolean value that tells its subscribers when it changes: setting the value it already has
// tells nobody.
#include <functional>
#include <utility>
#include <vector>

#include "Object.h"

namespace engine {

class ObservableBool : public Object {
 public:
  using Subscriber = std::function<void(bool)>;

  explicit ObservableBool(bool value = false) : _value(value) {}

  bool Value() const { return _value; }
  void SetValue(bool value);

  // The id unsubscribes again.
  int Subscribe(Subscriber subscriber);
  void Unsubscribe(int id);

 private:
  bool _value;
  int _nextId = 0;
  std::vector<std::pair<int, Subscriber>> _subscribers;
};

}  // namespace engine
