#pragma once
// The engine log: four channels, one entry per line on standard output (a traceback continues it
// on lines of its own), and a capture that tests read. Entries carry an optional scene object as
// context, passed through untouched.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
struct GameClock;

enum class LogLevel { Info, Warning, Error, Exception };
// Plain: "[level] text", a multi-line text on several lines. Json: one object a line, for a
// machine to read, with the frame and game time and any Lua traceback as a field of its own.
enum class LogFormat { Plain, Json };

std::string_view LogLevelName(LogLevel level);

// The text as the plain log prints it: one entry reads as one line, whatever text from outside
// (an ad network's error, a server's message) it carries. Control characters are escaped ("\x1b",
// "\n"), C1 ones too; kept are tabs and the line breaks of a traceback, those before a tab or
// before "stack traceback:", where no forged entry could start.
std::string PlainLogText(std::string_view text);

struct LogEntry {
  LogLevel Level;
  std::string Text;
  const SceneObject* Context = nullptr;
};

class EngineLog {
 public:
  using Listener = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

  static void SetFormat(LogFormat format);
  // The clock that stamps JSON lines with their frame and game time; the running engine's, or
  // none, which stamps frame 0 at time 0.
  static void StampWith(const GameClock* clock);

  // Listeners are called for every entry after it is printed; the id removes the listener again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// The line an entry is printed as, without its line end.
std::string FormatLogLine(LogFormat format, const LogEntry& entry, std::int64_t frame, double time);

// Records every entry written while it lives. Tests assert against it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return _entries; }
  std::vector<std::string> Lines() const;                // "[level] text", the text as written
  std::vector<std::string> Texts(LogLevel level) const;  // the texts of one channel
  int Count(LogLevel level, std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  void Clear() { _entries.clear(); }

 private:
  std::vector<LogEntry> _entries;
  int _listenerId;
};

}  // namespace engine
