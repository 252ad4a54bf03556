#pragma once
// The ad script: what the simulated network and the simulated user do, as data. It says, per
// attempt, how the services core's initialisation ends, and per ad unit id and per attempt how a
// load ends and what happens while the ad is shown. An attempt past the end of a list takes the
// list's last entry; a unit the script does not name gets the defaults, which make a normal game
// work. The file format is described in docs/ads.md.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ads.h"

namespace ads {

struct InitialisationAttempt {
  float Seconds = 0.2f;              // game time from the request to its completion
  std::optional<std::string> Error;  // fails with this message instead of succeeding
};

enum class RewardReport { BeforeClose, AfterClose, Never };

struct AdAttempt {
  float LoadSeconds = 0.5f;                         // game time from the load request to its outcome
  std::optional<std::string> LoadError;             // fails to load with this message instead of filling
  float ShowSeconds = 1.0f;                         // how long the shown ad stays up before it closes
  std::optional<std::string> ShowError;             // fails to show with this message instead of showing
  bool Click = false;                               // the user clicks the ad halfway through
  RewardReport Reward = RewardReport::BeforeClose;  // rewarded ads only
  std::string RewardType = "coins";
  std::string RewardAmount = "1";
  // The record the impression carries; none: the impression comes without one. The unit id and
  // the format are filled in when the ad is shown.
  std::optional<ImpressionData> Impression = ImpressionData{};
};

struct AdScript {
  std::vector<InitialisationAttempt> Initialisation;
  std::map<std::string, std::vector<AdAttempt>, std::less<>> Units;

  // The attempt-th (from 0) initialisation request of the services core while it is not up.
  InitialisationAttempt InitialisationAt(std::size_t attempt) const;
  // The attempt-th (from 0) load of an ad of that unit.
  AdAttempt AdAt(std::string_view adUnitId, std::size_t attempt) const;

  // The whole script or an engine::AuthoringError naming where and the place in the script; a
  // unit id outside knownUnitIds is an error.
  static AdScript Parse(const std::string& where, std::string_view text, const std::vector<std::string>& knownUnitIds);
  static AdScript Load(const std::filesystem::path& file, const std::vector<std::string>& knownUnitIds);
};

}  // namespace ads
