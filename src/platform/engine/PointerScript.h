#pragma once
// A script of pointer events that plays a game headless: one event a line,
//   frame N KIND X Y     in frame N (the first frame is 1)
//   time T KIND X Y      in the first frame that starts at T seconds of game time or later
// KIND is down, up, tap (a down and an up in the same frame) or move (the touch that is down
// moves there; a drag is a down, moves and an up); X and Y are screen pixels from
// the lower-left corner. Blank lines and lines starting with "#" are skipped. Events are fed in
// the order written: one that is due waits for those before it. The format is in docs/input.md.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace engine {

class PointerScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PointerScript {
 public:
  enum class Kind { Down, Up, Tap, Move };
  struct Event {
    bool ByFrame;  // else by game time
    double At;     // frame number or seconds
    Kind What;
    Vector2 Point;
  };

  // where names the script in errors: "where:line: what is wrong".
  static PointerScript Parse(std::string_view text, const std::string& where);
  // Reads and parses a file; a file that cannot be read is a PointerScriptError too.
  static PointerScript Load(const std::string& file);

  // The events due in the frame about to run, given its number and the game time it starts at;
  // each is handed out once.
  std::vector<Event> TakeDue(std::int64_t frame, double time);

 private:
  std::vector<Event> _events;
  std::size_t _next = 0;
};

}  // namespace engine
