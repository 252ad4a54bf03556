#pragma once
// OpenSSL's libcrypto, loaded when content is first hashed, verified or signed rather than when
// the program starts: linked in, its tables are relocated and its processor checks run at every
// start, and a run that loads no bundle needs none of it. Inside the bundle kit the libcrypto
// functions it uses are pointers of the same names, filled by LoadCryptoLibrary, so code calls
// them as it would call libcrypto itself (the type checks of its headers included).
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/base/SharedLibrary.h"

#define CRYPTO_LIBRARY_FUNCTIONS(F) \
  F(BIO_free)                       \
  F(BIO_new_fd)                     \
  F(BIO_new_file)                   \
  F(ERR_clear_error)                \
  F(EVP_Digest)                     \
  F(EVP_DigestFinal_ex)             \
  F(EVP_DigestInit_ex)              \
  F(EVP_DigestSign)                 \
  F(EVP_DigestSignInit)             \
  F(EVP_DigestUpdate)               \
  F(EVP_DigestVerify)               \
  F(EVP_DigestVerifyInit)           \
  F(EVP_MD_CTX_free)                \
  F(EVP_MD_CTX_new)                 \
  F(EVP_PKEY_Q_keygen)              \
  F(EVP_PKEY_free)                  \
  F(EVP_PKEY_get_base_id)           \
  F(EVP_PKEY_get_raw_public_key)    \
  F(EVP_PKEY_new_raw_public_key)    \
  F(EVP_sha256)                     \
  F(PEM_read_bio_PrivateKey)        \
  F(PEM_write_bio_PrivateKey)

namespace bundles {

// Loads libcrypto and fills the pointers below, once; raises std::runtime_error naming what is
// missing when it cannot.
void LoadCryptoLibrary();

CRYPTO_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

}  // namespace bundles
