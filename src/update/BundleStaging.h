#pragma once
// Where a bundle download puts its files before they are installed: a staging folder beside the
// installed bundle folder, switched in at once when it holds every file of the list, and beside
// both a folder of the bytes that transfers cut off got to, for the next try to resume from. The
// installed folder is only ever read until the switch, so a failure or a crash at any point
// leaves it as it was, and the files staged so far wait for the next try.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/ResourceTable.h"
#include "platform/storage/AtomicFile.h"

namespace host {

class BundleStaging {
 public:
  // Where an entry's bytes are found before any is downloaded.
  enum class Source {
    Installed,  // the installed file is the listed one
    Staged,     // an earlier try staged the listed file
    Partial,    // an earlier try was cut off after PartialBytes
    Nowhere,
  };
  struct Found {
    Source From = Source::Nowhere;
    std::uint64_t PartialBytes = 0;
  };

  explicit BundleStaging(std::filesystem::path installed);

  // A hidden folder or file beside the installed bundle folder, named for its purpose.
  static std::filesystem::path Beside(const std::filesystem::path& installed, const std::string& purpose);

  const std::filesystem::path& Folder() const { return _staging; }
  // For each entry, with the record of its size and digest; each candidate is read whole to check
  // them.
  std::vector<Found> FindAll(const std::vector<std::string>& entries,
                             const std::vector<bundles::FileRecord>& records) const;

  // Creates the staging folder when missing and removes from it every file the list does not
  // name: what an earlier list staged, or a temporary file of a try cut off.
  void Prepare(const std::vector<std::string>& entries) const;
  // Puts the installed file of the entry into the staging folder: a hard link, or a copy through
  // the batch where the file system links none.
  void TakeInstalled(const std::string& entry, storage::AtomicFileBatch& batch) const;

  std::string Partial(const std::string& entry) const;
  void KeepPartial(const std::string& entry, const std::string& bytes) const;
  void DropPartial(const std::string& entry) const;

  // The staging folder becomes the installed one, durably; the old installed folder, if any,
  // becomes keepOldAs, in place of what was there, or is removed without one.
  void SwitchIn(const std::optional<std::filesystem::path>& keepOldAs) const;
  // Nothing to install: what earlier tries left is of no use.
  void Discard() const;
  // A version kept beside the installed one goes whole or not at all, so that no crash leaves a
  // part of one to be switched in.
  void RemoveVersion(const std::filesystem::path& folder) const;

 private:
  Found Find(const std::string& entry, const bundles::FileRecord& record) const;

  std::filesystem::path _installed;
  std::filesystem::path _staging;
  std::filesystem::path _partials;
};

}  // namespace host
