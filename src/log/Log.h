#pragma once
// The logging facade in front of the engine log. One switch, Enable, silences all of it; lines
// that must always appear go straight to the engine log instead.
#include <exception>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class SceneObject;
}

namespace host {

// Any value's text form, or none for an absent value. Numbers are written the same way in every
// locale; booleans read "True" and "False".
class LogValue {
 public:
  LogValue(std::nullptr_t) {}  // NOLINT: an absent value
  LogValue(const char* text) : _text(text ? std::optional<std::string>(text) : std::nullopt) {}  // NOLINT
  LogValue(std::string_view text) : _text(std::string(text)) {}                                  // NOLINT
  LogValue(const std::string& text) : _text(text) {}                                             // NOLINT
  LogValue(bool value) : _text(value ? "True" : "False") {}                                      // NOLINT
  template <class Number>
  requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>) LogValue(Number value)
      : _text(NumberText(value)) {}  // NOLINT

  const std::optional<std::string>& Text() const { return _text; }

 private:
  static std::string NumberText(long long value);
  static std::string NumberText(unsigned long long value);
  static std::string NumberText(double value);
  static std::string NumberText(float value);
  template <class Number>
  static std::string NumberText(Number value) {
    if constexpr (std::is_floating_point_v<Number>)
      return NumberText(static_cast<double>(value));
    else if constexpr (std::is_signed_v<Number>)
      return NumberText(static_cast<long long>(value));
    else
      return NumberText(static_cast<unsigned long long>(value));
  }

  std::optional<std::string> _text;
};

class Log {
 public:
  static bool Enable() { return _enable; }

  static void LogPrint(const LogValue& message, const engine::SceneObject* context = nullptr);
  static void LogWarning(const LogValue& message, const engine::SceneObject* context = nullptr);
  static void LogError(const LogValue& message, const engine::SceneObject* context = nullptr);
  static void LogException(const std::exception& exception, const engine::SceneObject* context = nullptr);
  // Joins the values with "," (absent ones add nothing) and prints the line.
  static void LogParas(std::span<const LogValue> values);
  static void LogParas(std::initializer_list<LogValue> values) { LogParas(std::span(values.begin(), values.size())); }

 private:
  friend class LogSwitchForTests;
  static inline bool _enable = true;
};

}  // namespace host
