#pragma once
// The snapshots of a run (gamehost --snapshot FILE.png [--snapshot-at N,M,...]): the screen after
// each frame asked for, or after the last frame, written as PNG. One frame is written to FILE
// itself, several to FILE-<frame>.png, the frame numbers zero-padded to the width of the last so
// that the files sort in frame order. With a golden folder (--snapshot-golden DIR) each snapshot
// is compared with the file of its name there; a mismatch writes <name>.actual.png and
// <name>.diff.png beside the snapshot. A snapshot that cannot be written, or that differs, does
// not stop the run: it is reported when the run is over.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ErrorScreen.h"
#include "platform/render/ScreenPixels.h"
#include "platform/render/ScreenRenderer.h"

class SnapshotSchedule {
 public:
  // No frames: the last one. No golden folder: the snapshots are not compared. With an error
  // screen, its panel is drawn over each snapshot.
  SnapshotSchedule(std::filesystem::path file, std::set<std::int64_t> frames, std::filesystem::path golden,
                   const ErrorScreen* errorScreen = nullptr);

  // After the frame with this number (the engine's frame count) has run.
  void AfterFrame(std::int64_t frame);
  // After the run's last frame.
  void AtEnd(std::int64_t lastFrame);
  // One line for each snapshot not written: the file and the reason, or the frame not reached.
  const std::vector<std::string>& Errors() const { return _errors; }
  // One line for each snapshot that differs from its golden file or has none.
  const std::vector<std::string>& Mismatches() const { return _mismatches; }

 private:
  std::filesystem::path FileFor(std::int64_t frame) const;
  render::Picture Draw();
  void Write(const std::filesystem::path& file);

  std::filesystem::path _file;
  std::set<std::int64_t> _frames;
  std::filesystem::path _golden;
  const ErrorScreen* _errorScreen;
  render::ScreenRenderer _renderer;
  render::ScreenFrame _frame;  // with an error screen only
  std::vector<std::string> _errors;
  std::vector<std::string> _mismatches;
};
