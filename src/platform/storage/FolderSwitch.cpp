/*
 * Switches and removes folders by renaming them, syncing the parent folder after each rename so
 * that a crash cannot undo it.
 */
#include "FolderSwitch.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <system_error>

#include "AtomicFile.h"

namespace storage {

void SwitchFolder(const std::filesystem::path& filled, const std::filesystem::path& target) {
  // The filled folder's entries must be on disk before its new name is.
  SyncFolder(filled);
  std::error_code missing;
  // symlink_status does not follow a link, so even a dangling one at the target counts as present
  // and is exchanged.
  const bool exchange = std::filesystem::exists(std::filesystem::symlink_status(target, missing));
  const int result = exchange ? ::renameat2(AT_FDCWD, filled.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)
                              : ::rename(filled.c_str(), target.c_str());
  if (result != 0)
    throw std::filesystem::filesystem_error("cannot switch folder", filled, target,
                                            std::error_code(errno, std::generic_category()));
  SyncFolder(target.parent_path());
}

void RemoveFolder(const std::filesystem::path& folder, const std::filesystem::path& trash) {
  // A folder cannot be renamed onto one that still has entries, so old trash would block the
  // rename below.
  std::filesystem::remove_all(trash);
  std::error_code missing;
  std::filesystem::rename(folder, trash, missing);
  if (missing) return;
  // Without this sync, a crash during the emptying could bring back the old name with part of its
  // entries gone.
  SyncFolder(trash.parent_path());
  std::filesystem::remove_all(trash);
}

}  // namespace storage
