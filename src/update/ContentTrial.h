#pragma once
// A content version switched in is on trial until it has started well once: the Lua main ran and
// the run reached its N-th frame. The version it replaced is kept beside it until then. A start
// that finds the version's trial begun but never passed rolls the installed bundles back to the
// kept version, with one warning naming both; a trial passed drops the kept version.
//
// The trial is a marker file beside the installed folder naming the SHA-256 of the bundle list of
// the version on trial, so a marker left by a download cut off before its switch names no
// installed version and is dropped.
#include <filesystem>
#include <string>

namespace host {

class ContentTrial {
 public:
  explicit ContentTrial(std::filesystem::path installed);

  const std::filesystem::path& Previous() const { return _previous; }
  // Whether the installed version has yet to pass its trial: a version replacing it then keeps
  // the one kept before, if there is one, which did pass or came before any trial.
  bool OnTrial() const;
  // Before the switch of the version whose bundle list has this digest.
  void Arm(const std::string& listDigest) const;
  // At a start, before any bundle is loaded: rolls back a version whose trial was begun and never
  // passed, and begins the trial of one not started yet. True when this run is a trial.
  bool Begin() const;
  // The run started well: the version on trial stays, the kept one goes.
  void Pass() const;
  // The run ended well before it could pass: the next start begins the trial again.
  void Retry() const;

 private:
  void RollBack() const;

  std::filesystem::path _installed;
  std::filesystem::path _previous;
  std::filesystem::path _marker;
};

}  // namespace host
