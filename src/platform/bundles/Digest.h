#pragma once
// SHA-256 of downloaded and published files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct evp_md_ctx_st;  // OpenSSL's digest context

namespace bundles {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);

// The same digest of bytes given piece by piece: a large file read in blocks is never held whole.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void Update(std::string_view bytes);
  Sha256Digest Final();

 private:
  evp_md_ctx_st* _context;
};
std::string ToHex(const Sha256Digest& digest);  // lower case

}  // namespace bundles
