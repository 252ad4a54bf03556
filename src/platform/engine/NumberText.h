#pragma once
// Number text in the device's number locale. The headless device always reports the invariant
// locale: "." before the decimals and "," between groups of three digits. The process's C locale
// never reaches this code. It knows no other culture, no scientific or currency notation, and
// parses no group separators.
#include <charconv>
#include <string>
#include <string_view>

namespace engine {

class NumberText {
 public:
  // Exactly `decimals` digits after the point, rounded half away from zero on the exact binary
  // value; a leading "-" for values below zero; "NaN", "Infinity" and "-Infinity" otherwise.
  static std::string Fixed(double value, int decimals);
  // As Fixed, with the whole part grouped in threes.
  static std::string Grouped(double value, int decimals);
  // A float's text form as the game's runtime writes it: at most 7 significant digits, rounded,
  // without trailing zeros; plain decimals while the decimal exponent lies from -4 to 6,
  // otherwise a mantissa and an exponent of at least two digits ("1E-05", "1.5E+07"); "NaN",
  // "Infinity" and "-Infinity" as Fixed writes them.
  static std::string General(float value);
  // A decimal number with an optional sign, point and exponent, surrounded by optional spaces.
  // Raises std::invalid_argument for any other text, std::out_of_range beyond the double range.
  static double Parse(std::string_view text);
  // A decimal integer with an optional sign, surrounded by optional spaces. Raises
  // std::invalid_argument for any other text, std::out_of_range beyond 64 bits.
  static long long ParseInteger(std::string_view text);
};

}  // namespace engine
