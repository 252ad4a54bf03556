/*
 * Buffers entries through a log listener that captures this, so disabling must remove it again.
 */
#include "LogConsole.h"

namespace engine {

void LogConsole::OnEnable() {
  _listenerId = EngineLog::AddListener([this](const LogEntry& entry) {
    if (_entries.size() == Capacity) _entries.pop_front();
    _entries.push_back(entry);
  });
}

void LogConsole::OnDisable() { EngineLog::RemoveListener(_listenerId); }

}  // namespace engine
