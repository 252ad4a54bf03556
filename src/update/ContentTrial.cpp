/*
 * Gives newly installed content one start to prove itself, and switches the kept earlier version
 * back in when that start was not passed. The state lives in a marker file holding a word and the
 * digest of the bundle list on trial: Arm writes "armed ", Begin turns it into "begun ", Pass
 * deletes it and Retry arms it again. A Begin that finds "begun " thus knows that the last start
 * reached neither Pass nor Retry.
 */
#include "ContentTrial.h"

#include <system_error>

#include "BundleStaging.h"
#include "VersionFile.h"
#include "log/Log.h"
#include "platform/bundles/BundleList.h"
#include "platform/bundles/Digest.h"
#include "platform/engine/JsonFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FolderSwitch.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The space at the end separates the word from the digest; the methods below cut the marker there.
constexpr const char* Armed = "armed ";
constexpr const char* Begun = "begun ";

std::string ListDigestOf(const fs::path& folder) {
  std::error_code missing;
  const fs::path list = folder / bundles::BundleList::FileName;
  if (!fs::is_regular_file(list, missing)) return {};
  return bundles::ToHex(bundles::Sha256(engine::ReadBinaryFile(list)));
}

// "7 (Faster levels)", or what keeps the folder's version file from being read.
std::string VersionOf(const fs::path& folder) {
  try {
    const Ver version = VersionFile::Parse(engine::ReadBinaryFile(folder / "version.txt"));
    return std::to_string(version.Number) + " (" + version.Explain + ")";
  } catch (const std::exception& error) {
    // The text only serves the log, so an unreadable version file must not stop a rollback.
    return std::string("of unknown number (") + error.what() + ")";
  }
}

}  // namespace

ContentTrial::ContentTrial(fs::path installed)
    : _installed(std::move(installed)),
      _previous(BundleStaging::Beside(_installed, "previous")),
      _marker(BundleStaging::Beside(_installed, "trial")) {}

void ContentTrial::Arm(const std::string& listDigest) const {
  fs::create_directories(_marker.parent_path());
  storage::WriteFileAtomically(_marker, Armed + listDigest);
}

bool ContentTrial::OnTrial() const {
  std::error_code missing;
  if (!fs::is_regular_file(_marker, missing)) return false;
  const std::string marker = engine::ReadBinaryFile(_marker);
  const std::string installedDigest = ListDigestOf(_installed);
  // "armed 3f" is cut after its space to "3f". A missing list has an empty digest and is never on
  // trial.
  return !installedDigest.empty() && marker.substr(marker.find(' ') + 1) == installedDigest;
}

bool ContentTrial::Begin() const {
  std::error_code missing;
  if (!fs::is_regular_file(_marker, missing)) return false;
  if (!OnTrial()) {
    // The marker belongs to other content than what is installed now.
    fs::remove(_marker, missing);
    return false;
  }
  const std::string marker = engine::ReadBinaryFile(_marker);
  const std::string installedDigest = marker.substr(marker.find(' ') + 1);
  if (marker.starts_with(Begun)) {
    RollBack();
    return false;
  }
  // Written before the caller goes on, so that a crash during the start is seen by the next Begin.
  storage::WriteFileAtomically(_marker, Begun + installedDigest);
  return true;
}

void ContentTrial::Pass() const {
  // The marker first: a crash between leaves a kept version and no trial, not a trial to fail.
  std::error_code missing;
  fs::remove(_marker, missing);
  BundleStaging(_installed).RemoveVersion(_previous);
}

void ContentTrial::Retry() const {
  std::error_code missing;
  if (!fs::is_regular_file(_marker, missing)) return;
  const std::string marker = engine::ReadBinaryFile(_marker);
  storage::WriteFileAtomically(_marker, Armed + marker.substr(marker.find(' ') + 1));
}

void ContentTrial::RollBack() const {
  std::error_code missing;
  // Read before the switch, after which this path holds the other version.
  const std::string failed = VersionOf(_installed);
  if (!fs::is_directory(_previous, missing)) {
    Log::LogWarning("The content version " + failed + " did not start, and no earlier version is kept to go back to");
  } else {
    const std::string kept = VersionOf(_previous);
    storage::SwitchFolder(_previous, _installed);
    fs::remove(_marker, missing);
    // After the switch this path holds the failed version.
    BundleStaging(_installed).RemoveVersion(_previous);
    Log::LogWarning("The content version " + failed + " did not start; rolled back to version " + kept);
  }
  fs::remove(_marker, missing);
}

}  // namespace host
