#pragma once
// SHA-256 of downloaded and published files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bundles {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
std::string ToHex(const Sha256Digest& digest);  // lower case

}  // namespace bundles
