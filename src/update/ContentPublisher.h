#pragma once
// The publishing side of the content: makes the update server's folder from a game's content and
// the content owner's signing key, and makes that key pair in the first place.
//
// What is published is described in the content's Publish folder: groups.json names the bundle
// groups, each a key and the resource-store folders ("Folders", every asset below them) or assets
// ("Assets") it holds; version.txt is the version file served beside the bundles.
#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct PublishedFolder {
  std::filesystem::path Folder;      // the server folder: its AssetBundles/<platform>/ folders
  std::vector<std::string> Platforms;  // the platform folders made
  std::size_t FilesPerPlatform = 0;  // the bundle list included
};

class ContentPublisher {
 public:
  // For every platform folder: the bundles and manifests of the groups, the index bundle, the
  // version file and the bundle list signed with the private key in keyFile. The key must match
  // the content's BundleListPublicKey, since hosts would refuse the list otherwise. The content's
  // Lua sources are packed into its resource store first.
  static PublishedFolder Publish(const std::filesystem::path& content, const std::filesystem::path& serverFolder,
                                 const std::filesystem::path& keyFile);

  // Writes a new private key to keyFile, readable by its owner only and never over an existing
  // file, and makes its public half the content's BundleListPublicKey. Returns that public key.
  static std::string GenerateKey(const std::filesystem::path& content, const std::filesystem::path& keyFile);
};

}  // namespace host
