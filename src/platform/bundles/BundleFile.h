#pragma once
// A content bundle: one file holding named assets of the engine's kinds, and its manifest, a
// small text file beside it. The formats are documented in docs/bundles.md.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Resources.h"

namespace bundles {

class BundleFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BundleEntry {
  std::string Name;  // the asset's name, as loaders ask for it
  engine::AssetKind Kind = engine::AssetKind::Text;
  std::string Bytes;  // the asset file's bytes as the resource store holds them
  friend bool operator==(const BundleEntry&, const BundleEntry&) = default;
};

class BundleFile {
 public:
  static std::string Write(const std::vector<BundleEntry>& entries);
  static std::vector<BundleEntry> Read(std::string_view bytes);
  // The manifest text for a bundle: its digest, its assets and its dependencies.
  static std::string Manifest(std::string_view bundleBytes, const std::vector<BundleEntry>& entries,
                              const std::vector<std::string>& dependencies);
};

}  // namespace bundles
