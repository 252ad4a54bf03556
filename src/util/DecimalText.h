#pragma once
// Whole numbers in plain decimal, the same in every locale.
#include <charconv>
#include <cstdint>
#include <string>

namespace host {

inline std::string DecimalText(std::int64_t value) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

}  // namespace host
