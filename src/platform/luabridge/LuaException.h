#pragma once
// A Lua error that reached the host: the Lua message followed by the traceback of where it was
// raised.
#include <stdexcept>
#include <string>

namespace luabridge {

class LuaException : public std::runtime_error {
 public:
  explicit LuaException(const std::string& messageAndTraceback) : std::runtime_error(messageAndTraceback) {}

  // The Lua message without the traceback.
  std::string Message() const {
    const std::string text = what();
    return text.substr(0, text.find(TracebackHeader));
  }

  static constexpr const char* TracebackHeader = "\nstack traceback:";
};

}  // namespace luabridge
