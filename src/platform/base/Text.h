#pragma once
// Plain text helpers that the platform layers and the host share, so every caller agrees on white space.
#include <string_view>

namespace base {

// Space, tab, line feed, vertical tab, form feed and carriage return: what std::isspace takes in
// the C locale, and in every locale glibc ships, without depending on the process's locale.
inline constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

// The text without any of blanks at either end.
constexpr std::string_view Trim(std::string_view text, std::string_view blanks = WhiteSpace) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Whether text begins with prefix, ASCII letters compared without case whatever the locale, as
// header names are.
constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

}  // namespace base
