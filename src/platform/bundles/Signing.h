#pragma once
// Ed25519 keys for the bundle list. The publisher signs with the private key, which stays with the
// content owner; hosts verify with the public key, which ships in the content's settings as 64
// hexadecimal digits (the raw 32-byte key).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bundles {

class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Signature = std::array<std::uint8_t, 64>;

class PublicKey {
 public:
  // 64 hexadecimal digits, either case; anything else raises a KeyError.
  static PublicKey FromHex(std::string_view hex);
  std::string ToHex() const;
  bool Verifies(std::string_view message, const Signature& signature) const;
  friend bool operator==(const PublicKey&, const PublicKey&) = default;

 private:
  friend class PrivateKey;
  std::array<std::uint8_t, 32> _raw{};
};

class PrivateKey {
 public:
  static PrivateKey Generate();
  // A PKCS#8 PEM file as SavePem writes it; a missing or malformed file raises a KeyError.
  static PrivateKey LoadPem(const std::filesystem::path& file);
  // Creates the file readable by its owner only; an existing file is never overwritten.
  void SavePem(const std::filesystem::path& file) const;
  PublicKey Public() const;
  Signature Sign(std::string_view message) const;

 private:
  struct Key;
  const Key& Held() const;
  std::shared_ptr<const Key> _key;
};

}  // namespace bundles
