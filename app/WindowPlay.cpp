#include "WindowPlay.h"

#include <malloc.h>

#include "platform/engine/AudioMixer.h"
#include "platform/engine/PointerEvents.h"

namespace {

// Each frame draws the screen into buffers of several megabytes and frees them again. Left to
// itself the allocator gives such buffers back to the kernel at once and maps them anew the next
// frame, faulting in every page, which costs more than the drawing; kept, they are reused.
constexpr int HeapBufferLimit = 32 << 20;  // the most glibc takes from its heap
constexpr int KeptFreeBytes = 256 << 20;

void KeepFrameBuffers() {
  mallopt(M_MMAP_THRESHOLD, HeapBufferLimit);
  mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
}

}  // namespace

WindowPlay::WindowPlay(std::unique_ptr<window::Window> window, engine::Engine& engine, ErrorScreen& errors)
    : _window(std::move(window)), _engine(engine), _errors(errors) {
  KeepFrameBuffers();
  _engine.Audio.SendTo([this](std::span<const float> frames) { _window->Play(frames); });
}

WindowPlay::~WindowPlay() { _engine.Audio.SendTo(nullptr); }

bool WindowPlay::TakeInput() {
  using Kind = window::WindowEvent::Kind;
  for (const window::WindowEvent& event : _window->TakeEvents()) {
    switch (event.Type) {
      case Kind::Press: _engine.Pointer.Press({event.X, event.Y}); break;
      case Kind::Move: _engine.Pointer.Move({event.X, event.Y}); break;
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
  render::ScreenPixels& pixels = _frame.Draw(_renderer);
  _errors.DrawOver(pixels);
  _window->Show(pixels);
}
