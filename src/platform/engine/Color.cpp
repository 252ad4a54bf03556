/*
 * Parses hexadecimal colour text into float components, and blends two colours linearly.
 */
#include "Color.h"

#include <array>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  const std::string_view digits = text.substr(1);
  const std::size_t size = digits.size();
  // The loops below rely on this check: five digits would make the third component read past the
  // end, and more than eight would overrun the four bytes.
  if (size != 3 && size != 4 && size != 6 && size != 8) return std::nullopt;
  const std::size_t perComponent = size <= 4 ? 1 : 2;

  std::array<int, 4> bytes{0, 0, 0, 255};
  for (std::size_t component = 0; component * perComponent < size; ++component) {
    int byte = 0;
    for (std::size_t i = 0; i < perComponent; ++i) {
      const int digit = HexDigit(digits[component * perComponent + i]);
      if (digit < 0) return std::nullopt;
      byte = byte * 16 + digit;
    }
    // Times 17 repeats the digit: 8 gives 136, which is 0x88.
    bytes[component] = perComponent == 1 ? byte * 17 : byte;  // d means dd
  }
  return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

Color Color::Lerp(Color a, Color b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // With t at 0.25, a component going from 0.2 to 0.6 becomes 0.3.
  return a + (b - a) * t;
}

}  // namespace engine
