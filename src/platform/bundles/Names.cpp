/*
 * Decides which names are acceptable and how a name appears in messages. IsPlainFileName builds on
 * IsCleanText, which needs both well-formed UTF-8 and no control characters. Quoted uses the same
 * two tests to choose what to escape, so a refused name can still be shown on one line.
 */
#include "Names.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace bundles {
namespace {

bool IsUtf8(std::string_view text) {
  // Overlong forms, surrogates and values past U+10FFFF are malformed too: they are how a second
  // spelling of "/" or "." slips past a byte-wise check.
  static constexpr std::array<std::uint32_t, 5> Least{0, 0, 0x80, 0x800, 0x10000};
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t point = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    // Checked before the loop reads the following bytes, which a sequence cut off at the end of
    // the text would not have.
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Least is indexed by sequence length. The bytes C0 AF decode to 0x2F, a "/", but two bytes
    // must give at least 0x80, so they are refused.
    if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

bool IsCleanText(std::string_view name) {
  if (name.empty() || !IsUtf8(name)) return false;
  for (const char c : name)
    if (IsControl(c)) return false;
  return true;
}

bool IsPlainFileName(std::string_view name) {
  return IsCleanText(name) && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

std::string Quoted(std::string_view name) {
  const bool utf8 = IsUtf8(name);
  std::string quoted = "\"";
  for (const char c : name) {
    // In malformed text every byte from 0x80 up is escaped, not just the broken ones; in
    // well-formed text they pass through unchanged.
    if (IsControl(c) || (!utf8 && static_cast<unsigned char>(c) >= 0x80)) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      // Doubling a backslash keeps a name that really contains "\x41" apart from an escaped byte.
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace bundles
