#pragma once
// The little-endian fields of the kit's binary formats: unsigned integers, and strings as a u32
// byte length and the bytes. Their readers take bytes from anywhere, so every read is checked
// against the bytes left, and a count against the least bytes that many items take before
// anything is allocated for them.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace bundles {

class ByteWriter {
 public:
  void U8(std::uint8_t value) { _bytes += static_cast<char>(value); }
  void U32(std::uint32_t value) { Little(value, 4); }
  void U64(std::uint64_t value) { Little(value, 8); }
  void Raw(std::string_view bytes) { _bytes += bytes; }
  // A count or string length written as a u32.
  void Count(std::size_t count) {
    if (count > UINT32_MAX) throw std::length_error("more than 2^32 - 1 items or bytes in a u32 field");
    U32(static_cast<std::uint32_t>(count));
  }
  void String(std::string_view text) {
    Count(text.size());
    Raw(text);
  }
  std::string Take() { return std::move(_bytes); }

 private:
  void Little(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) _bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  }

  std::string _bytes;
};

// Raises Error with the message "<what> <why>".
template <class Error>
class ByteReader {
 public:
  ByteReader(std::string_view bytes, std::string what) : _bytes(bytes), _what(std::move(what)) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::uint64_t U64() { return Little(8); }
  std::string_view Raw(std::uint64_t size) {
    if (size > Left()) Fail("is cut short");
    const std::string_view taken = _bytes.substr(_at, static_cast<std::size_t>(size));
    _at += taken.size();
    return taken;
  }
  std::string String() { return std::string(Raw(U32())); }
  // A u32 count of items that take at least itemSize bytes each.
  std::uint32_t Count(std::size_t itemSize) {
    const std::uint32_t count = U32();
    if (count > Left() / itemSize)
      Fail("counts " + std::to_string(count) + " items in " + std::to_string(Left()) + " bytes");
    return count;
  }
  void ExpectEnd() {
    if (Left() != 0) Fail("has " + std::to_string(Left()) + " bytes after its end");
  }
  [[noreturn]] void Fail(const std::string& why) const { throw Error(_what + " " + why); }

 private:
  std::size_t Left() const { return _bytes.size() - _at; }
  std::uint64_t Little(std::size_t size) {
    const std::string_view taken = Raw(size);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{static_cast<unsigned char>(taken[i])} << (8 * i);
    return value;
  }

  std::string_view _bytes;
  std::size_t _at = 0;
  std::string _what;
};

}  // namespace bundles
