#include "LuaSourcePacker.h"

#include <chrono>

#include "IOHelper.h"

namespace host {
namespace fs = std::filesystem;

namespace {

fs::path SourceFolder(const fs::path& contentFolder) { return contentFolder / "Game" / "LuaFiles"; }
fs::path PackedFolder(const fs::path& contentFolder) {
  return contentFolder / "Game" / "Resources" / "Text" / "LuaFiles";
}
// What DirectoryCopy leaves behind.
bool IsPacked(const fs::path& file) { return file.extension() != ".meta"; }
// A copy of the whole content (cp -R) stamps its files moments apart, in no set order.
constexpr auto CopySlack = std::chrono::seconds(1);

}  // namespace

PackedLuaSources LuaSourcePacker::Pack(const fs::path& contentFolder) {
  const fs::path sources = SourceFolder(contentFolder);
  const fs::path packed = PackedFolder(contentFolder);
  if (!fs::is_directory(sources)) throw DirectoryNotFoundError("no Lua sources in " + sources.string(), sources);
  fs::remove_all(packed);
  IOHelper::DirectoryCopy(sources.string(), packed.string(), ".txt");
  IOHelper::RemoveBoomFiles(packed.string());
  int count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(packed))
    if (entry.is_regular_file()) ++count;
  return {packed, count};
}

std::optional<fs::path> LuaSourcePacker::FirstUnpacked(const fs::path& contentFolder) {
  const fs::path sources = SourceFolder(contentFolder);
  std::error_code unreadable;
  if (!fs::is_directory(sources, unreadable)) return std::nullopt;
  const fs::path packed = PackedFolder(contentFolder);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources, unreadable)) {
    if (!entry.is_regular_file() || !IsPacked(entry.path())) continue;
    const fs::path relative = entry.path().lexically_relative(sources);
    fs::path copy = packed / relative;
    copy += ".txt";
    const auto packedTime = fs::last_write_time(copy, unreadable);
    if (unreadable || entry.last_write_time() > packedTime + CopySlack) return relative;
  }
  return std::nullopt;
}

}  // namespace host
