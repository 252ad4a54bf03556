#include "Signing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CryptoLibrary.h"
#include "Hex.h"

namespace bundles {
namespace {

using KeyHandle = std::unique_ptr<EVP_PKEY, decltype(&::EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&::EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&::BIO_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Without a callback OpenSSL asks for the passphrase of an encrypted file on the terminal; the
// kit's files are never encrypted, so one is refused.
int RefusePassphrase(char*, int, int, void*) { return -1; }

// Failures are reported by the kit's own errors; what OpenSSL queued for them must not be left
// for the next unrelated OpenSSL call to find.
[[noreturn]] void Fail(const std::string& message) {
  ERR_clear_error();
  throw KeyError(message);
}

}  // namespace

struct PrivateKey::Key {
  explicit Key(EVP_PKEY* key) : Handle(key) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { EVP_PKEY_free(Handle); }

  EVP_PKEY* Handle;
};

PublicKey PublicKey::FromHex(std::string_view hex) {
  const auto raw = ParseHex<32>(hex);
  if (!raw) throw KeyError("A public key is 64 hexadecimal digits");
  PublicKey key;
  key._raw = *raw;
  return key;
}

std::string PublicKey::ToHex() const { return LowerHex(_raw); }

bool PublicKey::Verifies(std::string_view message, const Signature& signature) const {
  LoadCryptoLibrary();
  const KeyHandle key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, _raw.data(), _raw.size()), EVP_PKEY_free);
  const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const bool verified =
      key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), signature.data(), signature.size(), Bytes(message), message.size()) == 1;
  ERR_clear_error();
  return verified;
}

PrivateKey PrivateKey::Generate() {
  LoadCryptoLibrary();
  EVP_PKEY* generated = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (!generated) Fail("OpenSSL cannot generate an Ed25519 key");
  PrivateKey key;
  key._key = std::make_shared<const Key>(generated);
  return key;
}

PrivateKey PrivateKey::LoadPem(const std::filesystem::path& file) {
  LoadCryptoLibrary();
  const Bio in(BIO_new_file(file.c_str(), "rb"), BIO_free);
  if (!in) Fail(file.string() + ": the private key file cannot be read");
  EVP_PKEY* loaded = PEM_read_bio_PrivateKey(in.get(), nullptr, RefusePassphrase, nullptr);
  if (!loaded) Fail(file.string() + ": not a PEM private key");
  PrivateKey key;
  key._key = std::make_shared<const Key>(loaded);
  if (EVP_PKEY_get_base_id(loaded) != EVP_PKEY_ED25519) Fail(file.string() + ": the private key is not an Ed25519 key");
  return key;
}

void PrivateKey::SavePem(const std::filesystem::path& file) const {
  EVP_PKEY* key = Held().Handle;
  // O_EXCL: a key that exists is the one lists were signed with, and losing it loses the content.
  const int descriptor = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    if (errno == EEXIST) Fail(file.string() + ": the file exists, and a private key file is never overwritten");
    Fail(file.string() + ": the private key file cannot be created: " + std::strerror(errno));
  }
  bool written = false;
  if (const Bio out(BIO_new_fd(descriptor, BIO_NOCLOSE), BIO_free); out)
    written = PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  written = ::close(descriptor) == 0 && written;
  if (!written) {
    // A partial file would block the next attempt, which refuses to overwrite it.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    Fail(file.string() + ": the private key file cannot be written");
  }
}

PublicKey PrivateKey::Public() const {
  PublicKey key;
  std::size_t size = key._raw.size();
  if (EVP_PKEY_get_raw_public_key(Held().Handle, key._raw.data(), &size) != 1 || size != key._raw.size())
    Fail("The public half of the private key cannot be taken");
  return key;
}

Signature PrivateKey::Sign(std::string_view message) const {
  EVP_PKEY* key = Held().Handle;
  const DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Signature signature{};
  std::size_t size = signature.size();
  // Ed25519 hashes the message itself, so no digest is named.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &size, Bytes(message), message.size()) != 1 ||
      size != signature.size())
    Fail("Signing with the private key failed");
  return signature;
}

const PrivateKey::Key& PrivateKey::Held() const {
  if (!_key) throw KeyError("The private key was neither generated nor loaded");
  return *_key;
}

}  // namespace bundles
