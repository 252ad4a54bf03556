#include "EngineLog.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "GameClock.h"

namespace engine {
namespace {

struct Listeners {
  std::map<int, EngineLog::Listener> ById;
  int NextId = 1;
};

// Built on first use, so logging works even while other files' static objects are being
// initialised.
Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

struct Printing {
  LogFormat Format = LogFormat::Plain;
  const GameClock* Clock = nullptr;
};

Printing& ThePrinting() {
  static Printing printing;
  return printing;
}

// How Lua's traceback begins inside an error text.
constexpr std::string_view TracebackHeader = "\nstack traceback:\n";

std::string JsonLogLine(const LogEntry& entry, std::int64_t frame, double time) {
  const std::string_view text = entry.Text;
  const std::size_t traceback = text.find(TracebackHeader);
  nlohmann::ordered_json line{
      {"level", LogLevelName(entry.Level)}, {"frame", frame}, {"time", time}, {"text", text.substr(0, traceback)}};
  if (traceback != std::string_view::npos) line["traceback"] = text.substr(traceback + TracebackHeader.size());
  // Scripts may log any bytes; a line that is not UTF-8 still makes one record.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A traceback's own line breaks: the one before its header, and those before its tab-led lines.
bool KeepsLineBreak(std::string_view after) {
  return after.starts_with('\t') || after.starts_with(TracebackHeader.substr(1));
}

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[byte >> 4];
  out += Digits[byte & 0xF];
}

// The bytes that may need an escape: the control characters but the tab, and the lead byte of the
// C1 controls, U+0080 to U+009F in UTF-8, which a terminal takes as commands too.
constexpr std::array<bool, 256> MayNeedEscape = [] {
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = byte != '\t';
  table[0x7F] = table[0xC2] = true;
  return table;
}();

bool IsC1Control(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// The line reaches its output at once and in one piece, however long: a crash right after it
// loses nothing, and no other writer's output can land inside it. What the process printed before
// through stdio goes first.
void WriteLine(std::string_view line) {
  std::fflush(stdout);
  while (!line.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::string PlainLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Most log text needs no escape: the runs between escapes are copied whole.
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!MayNeedEscape[byte]) continue;
    const bool c1 = IsC1Control(text, i);
    if (byte == 0xC2 && !c1) continue;
    out.append(text, copied, i - copied);
    if (c1) {
      AppendEscaped(out, byte);
      AppendEscaped(out, static_cast<unsigned char>(text[++i]));
    } else if (byte == '\n') {
      out += KeepsLineBreak(text.substr(i + 1)) ? "\n" : "\\n";
    } else {
      AppendEscaped(out, byte);
    }
    copied = i + 1;
  }
  out.append(text, copied);
  return out;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

std::string FormatLogLine(LogFormat format, const LogEntry& entry, std::int64_t frame, double time) {
  if (format == LogFormat::Json) return JsonLogLine(entry, frame, time);
  return "[" + std::string(LogLevelName(entry.Level)) + "] " + PlainLogText(entry.Text);
}

void EngineLog::Write(LogLevel level, std::string_view text, const SceneObject* context) {
  const LogEntry entry{level, std::string(text), context};
  const Printing& printing = ThePrinting();
  std::string line = printing.Clock
                         ? FormatLogLine(printing.Format, entry, printing.Clock->FrameCount, printing.Clock->Time)
                         : FormatLogLine(printing.Format, entry, 0, 0);
  line += '\n';
  WriteLine(line);
  if (TheListeners().ById.empty()) return;
  // A listener may remove itself while being told, so walk a copy.
  const auto listeners = TheListeners().ById;
  for (const auto& [id, listener] : listeners) listener(entry);
}

void EngineLog::SetFormat(LogFormat format) { ThePrinting().Format = format; }

void EngineLog::StampWith(const GameClock* clock) { ThePrinting().Clock = clock; }

int EngineLog::AddListener(Listener listener) {
  auto& listeners = TheListeners();
  const int id = listeners.NextId++;
  listeners.ById.emplace(id, std::move(listener));
  return id;
}

void EngineLog::RemoveListener(int id) { TheListeners().ById.erase(id); }

// The class declares _entries before _listenerId, so the list exists before the listener can be
// called.
LogCapture::LogCapture()
    : _listenerId(EngineLog::AddListener([this](const LogEntry& entry) { _entries.push_back(entry); })) {}

LogCapture::~LogCapture() { EngineLog::RemoveListener(_listenerId); }

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  for (const auto& entry : _entries) lines.push_back("[" + std::string(LogLevelName(entry.Level)) + "] " + entry.Text);
  return lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const auto& entry : _entries)
    if (entry.Level == level) texts.push_back(entry.Text);
  return texts;
}

// Matches the whole text: "load" does not count an entry "load failed".
int LogCapture::Count(LogLevel level, std::string_view text) const {
  int count = 0;
  for (const auto& entry : _entries)
    if (entry.Level == level && entry.Text == text) ++count;
  return count;
}

}  // namespace engine
