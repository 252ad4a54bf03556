#include "SnapshotSchedule.h"

#include <optional>
#include <stdexcept>

SnapshotSchedule::SnapshotSchedule(std::filesystem::path file, std::set<std::int64_t> frames,
                                   const ErrorScreen* errorScreen)
    : _file(std::move(file)), _frames(std::move(frames)), _errorScreen(errorScreen) {}

std::filesystem::path SnapshotSchedule::FileFor(const std::filesystem::path& file, std::int64_t frame) {
  std::filesystem::path numbered = file;
  numbered.replace_filename(file.stem().string() + "-" + std::to_string(frame) + file.extension().string());
  return numbered;
}

void SnapshotSchedule::AfterFrame(std::int64_t frame) {
  if (!_frames.contains(frame)) return;
  Write(_frames.size() == 1 ? _file : FileFor(_file, frame));
}

void SnapshotSchedule::AtEnd(std::int64_t lastFrame) {
  if (_frames.empty()) Write(_file);
  for (auto frame = _frames.upper_bound(lastFrame); frame != _frames.end(); ++frame)
    _errors.push_back("no snapshot of frame " + std::to_string(*frame) + ": the run ended after frame " +
                      std::to_string(lastFrame));
}

void SnapshotSchedule::Write(const std::filesystem::path& file) {
  try {
    std::optional<render::Picture> picture;
    _renderer.Render([&](render::ScreenPixels& pixels) {
      if (_errorScreen) _errorScreen->DrawOver(pixels);
      picture = render::ToPicture(pixels);
    });
    picture->WritePng(file);
  } catch (const std::runtime_error& error) {
    _errors.push_back(std::string("snapshot: ") + error.what());
  }
}
