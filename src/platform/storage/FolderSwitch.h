#pragma once
// Puts a filled folder in the place of another in one rename, so that a reader or a crash finds
// the old folder or the new one there, whole, never a mix or nothing.
#include <filesystem>

namespace storage {

// Exchanges the two folders (or moves the filled one there, when the target does not exist yet),
// and makes the exchange durable. The filled folder's path then holds the old target, if there was
// one. Both must lie in the same folder. Raises std::filesystem::filesystem_error naming the
// target when the file system cannot exchange them; both stay as they were then.
void SwitchFolder(const std::filesystem::path& filled, const std::filesystem::path& target);

}  // namespace storage
