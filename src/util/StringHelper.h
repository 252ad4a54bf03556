#pragma once
// Number texts for display and the digits back out of text. Number patterns are "f" or "F"
// followed by a count of decimals ("f0", "f5"; "f" alone means two): fixed-point, no grouping,
// rounded half away from zero. Other patterns raise std::invalid_argument. Every text uses the
// device's number locale, never the process's C locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class StringHelper {
 public:
  // The text without its first and last character; a text of fewer than two characters as it is.
  static std::string RemoveColons(std::string_view text);
  // Grouped in threes with two decimals; isIgnorePoint removes every ".00".
  static std::string DollarFormat(double num, bool isIgnorePoint);
  // The number that the text's ASCII digits spell when everything else is removed; 0 for none.
  // Raises std::overflow_error beyond the 32-bit range.
  static int GetPureNumber(std::string_view text);
  // val as a percentage in the pattern, followed by "%".
  static std::string GetRatio(float val, std::string_view format);
  // A version packed as two decimal digits per part, 0 to 999999: 10203 and "." give "1.2.3".
  // Raises std::out_of_range outside that range.
  static std::string GetFormatVersion(int version, std::string_view fomat);
  // The number in thousands, millions, ... with the suffix K, M, B, T, aa or bb, chosen by the
  // length of its decimal text, minus sign included; the fraction is dropped before the pattern
  // applies. Up to three characters it is written as it is, and the largest 64-bit value is "Max".
  static std::string GetShortForNumber(std::int64_t num, std::string_view digits);

 private:
  static std::string FormatWithPattern(double value, std::string_view pattern);
};

}  // namespace host
