#pragma once
// A colour as four floats, nominally 0 to 1, and the parser of HTML hexadecimal colour text. The
// parser reads "#" and hexadecimal digits only: no colour names, no rgb() forms.
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(const Color&, const Color&) = default;

  friend Color operator+(Color a, Color b) { return {a.R + b.R, a.G + b.G, a.B + b.B, a.A + b.A}; }
  friend Color operator-(Color a, Color b) { return {a.R - b.R, a.G - b.G, a.B - b.B, a.A - b.A}; }
  // Component by component, as a tint.
  friend Color operator*(Color a, Color b) { return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A}; }
  friend Color operator*(Color a, float s) { return {a.R * s, a.G * s, a.B * s, a.A * s}; }
  friend Color operator/(Color a, float s) { return {a.R / s, a.G / s, a.B / s, a.A / s}; }
  // t is clamped to [0, 1].
  static Color Lerp(Color a, Color b, float t);
};

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" in either case; a one-digit component d means dd and
// alpha is full when not given. Each byte becomes byte / 255. None for any other text.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
