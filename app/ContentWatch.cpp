/*
 * Puts a kernel watch on each folder below Game and turns the queued events into lists of changed
 * modules, assets and removed files. The constructor watches the tree that exists; Take then
 * drains the queue, finds each event's folder through the map of watches and passes files to Note,
 * which filters and sorts them. Folders that appear later are watched and searched as their events
 * are read.
 */
#include "ContentWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// IN_CREATE matters for folders only: a new file is noted once it is closed after writing.
constexpr std::uint32_t FileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;

bool EndsWith(const std::string& text, std::string_view end) { return text.ends_with(end); }

bool IsAuthoredAsset(const std::string& name) {
  return EndsWith(name, ".scene.json") || EndsWith(name, ".prefab.json") || EndsWith(name, ".asset.json");
}

template <class T>
void AddOnce(std::vector<T>& list, T item) {
  // A linear search keeps the order of first sight, which a set would lose.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

}  // namespace

ContentWatch::ContentWatch(std::filesystem::path content)
    : _content(std::move(content)), _descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (_descriptor < 0) throw std::runtime_error(std::string("cannot watch the content: ") + std::strerror(errno));
  WatchTree(_content / "Game");
}

ContentWatch::~ContentWatch() { close(_descriptor); }

void ContentWatch::WatchTree(const std::filesystem::path& folder) {
  const int watch = inotify_add_watch(_descriptor, folder.c_str(), FileEvents);
  if (watch < 0) throw std::runtime_error("cannot watch \"" + folder.string() + "\": " + std::strerror(errno));
  // The kernel gives the same number for a folder already watched, so watching it again, as after
  // a move within the tree, just updates its path here.
  _folders[watch] = folder;
  std::error_code unreadable;
  for (std::filesystem::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
       entry.increment(unreadable))
    if (entry->is_directory() && !entry->is_symlink()) WatchTree(entry->path());
}

// Its files may have been written before it was watched.
void ContentWatch::NoteNewFolder(const std::filesystem::path& folder, Changes& changes) {
  // Watch first, then list: a file written in between may be found both ways, and AddOnce keeps it
  // single.
  WatchTree(folder);
  std::error_code unreadable;
  for (std::filesystem::recursive_directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
       entry.increment(unreadable))
    if (entry->is_regular_file()) Note(entry->path(), false, changes);
}

void ContentWatch::Note(const std::filesystem::path& file, bool removed, Changes& changes) const {
  const std::filesystem::path relative = std::filesystem::relative(file, _content);
  const std::string name = file.filename().string();
  const std::filesystem::path luaFolder = std::filesystem::path("Game") / "LuaFiles";
  const bool lua = EndsWith(name, ".lua") && relative.string().starts_with(luaFolder.string() + "/");
  if (!lua && !IsAuthoredAsset(name)) return;
  if (removed) return AddOnce(changes.Removed, relative);
  if (!lua) return AddOnce(changes.Assets, relative);
  // For example, Game/LuaFiles/game/Hero.lua becomes game/Hero relative to the Lua folder without
  // its extension, and then game.Hero.
  std::string module = std::filesystem::relative(file, _content / luaFolder).replace_extension().generic_string();
  std::replace(module.begin(), module.end(), '/', '.');
  AddOnce(changes.LuaModules, module);
}

ContentWatch::Changes ContentWatch::Take() {
  Changes changes;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t length = read(_descriptor, buffer, sizeof buffer);
    // The descriptor does not block, so an empty queue makes read fail and ends the loop.
    if (length <= 0) break;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Events vary in length: the name follows the fixed part and len counts its bytes with
      // padding. The offset moves on before any continue below, so a skipped event cannot stall
      // the loop.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = _folders.find(event->wd);
      // An event without a name concerns the watched folder itself, not an entry in it.
      if (folder == _folders.end() || event->len == 0) continue;
      const std::filesystem::path path = folder->second / event->name;
      if (event->mask & IN_ISDIR) {
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) NoteNewFolder(path, changes);
        continue;
      }
      if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) Note(path, false, changes);
      // A rename within the tree gives two events, so the old path is noted as removed and the new
      // one as changed.
      if (event->mask & (IN_DELETE | IN_MOVED_FROM)) Note(path, true, changes);
    }
  }
  // An editor that saves by moving the old file aside and writing a new one removes nothing.
  std::erase_if(changes.Removed, [this](const std::filesystem::path& file) {
    std::error_code unknown;
    return std::filesystem::exists(_content / file, unknown);
  });
  return changes;
}
