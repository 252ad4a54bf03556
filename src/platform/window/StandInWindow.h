#pragma once
// The window that tests drive: events are queued by hand, and what was shown and played is kept
// for them to look at. It behaves as the desktop window in all the host can see.
#include <deque>
#include <optional>

#include "Window.h"

namespace window {

class StandInWindow final : public Window {
 public:
  void Show(const render::ScreenPixels& pixels) override {
    _shown = render::ToPicture(pixels);
    ++_showCount;
  }
  std::vector<WindowEvent> TakeEvents() override {
    std::vector<WindowEvent> events(_queued.begin(), _queued.end());
    _queued.clear();
    return events;
  }
  void Play(std::span<const float> frames) override { _played.insert(_played.end(), frames.begin(), frames.end()); }

  // Handed out by the next TakeEvents.
  void Queue(WindowEvent event) { _queued.push_back(event); }
  const std::optional<render::Picture>& LastShown() const { return _shown; }
  int ShowCount() const { return _showCount; }
  const std::vector<float>& Played() const { return _played; }

 private:
  std::deque<WindowEvent> _queued;
  std::optional<render::Picture> _shown;
  int _showCount = 0;
  std::vector<float> _played;
};

}  // namespace window
