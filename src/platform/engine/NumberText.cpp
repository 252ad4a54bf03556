#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/base/Text.h"

namespace engine {
namespace {

// Every double has at most 1074 binary places after the point, so this many decimals write it
// exactly and leave the rounding to us.
constexpr int ExactDecimals = 1074;

std::string ExactDigits(double magnitude) {
  std::string digits(ExactDecimals + 400, '\0');
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, std::chars_format::fixed, ExactDecimals);
  digits.resize(static_cast<std::size_t>(written.ptr - digits.data()));
  return digits;
}

// Adds one unit in the last place of a digit text such as "129.99", carrying through the point.
void Increment(std::string& digits) {
  for (auto place = digits.rbegin(); place != digits.rend(); ++place) {
    if (*place == '.') continue;
    if (*place != '9') {
      ++*place;
      return;
    }
    *place = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string Format(double value, int decimals, bool grouped) {
  if (decimals < 0) throw std::invalid_argument("A number cannot have a negative count of decimals");
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  std::string digits = ExactDigits(std::fabs(value));
  const std::size_t point = digits.find('.');
  const std::size_t end = point + 1 + static_cast<std::size_t>(decimals);
  const bool roundsUp = end < digits.size() && digits[end] >= '5';
  if (end <= digits.size())
    digits.resize(decimals == 0 ? point : end);
  else
    digits.append(end - digits.size(), '0');
  if (roundsUp) Increment(digits);

  if (grouped) {
    const std::size_t whole = std::min(digits.find('.'), digits.size());
    for (std::size_t at = whole; at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  }
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string NumberText::Fixed(double value, int decimals) { return Format(value, decimals, false); }

std::string NumberText::Grouped(double value, int decimals) { return Format(value, decimals, true); }

namespace {

// Reads a number with from_chars after taking the spaces around it and its sign off: from_chars
// takes no "+", and for floating point reads "inf" and "nan", which are not decimal numbers.
template <class Number>
Number ParseDecimal(std::string_view text, bool startsWithPoint) {
  const auto notNumber = [text] { return std::invalid_argument("\"" + std::string(text) + "\" is not a number"); };
  std::string_view rest = base::Trim(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || !((rest.front() >= '0' && rest.front() <= '9') || (startsWithPoint && rest.front() == '.')))
    throw notNumber();
  // An integer's magnitude is read unsigned, so the most negative value fits too.
  using Magnitude = std::conditional_t<std::is_integral_v<Number>, unsigned long long, Number>;
  Magnitude magnitude = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  const auto outOfRange = [text] {
    return std::out_of_range("\"" + std::string(text) + "\" is beyond the range of a number");
  };
  // Checked before the range: text that goes on after a number too large is no number at all.
  if (end != rest.data() + rest.size()) throw notNumber();
  if (error == std::errc::result_out_of_range) throw outOfRange();
  if constexpr (std::is_integral_v<Number>) {
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<Number>::max());
    if (magnitude > largest + (negative ? 1 : 0)) throw outOfRange();
    return negative ? static_cast<Number>(0 - magnitude) : static_cast<Number>(magnitude);
  } else {
    return negative ? -magnitude : magnitude;
  }
}

}  // namespace

std::string NumberText::General(float value) {
  constexpr int SignificantDigits = 7;
  if (std::isnan(value) || std::isinf(value)) return Fixed(value, 0);
  if (value == 0) return "0";
  // The rounded digits come as d.dddddde±x; they are then laid out in the chosen notation.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                     SignificantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits(text.substr(0, e));
  std::erase(digits, '.');
  digits.erase(digits.find_last_not_of('0') + 1);
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  const std::string sign = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= SignificantDigits) {
    const std::string mantissa = digits.size() > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
    const std::string power = std::to_string(std::abs(exponent));
    return sign + mantissa + (exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
  }
  if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

double NumberText::Parse(std::string_view text) { return ParseDecimal<double>(text, true); }

long long NumberText::ParseInteger(std::string_view text) { return ParseDecimal<long long>(text, false); }

}  // namespace engine
