#pragma once
// Packages a game's Lua sources into its resource store, where the packaged game loads them as text
// assets: Game/LuaFiles/ui/bar.lua becomes Game/Resources/Text/LuaFiles/ui/bar.lua.txt, the text
// asset "Text/LuaFiles/ui/bar.lua".
#include <filesystem>
#include <optional>

namespace host {

struct PackedLuaSources {
  std::filesystem::path Folder;
  int FileCount;
};

class LuaSourcePacker {
 public:
  // The store's copy is made afresh: a module deleted from the sources must not live on there.
  // Without a source folder nothing is touched.
  static PackedLuaSources Pack(const std::filesystem::path& contentFolder);
  // A source, below Game/LuaFiles, that is newer than its packed copy or has none: the packaged
  // game would play older code than the sources hold. None when all are packed, or there are no
  // sources.
  static std::optional<std::filesystem::path> FirstUnpacked(const std::filesystem::path& contentFolder);
};

}  // namespace host
