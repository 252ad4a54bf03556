#include "WindowPlay.h"

#include "platform/engine/AudioMixer.h"
#include "platform/engine/PointerEvents.h"

WindowPlay::WindowPlay(std::unique_ptr<window::Window> window, engine::Engine& engine, ErrorScreen& errors)
    : _window(std::move(window)), _engine(engine), _errors(errors) {
  _engine.Audio.SendTo([this](std::span<const float> frames) { _window->Play(frames); });
}

WindowPlay::~WindowPlay() { _engine.Audio.SendTo(nullptr); }

bool WindowPlay::TakeInput() {
  using Kind = window::WindowEvent::Kind;
  for (const window::WindowEvent& event : _window->TakeEvents()) {
    switch (event.Type) {
      case Kind::Press: _engine.Pointer.Press({event.X, event.Y}); break;
      case Kind::Release: _engine.Pointer.Release({event.X, event.Y}); break;
      case Kind::Close: return false;
      case Kind::Back:
        if (!_errors.Showing()) return false;
        _errors.Dismiss();
        break;
      case Kind::Key: _errors.Dismiss(); break;
    }
  }
  return true;
}

void WindowPlay::ShowFrame() {
  render::Picture picture = _renderer.Render();
  _errors.DrawOver(picture);
  _window->Show(picture);
}
