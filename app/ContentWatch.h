#pragma once
// The content's Game folder watched while the game runs (gamehost --dev --watch), through the
// kernel's file notifications: what changed since the last look, without reading the folder.
// A file counts as changed once it is written and closed, or moved into place as editors save.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ContentWatch {
 public:
  struct Changes {
    std::vector<std::string> LuaModules;         // of the sources below Game/LuaFiles: "game.Hero"
    std::vector<std::filesystem::path> Assets;   // scenes, templates and data assets
    std::vector<std::filesystem::path> Removed;  // watched files deleted or moved away
    bool Empty() const { return LuaModules.empty() && Assets.empty() && Removed.empty(); }
  };

  // Raises std::runtime_error when the folder cannot be watched.
  explicit ContentWatch(std::filesystem::path content);
  ~ContentWatch();
  ContentWatch(const ContentWatch&) = delete;
  ContentWatch& operator=(const ContentWatch&) = delete;

  // Paths relative to the content folder, each once, in the order first seen; does not wait.
  Changes Take();

 private:
  void WatchTree(const std::filesystem::path& folder);
  void NoteNewFolder(const std::filesystem::path& folder, Changes& changes);
  void Note(const std::filesystem::path& file, bool removed, Changes& changes) const;

  std::filesystem::path _content;
  int _descriptor;
  std::map<int, std::filesystem::path> _folders;  // by watch
};
