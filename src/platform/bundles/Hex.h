/*
 * Converts byte arrays to hex text and back, with the size N fixed by the type, so that text of
 * any other length is refused. LowerHex writes lower case while ParseHex takes either, so parsing
 * and writing again brings text to one spelling.
 */
#pragma once
// Hexadecimal text of fixed-size binary values: digests and raw keys.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bundles {

template <std::size_t N>
std::string LowerHex(const std::array<std::uint8_t, N>& bytes) {
  static constexpr std::string_view Digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * N);
  for (const std::uint8_t byte : bytes) {
    // The high half comes first: 0xA7 gives "a7".
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0F];
  }
  return hex;
}

// Exactly 2 * N digits of either case, or none.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ParseHex(std::string_view hex) {
  if (hex.size() != 2 * N) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    const int high = digit(hex[2 * i]);
    const int low = digit(hex[2 * i + 1]);
    // Tested before the halves are joined, as -1 marks a character that is no digit. For "7f" the
    // halves are 7 and 15, which join to 127.
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

}  // namespace bundles
