/*
 * Rebuilds the packed copy of a game's Lua sources and counts what it ends up holding.
 */
#include "LuaSourcePacker.h"

#include "IOHelper.h"

namespace host {
namespace fs = std::filesystem;

PackedLuaSources LuaSourcePacker::Pack(const fs::path& contentFolder) {
  const fs::path sources = contentFolder / "Game" / "LuaFiles";
  const fs::path packed = contentFolder / "Game" / "Resources" / "Text" / "LuaFiles";
  if (!fs::is_directory(sources)) throw DirectoryNotFoundError("no Lua sources in " + sources.string(), sources);
  fs::remove_all(packed);
  IOHelper::DirectoryCopy(sources.string(), packed.string(), ".txt");
  IOHelper::RemoveBoomFiles(packed.string());
  // Counting waits until RemoveBoomFiles has run, so the number describes the finished folder,
  // with subfolders searched but not counted.
  int count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(packed))
    if (entry.is_regular_file()) ++count;
  return {packed, count};
}

}  // namespace host
