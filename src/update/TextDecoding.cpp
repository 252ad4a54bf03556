/*
 * Turns raw file bytes into checked UTF-8. The leading bytes select a Mark, which then travels
 * through the chosen decoder and tells it how many bytes to skip, which byte order to use and what
 * name to put in errors. UTF-8 input is validated and copied, while UTF-16 and UTF-32 are read
 * unit by unit and encoded again. Decoding stops with MalformedTextError at the first fault.
 */
#include "TextDecoding.h"

#include <array>
#include <bit>
#include <cstddef>

namespace host {
namespace {

enum class Encoding { Utf8, Utf16, Utf32 };

struct Mark {
  // Marks that contain zero bytes need an explicit length, since a string_view made from a plain
  // literal ends at the first zero.
  std::string_view Bytes;
  Encoding Kind;
  // Read for UTF-16 and UTF-32 only; CheckUtf8 ignores it.
  std::endian Order;
  std::string_view Name;
};

// The UTF-32LE mark begins with the UTF-16LE one, so it is tried first.
constexpr std::array Marks{
    Mark{std::string_view("\xFF\xFE\x00\x00", 4), Encoding::Utf32, std::endian::little, "UTF-32LE"},
    Mark{std::string_view("\x00\x00\xFE\xFF", 4), Encoding::Utf32, std::endian::big, "UTF-32BE"},
    Mark{"\xEF\xBB\xBF", Encoding::Utf8, std::endian::big, "UTF-8"},
    Mark{"\xFF\xFE", Encoding::Utf16, std::endian::little, "UTF-16LE"},
    Mark{"\xFE\xFF", Encoding::Utf16, std::endian::big, "UTF-16BE"},
};
constexpr Mark Unmarked{"", Encoding::Utf8, std::endian::big, "UTF-8"};

// High surrogates lie in [0xD800, 0xDC00) and low ones in [0xDC00, 0xE000).
constexpr char32_t HighSurrogates = 0xD800;
constexpr char32_t LowSurrogates = 0xDC00;
constexpr char32_t SurrogatesEnd = 0xE000;
constexpr char32_t LastCodePoint = 0x10FFFF;

[[noreturn]] void Fail(const Mark& mark, std::string_view problem, std::size_t at) {
  throw MalformedTextError("not valid " + std::string(mark.Name) + " text: " + std::string(problem) + " at byte " +
                           std::to_string(at));
}

// Past the end this gives 0, which is no continuation byte, so a sequence cut short fails the
// range check in Utf8SequenceLength.
unsigned Byte(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0. Overlong forms, surrogates and code
// points beyond U+10FFFF are not well-formed.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
  const unsigned lead = Byte(bytes, at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned secondLow = 0x80, secondHigh = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 with a second byte below A0 would encode less than 0x800, which fits in two bytes.
    if (lead == 0xE0) secondLow = 0xA0;
    // ED A0 would begin U+D800, the first surrogate.
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    // F4 90 would begin U+110000, just beyond the last code point.
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = Byte(bytes, at + i);
    if (next < (i == 1 ? secondLow : 0x80) || next > (i == 1 ? secondHigh : 0xBF)) return 0;
  }
  return length;
}

std::string CheckUtf8(std::string_view bytes, const Mark& mark) {
  for (std::size_t at = mark.Bytes.size(); at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length == 0) Fail(mark, "malformed sequence", at);
    at += length;
  }
  return std::string(bytes.substr(mark.Bytes.size()));
}

// U+20AC takes the three-byte branch and becomes E2 82 AC. Callers must already have ruled out
// surrogates and values above LastCodePoint.
void AppendUtf8(std::string& text, char32_t codePoint) {
  const auto put = [&text](unsigned value) { text.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | codePoint >> 6);
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | codePoint >> 12);
    put(0x80 | (codePoint >> 6 & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | codePoint >> 18);
    put(0x80 | (codePoint >> 12 & 0x3F));
    put(0x80 | (codePoint >> 6 & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

// The most significant byte is read first: for 41 00 in little-endian order that is index 1, then
// index 0, giving 0x0041.
char32_t ReadUnit(std::string_view bytes, std::size_t at, std::size_t width, std::endian order) {
  char32_t unit = 0;
  for (std::size_t i = 0; i < width; ++i)
    unit = unit << 8 | Byte(bytes, at + (order == std::endian::big ? i : width - 1 - i));
  return unit;
}

std::string DecodeUtf16(std::string_view bytes, const Mark& mark) {
  if ((bytes.size() - mark.Bytes.size()) % 2 != 0) Fail(mark, "odd number of bytes", bytes.size() - 1);
  std::string text;
  for (std::size_t at = mark.Bytes.size(); at < bytes.size(); at += 2) {
    char32_t unit = ReadUnit(bytes, at, 2, mark.Order);
    if (unit >= LowSurrogates && unit < SurrogatesEnd) Fail(mark, "unpaired low surrogate", at);
    if (unit >= HighSurrogates && unit < LowSurrogates) {
      // A high surrogate at the very end gets 0 as its partner and so fails as unpaired.
      const char32_t low = at + 2 < bytes.size() ? ReadUnit(bytes, at + 2, 2, mark.Order) : 0;
      if (low < LowSurrogates || low >= SurrogatesEnd) Fail(mark, "unpaired high surrogate", at);
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - HighSurrogates) << 10) + (low - LowSurrogates);
      // Skips the low half; the loop's own step skips the high one.
      at += 2;
    }
    AppendUtf8(text, unit);
  }
  return text;
}

std::string DecodeUtf32(std::string_view bytes, const Mark& mark) {
  if ((bytes.size() - mark.Bytes.size()) % 4 != 0) Fail(mark, "length not a multiple of four", bytes.size());
  std::string text;
  for (std::size_t at = mark.Bytes.size(); at < bytes.size(); at += 4) {
    const char32_t unit = ReadUnit(bytes, at, 4, mark.Order);
    if (unit > LastCodePoint || (unit >= HighSurrogates && unit < SurrogatesEnd)) Fail(mark, "no code point", at);
    AppendUtf8(text, unit);
  }
  return text;
}

// The first match wins, so the order of Marks matters. The reference stays valid because it refers
// to a namespace-scope constant.
const Mark& MarkOf(std::string_view bytes) {
  for (const Mark& mark : Marks)
    if (bytes.starts_with(mark.Bytes)) return mark;
  return Unmarked;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
  const Mark& mark = MarkOf(bytes);
  switch (mark.Kind) {
    case Encoding::Utf8: return CheckUtf8(bytes, mark);
    case Encoding::Utf16: return DecodeUtf16(bytes, mark);
    case Encoding::Utf32: return DecodeUtf32(bytes, mark);
  }
  return {};
}

}  // namespace host
