#pragma once
// The snapshots of a run (gamehost --snapshot FILE.png [--snapshot-at N,M,...]): the screen after
// each frame asked for, or after the last frame, written as PNG. One frame is written to FILE
// itself, several to FILE-<frame>.png. A snapshot that cannot be written does not stop the run:
// it is reported when the run is over.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ErrorScreen.h"
#include "platform/render/ScreenRenderer.h"

class SnapshotSchedule {
 public:
  // No frames: the last one. With an error screen, its panel is drawn over each snapshot.
  SnapshotSchedule(std::filesystem::path file, std::set<std::int64_t> frames, const ErrorScreen* errorScreen = nullptr);

  // After the frame with this number (the engine's frame count) has run.
  void AfterFrame(std::int64_t frame);
  // After the run's last frame.
  void AtEnd(std::int64_t lastFrame);
  // One line for each snapshot not written: the file and the reason, or the frame not reached.
  const std::vector<std::string>& Errors() const { return _errors; }

  // FILE for a single snapshot, FILE-<frame> before FILE's extension for one of several.
  static std::filesystem::path FileFor(const std::filesystem::path& file, std::int64_t frame);

 private:
  void Write(const std::filesystem::path& file);

  std::filesystem::path _file;
  std::set<std::int64_t> _frames;
  const ErrorScreen* _errorScreen;
  render::ScreenRenderer _renderer;
  std::vector<std::string> _errors;
};
