/*
 * Computes SHA-256 through libcrypto, in one call or over a stream of pieces. Both ways load the
 * library themselves, so callers need no setup.
 */
#include "Digest.h"

#include <stdexcept>

#include "CryptoLibrary.h"
#include "Hex.h"

namespace bundles {

Sha256Digest Sha256(std::string_view bytes) {
  LoadCryptoLibrary();
  Sha256Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != digest.size())
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
  return digest;
}

// The comma operator makes the load finish before EVP_MD_CTX_new is called, since that name is a
// pointer which is null until then.
Sha256Stream::Sha256Stream() : _context((LoadCryptoLibrary(), EVP_MD_CTX_new())) {
  if (!_context || EVP_DigestInit_ex(_context, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
}

Sha256Stream::~Sha256Stream() { EVP_MD_CTX_free(_context); }

void Sha256Stream::Update(std::string_view bytes) {
  if (EVP_DigestUpdate(_context, bytes.data(), bytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
}

// Ends the stream: OpenSSL takes no more updates on a finalized context until it is initialized
// again, which this class does only in its constructor.
Sha256Digest Sha256Stream::Final() {
  Sha256Digest digest{};
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(_context, digest.data(), &size) != 1 || size != digest.size())
    throw std::runtime_error("SHA-256 failed");
  return digest;
}

std::string ToHex(const Sha256Digest& digest) { return LowerHex(digest); }

}  // namespace bundles
