/*
 * Checks a game's content and signing key, writes one signed bundle folder per platform, and can
 * make the key pair itself. Publish checks the key's place, the key's match and the version text
 * before it changes anything; then it packs the Lua sources, reads the groups and publishes them
 * platform by platform. GenerateKey and Publish meet in the settings asset, where the first stores
 * the public key that the second compares with the private one.
 */
#include "ContentPublisher.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "LuaSourcePacker.h"
#include "VersionFile.h"
#include "platform/bundles/BundlePublisher.h"
#include "platform/bundles/PlatformFolder.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Resources.h"
#include "platform/storage/AtomicFile.h"

namespace host {
namespace {

namespace fs = std::filesystem;

const fs::path SettingsAsset = "Game/Resources/HotUpdateSettings.asset.json";
const fs::path ResourceStore = "Game/Resources";
const fs::path GroupsFile = "Publish/groups.json";
const fs::path VersionSource = "Publish/version.txt";
constexpr const char* PublishedVersionName = "version.txt";

constexpr engine::RuntimePlatform PublishedPlatforms[] = {
    engine::RuntimePlatform::Android,   engine::RuntimePlatform::IPhonePlayer, engine::RuntimePlatform::WindowsPlayer,
    engine::RuntimePlatform::OSXPlayer, engine::RuntimePlatform::LinuxPlayer,  engine::RuntimePlatform::WebGLPlayer};

// The key signs code that hosts will run: inside the content folder it would travel with the
// content wherever the content goes.
void RefuseKeyInsideContent(const fs::path& content, const fs::path& keyFile) {
  // Resolves links and ".." as far as the path exists, so a key file that is still to be made can
  // be checked too.
  const fs::path folder = fs::weakly_canonical(content);
  const fs::path key = fs::weakly_canonical(keyFile);
  // Compared part by part, not as text: for the content "/game/content", the key
  // "/game/content/k.pem" uses up all parts of the folder and is refused, while
  // "/game/content2/k.pem" differs at the third part and passes.
  if (std::mismatch(folder.begin(), folder.end(), key.begin(), key.end()).first == folder.end())
    throw std::runtime_error("The private key " + keyFile.string() +
                             " lies inside the content folder; keep it outside, it must never ship with the content");
}

std::string ReadBytes(const fs::path& file) {
  if (!fs::is_regular_file(file)) throw std::runtime_error("There is no file " + file.string());
  return engine::ReadBinaryFile(file);
}

std::string PublicKeyOfContent(const fs::path& content) {
  const nlohmann::json settings = engine::ReadJsonFile(content / SettingsAsset);
  // A missing member and a value that is not text both raise a JSON error, which is turned into
  // one that names the file.
  try {
    return settings.at("fields").at("BundleListPublicKey").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error((content / SettingsAsset).string() + ": no BundleListPublicKey text");
  }
}

std::vector<std::string> AssetsBelow(const fs::path& store, const std::string& folder) {
  const fs::path root = store / folder;
  if (!fs::is_directory(root)) throw std::runtime_error("The resource store has no folder " + folder);
  std::vector<std::string> assets;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    // The path is taken relative to the store, not to the listed folder, and files for which the
    // store has no asset path are skipped.
    if (auto asset = engine::ResourceStore::AssetPathOf(item.path().lexically_relative(store)))
      assets.push_back(std::move(*asset));
  }
  // Directory iteration has no defined order; sorting gives the same list for the same files on
  // every machine.
  std::sort(assets.begin(), assets.end());
  return assets;
}

std::vector<bundles::GroupSource> ReadGroups(const fs::path& content) {
  const fs::path file = content / GroupsFile;
  const nlohmann::json described = engine::ReadJsonFile(file);
  std::vector<bundles::GroupSource> groups;
  try {
    // "Groups" and each "Key" are required, while a missing "Folders" or "Assets" counts as empty.
    // A group lists its folders' assets first, then the named ones in their written order; an
    // asset named both ways appears twice.
    for (const auto& group : described.at("Groups")) {
      bundles::GroupSource source{group.at("Key").get<std::string>(), {}};
      for (const auto& folder : group.value("Folders", nlohmann::json::array()))
        for (auto& asset : AssetsBelow(content / ResourceStore, folder.get<std::string>()))
          source.Assets.push_back(std::move(asset));
      for (const auto& asset : group.value("Assets", nlohmann::json::array()))
        source.Assets.push_back(asset.get<std::string>());
      groups.push_back(std::move(source));
    }
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
  return groups;
}

// The folders made for a key are its owner's alone, as the key is; folders already there are left
// as they are.
void MakeKeyFolders(const fs::path& keyFile) {
  // Made absolute so that a bare file name has a parent to climb from. With only "/a" present, the
  // key "/a/b/c/k.pem" collects "/a/b/c" and then "/a/b"; the loop below goes backwards, because
  // create_directory makes one level at a time.
  std::vector<fs::path> missing;
  for (fs::path folder = fs::absolute(keyFile).parent_path(); !fs::exists(folder); folder = folder.parent_path())
    missing.push_back(folder);
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    fs::create_directory(*folder);
    fs::permissions(*folder, fs::perms::owner_all);
  }
}

}  // namespace

PublishedFolder ContentPublisher::Publish(const fs::path& content, const fs::path& serverFolder,
                                          const fs::path& keyFile) {
  RefuseKeyInsideContent(content, keyFile);
  const auto key = bundles::PrivateKey::LoadPem(keyFile);
  if (bundles::PublicKey::FromHex(PublicKeyOfContent(content)) != key.Public())
    throw std::runtime_error("The key " + keyFile.string() +
                             " does not match the content's BundleListPublicKey: hosts would refuse its bundle lists");
  const std::string version = ReadBytes(content / VersionSource);
  // Parsed only as a check; what is published is the text as read, byte for byte.
  try {
    VersionFile::Parse(version);
  } catch (const VersionFileError& error) {
    throw std::runtime_error((content / VersionSource).string() + ": " + error.what());
  }
  // Before ReadGroups, which lists the store's files on disk and would otherwise miss newly packed
  // sources.
  LuaSourcePacker::Pack(content);
  const auto groups = ReadGroups(content);

  PublishedFolder published{serverFolder, {}, 0};
  for (const auto platform : PublishedPlatforms) {
    const std::string folder = bundles::PlatformFolder(platform);
    const auto table =
        bundles::BundlePublisher::Publish(content / ResourceStore, groups, {{PublishedVersionName, version}}, key,
                                          serverFolder / "AssetBundles" / folder);
    published.Platforms.push_back(folder);
    // The table does not count the bundle list itself, hence the one more: 12 files in the table
    // give 13. The value kept is that of the last platform.
    published.FilesPerPlatform = table.Files.size() + 1;
  }
  return published;
}

std::string ContentPublisher::GenerateKey(const fs::path& content, const fs::path& keyFile) {
  RefuseKeyInsideContent(content, keyFile);
  // Read before the key is made, so that unreadable settings leave no key file behind.
  nlohmann::json settings = engine::ReadJsonFile(content / SettingsAsset);
  MakeKeyFolders(keyFile);
  const auto key = bundles::PrivateKey::Generate();
  // Saved before the settings change: if this fails, the content keeps its old public key and
  // never names one whose private half was not stored.
  key.SavePem(keyFile);
  const std::string publicKey = key.Public().ToHex();
  settings["fields"]["BundleListPublicKey"] = publicKey;
  storage::WriteFileAtomically(content / SettingsAsset, settings.dump(2) + "\n");
  return publicKey;
}

}  // namespace host
