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

// Removes a folder so that a crash leaves it whole under its name or gone from it, never a part:
// it is renamed to trash, beside it, before it is emptied. Trash an earlier crash left goes first.
void RemoveFolder(const std::filesystem::path& folder, const std::filesystem::path& trash);

}  // namespace storage
