#pragma once
// The binary form of the resource table, as "asset_bindle_config.bin" carries it, signed with
// Ed25519 over every byte before the signature. The format is documented in docs/bundle-list.md.
#include <stdexcept>
#include <string>
#include <string_view>

#include "ResourceTable.h"
#include "Signing.h"

namespace bundles {

// The bytes are not a bundle list this kit can use; the message says why.
class BundleListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BundleList {
 public:
  static constexpr const char* FileName = "asset_bindle_config.bin";

  static std::string Write(const ResourceTable& table, const PrivateKey& key);
  // Checks the signature first and parses only a list that it verifies. A group key must be a
  // plain file name, since it names a file beside the list: a separator, "." or "..", a drive or
  // a control character makes the whole list unusable.
  static ResourceTable Read(std::string_view bytes, const PublicKey& key);
  // For a list already verified before it was installed in a local bundle folder: parses and
  // checks everything but the signature.
  static ResourceTable ReadInstalled(std::string_view bytes);
};

}  // namespace bundles
