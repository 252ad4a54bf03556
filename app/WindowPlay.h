#pragma once
// The run in a window (gamehost --window): before each frame the player's clicks become touches
// and Escape the back key, after it the frame's picture is shown, and the sound goes to the
// window as the mixer mixes it. The back key ends the run as on a phone's first screen, since the
// game has no use for it; so does closing the window. A key pressed while an error is shown only
// dismisses the error.
#include <memory>

#include "ErrorScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/ScreenPixels.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/window/Window.h"

class WindowPlay {
 public:
  WindowPlay(std::unique_ptr<window::Window> window, engine::Engine& engine, ErrorScreen& errors);
  ~WindowPlay();  // the mixer stops sending to the window
  WindowPlay(const WindowPlay&) = delete;
  WindowPlay& operator=(const WindowPlay&) = delete;

  // Hands what the player did since the last frame to the engine; false when the run is to end.
  bool TakeInput();
  void ShowFrame();

 private:
  std::unique_ptr<window::Window> _window;
  engine::Engine& _engine;
  ErrorScreen& _errors;
  render::ScreenRenderer _renderer;
  render::ScreenFrame _frame;
};
