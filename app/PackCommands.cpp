// gamehost pack and gamehost keygen: what a content owner runs to package and publish the game.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "update/ContentPublisher.h"
#include "update/LuaSourcePacker.h"

// Packing comes first and is done in any case, so publishing works from a folder whose sources
// have just been packed.
int Pack(const PackOptions& options) {
  const auto packed = host::LuaSourcePacker::Pack(options.Content);
  std::printf("packed %d Lua %s into %s\n", packed.FileCount, packed.FileCount == 1 ? "file" : "files",
              packed.Folder.string().c_str());
  if (!options.Publish) return 0;
  // The parser makes --publish and --key require each other, so a key path is there whenever
  // Publish is set.
  const auto published = host::ContentPublisher::Publish(options.Content, *options.Publish, options.Key);
  std::string platforms;
  // The separator goes before every name but the first, as in "a, b".
  for (const auto& platform : published.Platforms) platforms += (platforms.empty() ? "" : ", ") + platform;
  std::printf("published %zu files for each of %s into %s\n", published.FilesPerPlatform, platforms.c_str(),
              (published.Folder / "AssetBundles").string().c_str());
  return 0;
}

// Prints the public key itself, but for the private key just the path of its file.
int Keygen(const KeygenOptions& options) {
  const std::string publicKey = host::ContentPublisher::GenerateKey(options.Content, options.Key);
  std::printf("wrote the private key to %s; the content's bundle lists are verified with the public key %s\n",
              options.Key.string().c_str(), publicKey.c_str());
  return 0;
}
