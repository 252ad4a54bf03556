/*
 * Computes SHA-256 in one OpenSSL call and renders digests as hex. A failed call or an unexpected
 * size raises an error, so the zero-filled array is not returned as a digest.
 */
#include "Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "Hex.h"

namespace bundles {

Sha256Digest Sha256(std::string_view bytes) {
  Sha256Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != digest.size())
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
  return digest;
}

std::string ToHex(const Sha256Digest& digest) { return LowerHex(digest); }

}  // namespace bundles
