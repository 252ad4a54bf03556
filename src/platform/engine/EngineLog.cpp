#include "EngineLog.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct Listeners {
  std::map<int, EngineLog::Listener> ById;
  int NextId = 1;
};

Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

bool KeepsLineBreak(std::string_view after) { return after.starts_with('\t') || after.starts_with("stack traceback:"); }

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[byte >> 4];
  out += Digits[byte & 0xF];
}

}  // namespace

std::string PlainLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      out += KeepsLineBreak(text.substr(i + 1)) ? "\n" : "\\n";
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      AppendEscaped(out, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F in UTF-8: a terminal takes some of them as commands too.
      AppendEscaped(out, byte);
      AppendEscaped(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(byte);
    }
  }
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

void EngineLog::Write(LogLevel level, std::string_view text, const SceneObject* context) {
  const std::string_view name = LogLevelName(level);
  const std::string plain = PlainLogText(text);
  std::fprintf(stdout, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), plain.c_str());
  std::fflush(stdout);
  const LogEntry entry{level, std::string(text), context};
  // A listener may remove itself while being told, so walk a copy.
  const auto listeners = TheListeners().ById;
  for (const auto& [id, listener] : listeners) listener(entry);
}

int EngineLog::AddListener(Listener listener) {
  auto& listeners = TheListeners();
  const int id = listeners.NextId++;
  listeners.ById.emplace(id, std::move(listener));
  return id;
}

void EngineLog::RemoveListener(int id) { TheListeners().ById.erase(id); }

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

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int count = 0;
  for (const auto& entry : _entries)
    if (entry.Level == level && entry.Text == text) ++count;
  return count;
}

}  // namespace engine
