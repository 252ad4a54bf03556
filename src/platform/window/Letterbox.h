#pragma once
// Where the device's screen lies in a window of another size: scaled as large as fits with the
// screen's aspect, centred, the rest black. Also how big a window to open on a desktop.
#include "Window.h"

namespace window {

struct Area {
  int X, Y, Width, Height;  // from the window's top-left corner, y down
  friend bool operator==(const Area&, const Area&) = default;
};

class Letterbox {
 public:
  // Sizes below 1 pixel are taken as 1, so that a window shrunk to nothing still maps.
  Letterbox(ScreenSize screen, ScreenSize window);

  Area PictureArea() const { return _picture; }
  // A window point (y down) as a point of the screen (y up from its lower-left corner).
  void ToScreen(float windowX, float windowY, float& screenX, float& screenY) const;

  // The screen at 1:1 where it fits the desktop's usable area, else scaled down to fit it.
  static ScreenSize WindowFor(ScreenSize screen, ScreenSize desktop);

 private:
  ScreenSize _screen;
  Area _picture;
};

}  // namespace window
