/*
 * Builds display texts for numbers, ratios, money, versions and shortened counts, and reads
 * numbers back out of text. The pattern-based methods meet in FormatWithPattern, which turns the
 * pattern into a count of decimals before the engine formats the value. No state is kept between
 * calls, and a version or digit string outside its range raises an exception instead of being
 * clamped.
 */
#include "StringHelper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "DecimalText.h"
#include "platform/engine/NumberText.h"

namespace host {
namespace {

// The decimals of an "f" pattern.
int FixedDecimals(std::string_view pattern) {
  const auto unsupported = [pattern] {
    return std::invalid_argument("Unsupported number pattern \"" + std::string(pattern) + "\"");
  };
  if (pattern.empty() || (pattern.front() != 'f' && pattern.front() != 'F')) throw unsupported();
  const std::string_view count = pattern.substr(1);
  if (count.empty()) return 2;
  int decimals = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), decimals);
  // from_chars stops at the first character that does not fit the number, so "f2x" leaves end
  // short of the text's end and is refused.
  if (error != std::errc() || end != count.data() + count.size() || decimals > 99) throw unsupported();
  return decimals;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, which the mask isolates.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct ShortUnit {
  std::size_t LongestText;  // the longest decimal text, minus sign included, this unit serves
  std::int64_t Divisor;
  std::string_view Suffix;
};

// The last unit serves every longer text as well.
constexpr std::array<ShortUnit, 6> ShortUnits{{
    {6, 1'000, "K"},
    {9, 1'000'000, "M"},
    {12, 1'000'000'000, "B"},
    {15, 1'000'000'000'000, "T"},
    {18, 1'000'000'000'000'000, "aa"},
    {19, 1'000'000'000'000'000'000, "bb"},
}};

}  // namespace

std::string StringHelper::FormatWithPattern(double value, std::string_view pattern) {
  return engine::NumberText::Fixed(value, FixedDecimals(pattern));
}

std::string StringHelper::RemoveColons(std::string_view text) {
  if (text.empty()) return {};
  // Characters, not bytes: a character outside ASCII takes several bytes of UTF-8.
  std::size_t firstEnd = 1;
  while (firstEnd < text.size() && IsContinuationByte(text[firstEnd])) ++firstEnd;
  std::size_t lastStart = text.size() - 1;
  while (lastStart > 0 && IsContinuationByte(text[lastStart])) --lastStart;
  // ":ab:" gives firstEnd 1 and lastStart 3, hence "ab"; a two-byte character alone gives 2 and 0.
  if (lastStart < firstEnd) return std::string(text);  // a single character
  return std::string(text.substr(firstEnd, lastStart - firstEnd));
}

std::string StringHelper::DollarFormat(double num, bool isIgnorePoint) {
  std::string text = engine::NumberText::Grouped(num, 2);
  if (!isIgnorePoint) return text;
  constexpr std::string_view point = ".00";
  for (auto found = text.find(point); found != std::string::npos; found = text.find(point, found))
    text.erase(found, point.size());
  return text;
}

int StringHelper::GetPureNumber(std::string_view text) {
  // A minus sign is dropped like any other non-digit, so "a-1b2" gives 12.
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return 0;
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error == std::errc::result_out_of_range)
    throw std::overflow_error("The digits " + digits + " are beyond the 32-bit integer range");
  return number;
}

std::string StringHelper::GetRatio(float val, std::string_view format) {
  const float percent = val * 100.0f;
  return FormatWithPattern(percent, format) + "%";
}

std::string StringHelper::GetFormatVersion(int version, std::string_view fomat) {
  if (version < 0 || version > 999999)
    throw std::out_of_range("A packed version is 0 to 999999, not " + DecimalText(version));
  const std::string digits = DecimalText(version);
  // The range check leaves at most six digits and no sign, so the subtraction cannot wrap; 10203
  // becomes "010203".
  const std::string padded = std::string(6 - digits.size(), '0') + digits;
  std::string text;
  for (std::size_t part = 0; part < 3; ++part) {
    if (part > 0) text += fomat;
    // Reading the pair as a number drops its leading zero: "02" gives 2.
    const int number = (padded[part * 2] - '0') * 10 + (padded[part * 2 + 1] - '0');
    text += DecimalText(number);
  }
  return text;
}

std::string StringHelper::GetShortForNumber(std::int64_t num, std::string_view digits) {
  const std::string plain = DecimalText(num);
  if (plain.size() <= 3) return plain;
  // Without this the value would come out as 9 with the suffix "bb".
  if (num == std::numeric_limits<std::int64_t>::max()) return "Max";
  // The search leaves out the last unit, so a miss returns that unit instead of end(). 1234567 has
  // seven characters, passes K's limit of 6 and stops at M; dividing gives 1, and "f0" writes
  // "1M".
  const auto unit = std::find_if(ShortUnits.begin(), ShortUnits.end() - 1, [&plain](const ShortUnit& candidate) {
    return plain.size() <= candidate.LongestText;
  });
  // Integer division first: the pattern never sees the fraction.
  const std::int64_t quotient = num / unit->Divisor;
  return FormatWithPattern(static_cast<double>(quotient), digits) + std::string(unit->Suffix);
}

}  // namespace host
