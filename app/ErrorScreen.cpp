/*
 * Listens to the engine's log for as long as it lives, keeps the newest text at error level or
 * above, and draws it on request.
 */
#include "ErrorScreen.h"

#include "platform/engine/EngineLog.h"
#include "platform/render/ErrorPanel.h"

ErrorScreen::ErrorScreen()
    : _listener(engine::EngineLog::AddListener([this](const engine::LogEntry& entry) {
        if (entry.Level >= engine::LogLevel::Error) _shown = entry.Text;
      })) {}

ErrorScreen::~ErrorScreen() { engine::EngineLog::RemoveListener(_listener); }

void ErrorScreen::DrawOver(render::ScreenPixels& pixels) const {
  if (_shown) render::DrawErrorPanel(pixels, *_shown);
}
