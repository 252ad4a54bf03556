#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace window {
namespace {

ScreenSize AtLeastOne(ScreenSize size) { return {std::max(size.Width, 1), std::max(size.Height, 1)}; }

}  // namespace

Letterbox::Letterbox(ScreenSize screen, ScreenSize window) : _screen(AtLeastOne(screen)) {
  window = AtLeastOne(window);
  const double scale =
      std::min(static_cast<double>(window.Width) / _screen.Width, static_cast<double>(window.Height) / _screen.Height);
  const int width = std::max(1, static_cast<int>(std::lround(_screen.Width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(_screen.Height * scale)));
  _picture = {(window.Width - width) / 2, (window.Height - height) / 2, width, height};
}

void Letterbox::ToScreen(float windowX, float windowY, float& screenX, float& screenY) const {
  // The centre of the window pixel, so that a click lands on the screen pixel under it.
  const float scaleX = static_cast<float>(_screen.Width) / _picture.Width;
  const float scaleY = static_cast<float>(_screen.Height) / _picture.Height;
  screenX = (windowX + 0.5f - _picture.X) * scaleX;
  screenY = _screen.Height - (windowY + 0.5f - _picture.Y) * scaleY;
}

ScreenSize Letterbox::WindowFor(ScreenSize screen, ScreenSize desktop) {
  screen = AtLeastOne(screen);
  desktop = AtLeastOne(desktop);
  if (screen.Width <= desktop.Width && screen.Height <= desktop.Height) return screen;
  const Letterbox fitted(screen, desktop);
  return {fitted._picture.Width, fitted._picture.Height};
}

}  // namespace window
