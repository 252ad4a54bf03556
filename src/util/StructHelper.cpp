#include "StructHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "DecimalText.h"

namespace host {

int StructHelper::RoundNumbers(int number, int place) {
  if (place <= 0) return number;
  std::string text = DecimalText(number);
  const std::size_t replaced = std::min(text.size(), static_cast<std::size_t>(place));
  text.replace(text.size() - replaced, replaced, replaced, '0');
  // Never further from zero than number, so the text always fits; "-00" reads as 0.
  int rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

double StructHelper::GetFractionalPart(double f) {
  // For a tiny negative f, f - floor(f) rounds up to 1, which the range excludes.
  return std::min(f - std::floor(f), std::nextafter(1.0, 0.0));
}

int StructHelper::GetCharNumber(char c) {
  if (c < '0' || c > '9') throw std::invalid_argument("'" + std::string(1, c) + "' is not a decimal digit");
  return c - '0';
}

}  // namespace host
