#pragma once
// Colours from byte components or from hexadecimal text.
#include <string_view>

#include "platform/engine/Color.h"

namespace host {

class ColorHelper {
 public:
  // Each component divided by 255; components outside 0 to 255 are not clamped.
  static engine::Color GetColor(int r, int g, int b, int a);
  // c as the hexadecimal digits of an HTML colour, without its "#": RGB, RGBA, RRGGBB or RRGGBBAA.
  // Text that is none of these warns "Do not change success" through the log facade and gives the
  // colour with all four components 0.
  static engine::Color GetColor(std::string_view c);
};

}  // namespace host
