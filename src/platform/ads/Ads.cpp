/*
 * Drives ad objects through load, show and close by scheduling closures on the current AdNetwork.
 * Load takes the next scripted attempt and keeps it as the filling; Present uses that filling up
 * and queues the shown, click, reward and close events from it. Their order at equal times is the
 * order of the Schedule calls.
 */
#include "Ads.h"

#include <stdexcept>

#include "AdNetwork.h"
#include "platform/engine/Hooks.h"

namespace ads {

void detail::CallHandler(const std::function<void()>& call) { engine::InvokeHook(call); }

const std::string& InitializationRequest::Error() const {
  // A static string gives the returned reference something to refer to when there is no error.
  static const std::string none;
  return _error ? *_error : none;
}

std::shared_ptr<const InitializationRequest> ServicesCore::Initialize(const InitializationOptions& options) {
  return AdNetwork::Current().Initialize(options);
}

bool ServicesCore::IsInitialized() { return AdNetwork::Current().CoreIsUp(); }

AdObject::AdObject(std::string adUnitId, std::string adFormat)
    : _adUnitId(std::move(adUnitId)), _adFormat(std::move(adFormat)) {}

void AdObject::Load() {
  // Returning before NextAd means an ignored call uses up no script attempt. A loaded ad may load
  // again, and cannot be shown until that load succeeds.
  if (_state == AdState::Loading || _state == AdState::Showing) return;
  AdNetwork& network = AdNetwork::Current();
  auto attempt = std::make_shared<const AdAttempt>(network.NextAd(_adUnitId));
  _state = AdState::Loading;
  // The closure shares ownership, so the ad lives until its outcome is delivered even if the
  // caller lets go of it.
  network.Schedule(attempt->LoadSeconds, [self = shared_from_this(), attempt] {
    if (attempt->LoadError) {
      self->_state = AdState::Unloaded;
      self->OnFailedLoad.Raise(*attempt->LoadError);
      return;
    }
    // State and filling are set before the event, so a handler of OnLoaded can show the ad at
    // once.
    self->_state = AdState::Loaded;
    self->_filled = attempt;
    self->OnLoaded.Raise();
  });
}

void AdObject::Present() {
  AdNetwork& network = AdNetwork::Current();
  const auto self = shared_from_this();
  if (_state != AdState::Loaded) {
    network.Schedule(0, [self] { self->OnFailedShow.Raise("The ad is not loaded"); });
    return;
  }
  // Taking the filling out makes one load good for one show, whether or not the show succeeds.
  const auto attempt = std::exchange(_filled, nullptr);
  if (attempt->ShowError) {
    _state = AdState::Unloaded;
    network.Schedule(0, [self, attempt] { self->OnFailedShow.Raise(*attempt->ShowError); });
    return;
  }
  _state = AdState::Showing;
  network.Schedule(0, [self, attempt] {
    self->OnShown.Raise();
    // The record is copied, so the ids are filled in without touching the shared, const attempt.
    ImpressionEventArgs impression{self->_adUnitId, attempt->Impression};
    if (impression.Record) {
      impression.Record->AdUnitId = self->_adUnitId;
      impression.Record->AdFormat = self->_adFormat;
    }
    AdNetwork::Current().Mediation().ImpressionEventPublisher().OnImpression.Raise(impression);
  });
  if (attempt->Click) network.Schedule(attempt->ShowSeconds / 2, [self] { self->OnClicked.Raise(); });
  const double closeTime = attempt->ShowSeconds;
  // The reward and the close fall due together, so queue order decides: BeforeClose is scheduled
  // ahead of the close, AfterClose behind it. With ShowSeconds 1, a click comes at 0.5 and both of
  // these at 1.
  if (attempt->Reward == RewardReport::BeforeClose) ScheduleReward(*attempt, closeTime);
  network.Schedule(closeTime, [self] {
    self->_state = AdState::Unloaded;
    self->OnClosed.Raise();
  });
  if (attempt->Reward == RewardReport::AfterClose) ScheduleReward(*attempt, closeTime);
}

// closeTime is a delay from now, not a point on the clock. The cast holds because this override
// runs only on a RewardedAd.
void RewardedAd::ScheduleReward(const AdAttempt& attempt, double closeTime) {
  auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  AdNetwork::Current().Schedule(closeTime, [self, reward = AdReward{attempt.RewardType, attempt.RewardAmount}] {
    self->OnUserRewarded.Raise(reward);
  });
}

MediationService& MediationService::Instance() { return AdNetwork::Current().Mediation(); }

namespace {

template <class Ad>
std::shared_ptr<Ad> Create(const std::string& adUnitId) {
  if (!AdNetwork::Current().CoreIsUp()) throw std::logic_error("The services core is not initialised");
  if (adUnitId.empty()) throw std::invalid_argument("An ad unit id is required");
  // Shared ownership is required here, since Load and Present call shared_from_this.
  return std::make_shared<Ad>(adUnitId);
}

}  // namespace

std::shared_ptr<InterstitialAd> MediationService::CreateInterstitialAd(const std::string& adUnitId) {
  return Create<InterstitialAd>(adUnitId);
}

std::shared_ptr<RewardedAd> MediationService::CreateRewardedAd(const std::string& adUnitId) {
  return Create<RewardedAd>(adUnitId);
}

}  // namespace ads
