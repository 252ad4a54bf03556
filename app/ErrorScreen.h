#pragma once
// What went wrong, on the screen: the last error or exception the run logged (a Lua error with its
// traceback, a content file that cannot be used) is drawn as a panel over the game's picture until
// the next one takes its place or the player dismisses it. The game goes on underneath.
#include <optional>
#include <string>

#include "platform/render/ScreenPixels.h"

class ErrorScreen {
 public:
  ErrorScreen();
  ~ErrorScreen();
  ErrorScreen(const ErrorScreen&) = delete;
  ErrorScreen& operator=(const ErrorScreen&) = delete;

  bool Showing() const { return _shown.has_value(); }
  void Dismiss() { _shown.reset(); }
  // The panel over the screen's pixels while an error is shown; the pixels as they are otherwise.
  void DrawOver(render::ScreenPixels& pixels) const;

 private:
  std::optional<std::string> _shown;
  int _listener;
};
