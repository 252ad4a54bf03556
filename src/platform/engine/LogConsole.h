#pragma once
// The in-game log console ("Reporter"): while its object is active it keeps the latest log
// entries for a player-facing overlay. Headless, so it keeps them and shows nothing.
#include <cstddef>
#include <deque>

#include "Component.h"
#include "EngineLog.h"

namespace engine {

class LogConsole : public Behaviour {
  ENGINE_TYPE_NAME(LogConsole)
 public:
  static constexpr std::size_t Capacity = 500;
  const std::deque<LogEntry>& Entries() const { return _entries; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::deque<LogEntry> _entries;
  int _listenerId = 0;
};

}  // namespace engine
