#pragma once
// The process-wide typed event bus. The event class named at the call is the key; each class has
// one ordered handler list, and a send calls a snapshot of it, in order, on the sender's thread.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "log/Log.h"

namespace host {

// A handler of events of class T. Two handlers are equal when they call the same member operation
// on the same receiver, or the same free function.
template <class T>
class EventHandler {
 public:
  using Function = void (*)(const T&);

  EventHandler(Function function) : _invoke(&CallFunction), _function(function) {}  // NOLINT

  template <auto Method, class Receiver>
  static EventHandler Of(Receiver& receiver) {
    EventHandler handler(nullptr);
    handler._receiver = &receiver;
    handler._invoke = &CallMethod<Method, Receiver>;
    return handler;
  }

  void operator()(const T& eventObj) const { _invoke(*this, eventObj); }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a._receiver == b._receiver && a._invoke == b._invoke && a._function == b._function;
  }

 private:
  static void CallFunction(const EventHandler& handler, const T& eventObj) { handler._function(eventObj); }
  // One instantiation per (receiver class, member operation): its address names the operation.
  template <auto Method, class Receiver>
  static void CallMethod(const EventHandler& handler, const T& eventObj) {
    (static_cast<Receiver*>(handler._receiver)->*Method)(eventObj);
  }

  void* _receiver = nullptr;
  void (*_invoke)(const EventHandler&, const T&);
  Function _function = nullptr;
};

class IRegisterations {
 public:
  virtual ~IRegisterations() = default;
};

template <class T>
class Registerations : public IRegisterations {
 public:
  std::vector<EventHandler<T>> OnReceives;
};

class Incident {
 public:
  using KeyAction = std::function<void(std::type_index)>;

  template <class T>
  static void RigisterEvent(const EventHandler<T>& handler) {
    EventCommon<T>([&](std::type_index) { Of<T>().OnReceives.push_back(handler); },
                   [&](std::type_index key) {
                     auto record = std::make_unique<Registerations<T>>();
                     record->OnReceives.push_back(handler);
                     _registerations.emplace(key, std::move(record));
                   });
  }

  // Removes the last occurrence of an equal handler; the record stays, even when emptied.
  template <class T>
  static void DeleteEvent(const EventHandler<T>& handler) {
    EventCommon<T>(
        [&](std::type_index) {
          auto& handlers = Of<T>().OnReceives;
          for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
            if (*it == handler) {
              handlers.erase(std::next(it).base());
              return;
            }
        },
        nullptr);
  }

  // Handlers subscribed or removed during the send take effect from the next send. An error
  // raised by a handler stops the delivery and reaches the caller.
  template <class T>
  static void SendEvent(const T& eventObj) {
    EventCommon<T>(
        [&](std::type_index) {
          const std::vector<EventHandler<T>> snapshot = Of<T>().OnReceives;
          for (const auto& handler : snapshot) handler(eventObj);
        },
        [](std::type_index) { Log::LogWarning("Don't have the key"); });
  }

  template <class T>
  static void EventCommon(const KeyAction& containsKeyAction, const KeyAction& unContainsKeyAction) {
    const std::type_index key(typeid(T));
    const KeyAction& action = _registerations.contains(key) ? containsKeyAction : unContainsKeyAction;
    if (action) action(key);
  }

 private:
  template <class T>
  static Registerations<T>& Of() {
    return static_cast<Registerations<T>&>(*_registerations.at(std::type_index(typeid(T))));
  }

  static inline std::map<std::type_index, std::unique_ptr<IRegisterations>> _registerations;
};

}  // namespace host
