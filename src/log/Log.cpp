/*
 * Turns log calls into lines of the engine log. Each level method hands its message to Write, the
 * one place that checks the switch and turns an absent text into an empty one. LogParas joins its
 * values first and then goes out as an ordinary Info line.
 */
#include "Log.h"

#include <charconv>

#include "platform/engine/EngineLog.h"

namespace host {
namespace {

template <class Number>
std::string ToChars(Number value) {
  // Enough for the shortest form of the types used here: a long long takes at most 20 characters,
  // a double 24.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void Write(engine::LogLevel level, const LogValue& message, const engine::SceneObject* context) {
  if (!Log::Enable()) return;
  engine::EngineLog::Write(level, message.Text().value_or(""), context);
}

}  // namespace

std::string LogValue::NumberText(long long value) { return ToChars(value); }
std::string LogValue::NumberText(unsigned long long value) { return ToChars(value); }
std::string LogValue::NumberText(double value) { return ToChars(value); }
// Float keeps its own overload because widening would show: 0.1f prints as "0.1", but as a double
// it would be "0.10000000149011612".
std::string LogValue::NumberText(float value) { return ToChars(value); }

void Log::LogPrint(const LogValue& message, const engine::SceneObject* context) {
  Write(engine::LogLevel::Info, message, context);
}

void Log::LogWarning(const LogValue& message, const engine::SceneObject* context) {
  Write(engine::LogLevel::Warning, message, context);
}

void Log::LogError(const LogValue& message, const engine::SceneObject* context) {
  Write(engine::LogLevel::Error, message, context);
}

void Log::LogException(const std::exception& exception, const engine::SceneObject* context) {
  Write(engine::LogLevel::Exception, std::string_view(exception.what()), context);
}

void Log::LogParas(std::span<const LogValue> values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].Text()) text += *values[i].Text();
    // The comma depends on position, not presence: 1, an absent value and "a" give "1,,a".
    if (i + 1 < values.size()) text += ',';
  }
  // An empty list is an absent message, which still prints one (empty) line.
  LogPrint(values.empty() ? LogValue(nullptr) : LogValue(text));
}

}  // namespace host
