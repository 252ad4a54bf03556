#pragma once
// The simulated ad network behind the SDK: it plays an ad script on the game clock. Outcomes are
// queued for a game time and delivered first thing in a frame, from the engine's frame-start
// hook, in the order they fell due; an outcome queued during a delivery waits for the next frame.
// One network serves one engine and ends with it. Tests and the runner choose the script with
// Start before anything uses the SDK; otherwise the first use starts one with the defaults.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AdScript.h"
#include "Ads.h"

namespace ads {

class AdNetwork {
 public:
  explicit AdNetwork(AdScript script) : _script(std::move(script)) {}
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The network of the running engine.
  static AdNetwork& Current();
  // Starts the running engine's network with this script; an error once the SDK was used.
  static AdNetwork& Start(AdScript script);

  // What the game asked for, in order: the game id of every initialisation request, and how many
  // loads each unit id was asked for.
  const std::vector<std::string>& InitialisationGameIds() const { return _initialisationGameIds; }
  std::size_t LoadRequests(std::string_view adUnitId) const;

  // The SDK's side.
  std::shared_ptr<const InitializationRequest> Initialize(const InitializationOptions& options);
  bool CoreIsUp() const { return _coreUp; }
  // The next attempt of a load of that unit.
  AdAttempt NextAd(const std::string& adUnitId);
  // Runs action at the first delivery once seconds of game time have passed from now.
  void Schedule(double seconds, std::function<void()> action);
  double Now() const;
  MediationService& Mediation() { return _mediation; }

 private:
  void Deliver();

  AdScript _script;
  MediationService _mediation;
  bool _coreUp = false;
  std::size_t _initialisationAttempts = 0;
  std::vector<std::string> _initialisationGameIds;
  std::map<std::string, std::size_t, std::less<>> _loads;
  // By due time, then by the order queued.
  std::map<std::pair<double, std::size_t>, std::function<void()>> _queue;
  std::size_t _queued = 0;
};

}  // namespace ads
