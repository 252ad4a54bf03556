/*
 * Opens libcrypto once per process for all callers; a failed attempt throws and leaves the next
 * call to retry.
 */
#include "CryptoLibrary.h"

#include <mutex>

namespace bundles {
namespace {

void Resolve(const std::string& purpose) { CRYPTO_LIBRARY_FUNCTIONS(BASE_RESOLVE_FUNCTION) }

}  // namespace

void LoadCryptoLibrary() {
  static std::once_flag loaded;
  base::LoadLibrariesOnce(loaded, {"libcrypto.so.3"}, "cannot hash or sign content", &Resolve);
}

}  // namespace bundles
