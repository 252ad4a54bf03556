/*
 * Turns the text of a pointer script into a list of events and hands them out as they come due.
 * Load reads a file and passes its text to Parse, which takes it line by line, splits each into
 * words and lets ParseEvent check them; the first bad line ends the parse with a
 * PointerScriptError that gives its place. TakeDue then moves a cursor through the list in one
 * direction, so the frame and time given to it are expected not to go back.
 */
#include "PointerScript.h"

#include <cmath>
#include <filesystem>

#include "Fields.h"
#include "JsonFile.h"
#include "NumberText.h"
#include "platform/base/Text.h"

namespace engine {
namespace {

// The words are views into the caller's text and last only as long as it does.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!(line = base::Trim(line)).empty()) {
    const auto end = line.find_first_of(base::WhiteSpace);
    words.push_back(line.substr(0, end));
    line = end == std::string_view::npos ? std::string_view() : line.substr(end);
  }
  return words;
}

class LineReader {
 public:
  LineReader(const std::string& where, std::size_t line) : _where(where + ":" + std::to_string(line) + ": ") {}

  // Since this does not return, the code after a failed check in ParseEvent can rely on the check
  // having passed.
  [[noreturn]] void Fail(const std::string& what) const { throw PointerScriptError(_where + what); }

  // Only a finite value returns from inside the try; a parse that throws and a result that is
  // infinite or NaN both end in the one message below.
  double Number(std::string_view word, std::string_view what) const {
    try {
      const double value = NumberText::Parse(word);
      if (std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    Fail(std::string(what) + " must be a number, not \"" + std::string(word) + "\"");
  }

 private:
  std::string _where;
};

PointerScript::Event ParseEvent(const std::vector<std::string_view>& words, const LineReader& line) {
  if (words.size() != 5) line.Fail("expected \"frame N KIND X Y\" or \"time T KIND X Y\"");
  PointerScript::Event event{};
  if (words[0] == "frame") {
    event.ByFrame = true;
    long long frame = 0;
    try {
      frame = NumberText::ParseInteger(words[1]);
    } catch (const std::exception&) {
      line.Fail("the frame must be a whole number, not \"" + std::string(words[1]) + "\"");
    }
    if (frame < 1) line.Fail("frames count from 1");
    event.At = static_cast<double>(frame);
  } else if (words[0] == "time") {
    event.At = line.Number(words[1], "the time");
    if (event.At < 0) line.Fail("the time must not be negative");
  } else {
    line.Fail("an event starts with \"frame\" or \"time\", not \"" + std::string(words[0]) + "\"");
  }
  if (words[2] == "down")
    event.What = PointerScript::Kind::Down;
  else if (words[2] == "up")
    event.What = PointerScript::Kind::Up;
  else if (words[2] == "tap")
    event.What = PointerScript::Kind::Tap;
  else if (words[2] == "move")
    event.What = PointerScript::Kind::Move;
  else
    line.Fail("the kind is down, up, tap or move, not \"" + std::string(words[2]) + "\"");
  event.Point = {static_cast<float>(line.Number(words[3], "x")), static_cast<float>(line.Number(words[4], "y"))};
  // A number such as 1e300 is finite as a double but too large for a float, so the point is tested
  // again after narrowing.
  if (!std::isfinite(event.Point.X) || !std::isfinite(event.Point.Y)) line.Fail("the point lies beyond any screen");
  return event;
}

}  // namespace

PointerScript PointerScript::Parse(std::string_view text, const std::string& where) {
  PointerScript script;
  std::size_t number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = base::Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in an error matches the
    // line in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    script._events.push_back(ParseEvent(Words(line), LineReader(where, number)));
  }
  return script;
}

PointerScript PointerScript::Load(const std::string& file) {
  std::error_code error;
  // This overload does not throw, so a path that cannot be examined is reported as missing too.
  if (!std::filesystem::exists(file, error)) throw PointerScriptError(file + ": no such file");
  std::string text;
  try {
    text = ReadBinaryFile(file, MaxScriptBytes);
  } catch (const AuthoringError& unreadable) {
    throw PointerScriptError(unreadable.what());
  }
  return Parse(text, file);
}

std::vector<PointerScript::Event> PointerScript::TakeDue(std::int64_t frame, double time) {
  std::vector<Event> due;
  for (; _next < _events.size(); ++_next) {
    const Event& event = _events[_next];
    // The first event that is not due ends the walk. With "time 2" written before "frame 1", frame
    // 1 at time 0 yields nothing, and both events come out together once the time reaches 2.
    if (event.ByFrame ? static_cast<double>(frame) < event.At : time < event.At) break;
    due.push_back(event);
  }
  return due;
}

}  // namespace engine
