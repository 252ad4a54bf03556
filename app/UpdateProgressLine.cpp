/*
 * Turns download counts into one line of terminal text and erases it again. AfterFrame draws it
 * and sets _shown; BeforeFrame clears it only if _shown is set, so frames without a drawn line
 * write nothing to the terminal.
 */
#include "UpdateProgressLine.h"

#include <string>

namespace {

// Often enough to look alive, seldom enough that a fast download spends no time drawing.
constexpr std::chrono::milliseconds RedrawEvery{100};

std::string Amount(double bytes) {
  const char* units[] = {"B", "KiB", "MiB", "GiB"};
  int unit = 0;
  // Stopping at the last unit keeps the index in range: 1536 gives "1.5 KiB", 5 TiB "5120.0 GiB".
  while (bytes >= 1024 && unit < 3) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

std::string Duration(double seconds) {
  // Rounding before the split turns 59.6 into "1 min 0 s", not "60 s".
  const long whole = static_cast<long>(seconds + 0.5);
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

UpdateProgressLine::UpdateProgressLine(std::FILE* terminal) : _terminal(terminal) {}

void UpdateProgressLine::BeforeFrame() {
  if (!_shown) return;
  std::fputs("\r\033[K", _terminal);
  std::fflush(_terminal);
  _shown = false;
}

void UpdateProgressLine::AfterFrame(const host::UpdateCheck::Progress& progress) {
  const Clock::time_point now = Clock::now();
  if (progress.FilesListed == 0 || now - _lastDrawn < RedrawEvery) return;
  _lastDrawn = now;
  const double seconds = std::chrono::duration<double>(now - _start).count();
  // The average since construction, not the current speed: 10 MiB after 5 s is 2 MiB/s, so 30 MiB
  // more shows "15 s left".
  const double rate = seconds > 0 ? static_cast<double>(progress.BytesDone) / seconds : 0;
  std::string line = "update: " + std::to_string(progress.FilesDone) + "/" + std::to_string(progress.FilesListed) +
                     " files, " + Amount(static_cast<double>(progress.BytesDone)) + " of " +
                     Amount(static_cast<double>(progress.BytesListed)) + ", " + Amount(rate) + "/s";
  if (rate > 0 && progress.BytesListed > progress.BytesDone)
    line += ", " + Duration(static_cast<double>(progress.BytesListed - progress.BytesDone) / rate) + " left";
  // Clearing after the text removes the tail of a longer previous line.
  std::fprintf(_terminal, "\r%s\033[K", line.c_str());
  std::fflush(_terminal);
  _shown = true;
}
