/*
 * Draws the screen and writes it as PNG, either after the frames in the set or, when the set is
 * empty, once at the end. AfterFrame and AtEnd both go through Write, which turns runtime errors
 * and golden differences into lines in _errors and _mismatches, so the lists are complete only
 * after AtEnd.
 */
#include "SnapshotSchedule.h"

#include <stdexcept>

#include "platform/render/GoldenCheck.h"
#include "platform/render/PictureComparison.h"

SnapshotSchedule::SnapshotSchedule(std::filesystem::path file, std::set<std::int64_t> frames,
                                   std::filesystem::path golden, const ErrorScreen* errorScreen)
    : _file(std::move(file)), _frames(std::move(frames)), _golden(std::move(golden)), _errorScreen(errorScreen) {}

std::filesystem::path SnapshotSchedule::FileFor(std::int64_t frame) const {
  if (_frames.size() == 1) return _file;
  // The set is ordered, so its last element is the largest: with frames 5 and 120, frame 5 gets
  // "-005". The frame must come from the set, since a longer number would make the subtraction
  // below wrap around.
  const std::size_t width = std::to_string(*_frames.rbegin()).size();
  std::string number = std::to_string(frame);
  number.insert(0, width - number.size(), '0');
  std::filesystem::path numbered = _file;
  numbered.replace_filename(_file.stem().string() + "-" + number + _file.extension().string());
  return numbered;
}

void SnapshotSchedule::AfterFrame(std::int64_t frame) {
  if (_frames.contains(frame)) Write(FileFor(frame));
}

void SnapshotSchedule::AtEnd(std::int64_t lastFrame) {
  if (_frames.empty()) Write(_file);
  // upper_bound leaves out lastFrame itself: with frames 10, 20 and 30 and a run ending after 20,
  // only 30 is reported.
  for (auto frame = _frames.upper_bound(lastFrame); frame != _frames.end(); ++frame)
    _errors.push_back("no snapshot of frame " + std::to_string(*frame) + ": the run ended after frame " +
                      std::to_string(lastFrame));
}

render::Picture SnapshotSchedule::Draw() {
  if (!_errorScreen) return _renderer.Render();
  render::ScreenPixels& pixels = _frame.Draw(_renderer);
  _errorScreen->DrawOver(pixels);
  return render::ToPicture(pixels);
}

void SnapshotSchedule::Write(const std::filesystem::path& file) {
  try {
    const render::Picture picture = Draw();
    picture.WritePng(file);
    if (_golden.empty()) return;
    // Made absolute first because a bare file name has an empty parent path.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    const auto result = render::CheckGolden(picture, _golden / file.filename(), folder, render::DefaultTolerance);
    if (!result.Matches) _mismatches.push_back("snapshot " + file.filename().string() + ": " + result.Message);
  } catch (const std::runtime_error& error) {
    _errors.push_back(std::string("snapshot: ") + error.what());
  }
}
