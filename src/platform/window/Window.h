#pragma once
// The desktop window: shows the device's screen picture by picture, scaled to fit with the
// screen's aspect, takes the mouse as the touch pointer and the keyboard's Escape as the device's
// back key, and plays the game's sound on the sound device. Leaves out: the mouse moving with no
// button held (a touch screen sees nothing of it), several pointers, text input, full screen, and
// sound at any rate or channel count but the mixer's.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/render/ScreenPixels.h"

namespace window {

struct WindowEvent {
  enum class Kind {
    Press,    // the left button went down at the point
    Move,     // the mouse moved to the point with the left button held
    Release,  // it came up at the point
    Back,     // the device's back key (Escape)
    Key,      // any other key
    Close,    // the player closed the window
  };
  Kind Type;
  // In the device's screen pixels from its lower-left corner, y up, as touches are; outside the
  // screen where the mouse was beside the picture.
  float X = 0;
  float Y = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  // The screen's pixels, shown until the next ones; pixels of another size than the screen's
  // leave the window as it was.
  virtual void Show(const render::ScreenPixels& pixels) = 0;
  // What happened since the last call, in order.
  virtual std::vector<WindowEvent> TakeEvents() = 0;
  // Interleaved stereo frames at 44100 frames per second, played after those given before.
  virtual void Play(std::span<const float> frames) = 0;
};

// No display to open a window on, or no SDL to open it with.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScreenSize {
  int Width;
  int Height;
};

// A window on the desktop, through SDL2, titled title. Raises NoDisplay when none can be opened.
// Without a sound device it plays nothing, after one warning in the engine log.
std::unique_ptr<Window> OpenDesktopWindow(ScreenSize screen, const char* title);

}  // namespace window
