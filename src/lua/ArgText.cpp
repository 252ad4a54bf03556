/*
 * Turns authored text into a float, an int or a flag, and throws on text it cannot read instead of
 * falling back to a default. ParseFloat cleans the text itself before the standard conversion,
 * ParseInt maps the engine parser's errors to the fixed messages, and ParseBoolean compares words.
 * Only ParseInt treats a value out of range as an error.
 */
#include "ArgText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/base/Text.h"
#include "platform/engine/NumberText.h"

namespace host::ArgText {
namespace {

[[noreturn]] void FailInt32Range() {
  throw std::overflow_error("Value was either too large or too small for an Int32.");
}

[[noreturn]] void FailFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

// The four-iterator form compares lengths too, so a mere prefix does not match. The casts are
// needed because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// A number as authored: the invariant format whatever the process's locale (a decimal point,
// an exponent, group separators in the integral part).
float ParseFloat(std::string_view text) {
  text = base::Trim(text);
  std::string plain;
  bool negative = false;
  // The sign comes off first, as from_chars takes no leading plus, and is applied again at the
  // end.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The words must be tested before the scan below, which refuses their letters.
  if (EqualsIgnoringCase(text, "Infinity"))
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  if (EqualsIgnoringCase(text, "NaN")) return std::numeric_limits<float>::quiet_NaN();
  // With no point or exponent, npos is cut down to the size and the whole text counts as integral.
  const std::size_t integralEnd = std::min(text.find_first_of(".eE"), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // "1,234.5" becomes "1234.5", while ",5" and "1.2,3" fail.
    if (c == ',' && i < integralEnd && !plain.empty()) continue;
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
      FailFormat();
    plain += c;
  }
  // A sign still here is a second one: from_chars would accept the minus left from "--5".
  if (plain.empty() || plain.front() == '+' || plain.front() == '-') FailFormat();
  // Straight into a float: going through a double rounds twice and can miss the nearest float.
  float value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Conversion stops at the first character that does not fit, so "1.2.3" leaves a rest and fails.
  if (end != plain.data() + plain.size()) FailFormat();
  // The conversion leaves value unchanged on a range error, so the exponent's sign decides: "1e60"
  // gives infinity, "1e-60" zero.
  if (error == std::errc::result_out_of_range) {
    // Too large gives an infinity, too small gives zero.
    const bool tiny = plain.find("e-") != std::string::npos || plain.find("E-") != std::string::npos;
    value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
  } else if (error != std::errc()) {
    FailFormat();
  }
  return negative ? -value : value;
}

int ParseInt(std::string_view text) {
  long long value = 0;
  try {
    value = engine::NumberText::ParseInteger(text);
  } catch (const std::invalid_argument&) {
    FailFormat();
  } catch (const std::out_of_range&) {
    FailInt32Range();
  }
  // 3000000000 fits a long long but not an int; it ends in the same error as a number the parser
  // itself finds out of range.
  if (!std::in_range<int>(value)) FailInt32Range();
  return static_cast<int>(value);
}

bool ParseBoolean(const std::string& text) {
  // Only the comparison uses the trimmed text; the error quotes the text as authored.
  const std::string_view value = base::Trim(text);
  if (EqualsIgnoringCase(value, "True")) return true;
  if (EqualsIgnoringCase(value, "False")) return false;
  throw std::invalid_argument("String '" + text + "' was not recognized as a valid Boolean.");
}

}  // namespace host::ArgText
