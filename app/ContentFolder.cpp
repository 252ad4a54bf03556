/*
 * Settles the content folder together with the line to show about it: a given path is taken
 * unchecked, otherwise the working folder is tried before the sample.
 */
#include "ContentFolder.h"

#include <system_error>

namespace {

bool IsContent(const std::filesystem::path& folder) {
  // With an error code, a folder that is missing or cannot be examined counts as no content
  // instead of throwing.
  std::error_code missing;
  return std::filesystem::is_directory(folder / "Game", missing);
}

}  // namespace

ContentFolder GivenContent(std::filesystem::path path) { return {std::move(path), {}}; }

ContentFolder DefaultContent() {
  if (IsContent("content")) return {"content", "gamehost: playing the game in ./content"};
  const std::filesystem::path sample = BuiltInSample();
  return {sample,
          "gamehost: no content folder given and no ./content here: playing the sample game in " + sample.string()};
}

std::filesystem::path BuiltInSample() {
  std::error_code unreadable;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", unreadable);
  const std::filesystem::path from = unreadable ? std::filesystem::current_path() : executable.parent_path();
  return (from / GAMEHOST_SAMPLE_FROM_BINARY).lexically_normal();
}
