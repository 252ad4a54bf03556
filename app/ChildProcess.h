#pragma once
// Work done in a forked copy of the runner, so that each piece starts from a process of its own
// (the game keeps one Lua environment a process) and a crash in it ends only it. The child's
// standard output goes nowhere; what it returns comes back as JSON through a pipe.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct ChildResult {
  std::optional<nlohmann::json> Value;  // none when the child died before it answered
  std::string Death;                    // then how it ended: "signal 11", "exit status 3"
};

ChildResult RunInChild(const std::function<nlohmann::json()>& work);
