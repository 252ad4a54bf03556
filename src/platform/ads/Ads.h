#pragma once
// The ad-mediation SDK the host shows its ads through: a services core that is initialised
// asynchronously with a game id, a mediation service that makes interstitial and rewarded ad
// objects for ad unit ids, and one impression publisher for the whole SDK. Every completion and
// every event reaches the main thread at the start of a frame, as the engine's HTTP completions do.
//
// What it leaves out: there is no real ad network behind it. The simulated network (AdNetwork.h)
// decides every outcome from an ad script and the game clock, so a run is the same every time;
// nothing is ever downloaded, drawn or heard. No banners, no show options, no consent or privacy
// settings, no ad placements, no disposal of ad objects, no unsubscribing.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads {

namespace detail {
// Runs one handler as the engine runs a hook: an error it raises goes to the exception channel.
void CallHandler(const std::function<void()>& call);
}  // namespace detail

// Handlers are called in the order they subscribed; an error one raises is written to the engine
// log's exception channel and the next handler still runs.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  void Subscribe(Handler handler) { _handlers.push_back(std::move(handler)); }
  // Handlers that subscribe while it runs wait for the next event.
  void Raise(const Args&... args) const {
    const std::size_t count = _handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Handler handler = _handlers[i];  // a copy: the list may grow while it runs
      detail::CallHandler([&] { handler(args...); });
    }
  }

 private:
  std::vector<Handler> _handlers;
};

class InitializationOptions {
 public:
  InitializationOptions& SetGameId(std::string gameId) {
    _gameId = std::move(gameId);
    return *this;
  }
  const std::string& GameId() const { return _gameId; }

 private:
  std::string _gameId;
};

class InitializationRequest {
 public:
  bool IsDone() const { return _done; }
  bool Failed() const { return _done && _error.has_value(); }
  // Why it failed; empty while it runs or when it succeeded.
  const std::string& Error() const;

 private:
  friend class AdNetwork;
  bool _done = false;
  std::optional<std::string> _error;
};

class ServicesCore {
 public:
  // Done at once, inside this call, when the core is already up; otherwise done later, at the
  // start of a frame, successfully (the core is then up) or with an error.
  static std::shared_ptr<const InitializationRequest> Initialize(const InitializationOptions& options);
  static bool IsInitialized();
};

enum class AdState { Unloaded, Loading, Loaded, Showing };

struct AdReward {
  std::string Type;
  std::string Amount;
};

// What an ad earned when it was shown. The SDK raises impressions whether or not it has one.
struct ImpressionData {
  std::string AdUnitId;
  std::string AdFormat;  // "interstitial" or "rewarded"
  std::string NetworkName = "Simulated";
  double Revenue = 0.001;
};

struct ImpressionEventArgs {
  std::string AdUnitId;
  std::optional<ads::ImpressionData> Record;  // none when the network has no record for it
};

class ImpressionPublisher {
 public:
  AdEvent<ImpressionEventArgs> OnImpression;
};

struct AdAttempt;

// One ad of one unit: loaded, then shown once; after that it is no longer loaded.
class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  virtual ~AdObject() = default;

  AdState State() const { return _state; }
  // Asks the network for an ad. Does nothing while a load runs or the ad is showing.
  void Load();

  AdEvent<> OnLoaded;
  AdEvent<std::string> OnFailedLoad;  // the message
  AdEvent<> OnShown;
  AdEvent<std::string> OnFailedShow;  // the message; a loaded ad that fails to show is used up
  AdEvent<> OnClosed;
  AdEvent<> OnClicked;

 protected:
  AdObject(std::string adUnitId, std::string adFormat);
  void Present();
  // Rewarded ads report the reward around the close; others have none.
  virtual void ScheduleReward(const AdAttempt&, double) {}

 private:
  std::string _adUnitId;
  std::string _adFormat;
  AdState _state = AdState::Unloaded;
  std::shared_ptr<const AdAttempt> _filled;  // what the network filled the loaded ad with
};

class InterstitialAd : public AdObject {
 public:
  explicit InterstitialAd(std::string adUnitId) : AdObject(std::move(adUnitId), "interstitial") {}
  void Show() { Present(); }
};

class RewardedAd : public AdObject {
 public:
  explicit RewardedAd(std::string adUnitId) : AdObject(std::move(adUnitId), "rewarded") {}
  void Show() { Present(); }

  AdEvent<AdReward> OnUserRewarded;

 private:
  void ScheduleReward(const AdAttempt& attempt, double closeTime) override;
};

class MediationService {
 public:
  // The one service of the running engine's network.
  static MediationService& Instance();

  // The services core must be up and the unit id must not be empty; otherwise these throw.
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId);
  ImpressionPublisher& ImpressionEventPublisher() { return _impressions; }

 private:
  ImpressionPublisher _impressions;
};

}  // namespace ads
