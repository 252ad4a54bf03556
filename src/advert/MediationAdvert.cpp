/*
 * Runs three independent ad chains: the start interstitial, the ordinary interstitial and the
 * rewarded video. A load operation starts a StartUp task, which waits for the ad services, then
 * creates the ad object, subscribes its handlers and asks it to load. The events of that object
 * come back to this provider, are logged, and on close or reward go on to the operations of
 * IAdvert. Closing the ordinary interstitial or the rewarded video starts its chain again with a
 * new ad object. The game and unit ids are shared state and must be set before a chain starts.
 */
#include "MediationAdvert.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "MediationSettings.h"
#include "core/Differences.h"
#include "core/Game.h"
#include "lua/LuaSystem.h"
#include "platform/engine/EngineLog.h"

namespace host {
namespace {

// The impression record as the engine's JSON serializer writes it, indented, fields in order.
std::string ImpressionText(const ads::ImpressionEventArgs& impression) {
  // An impression can come without a record. The text is then the unit id followed by the word
  // null.
  if (!impression.Record) return impression.AdUnitId + " null";
  const ads::ImpressionData& record = *impression.Record;
  // The ordered type keeps the fields as listed. The plain json type sorts its keys and would put
  // AdFormat before AdUnitId.
  nlohmann::ordered_json json{{"AdUnitId", record.AdUnitId},
                              {"AdFormat", record.AdFormat},
                              {"NetworkName", record.NetworkName},
                              {"Revenue", record.Revenue}};
  return impression.AdUnitId + " " + json.dump(4);
}

void Info(const std::string& text) { engine::EngineLog::Info(text); }

// A null pointer means the chain has not reached its set-up yet, which counts as not loaded.
template <class Ad>
bool IsLoaded(const std::shared_ptr<Ad>& adObject) {
  return adObject && adObject->State() == ads::AdState::Loaded;
}

// Only a missing object is caught here. An object that exists is told to show whatever its state,
// so callers who care ask for readiness first.
template <class Ad>
void ShowIfPresent(const std::shared_ptr<Ad>& adObject, const std::string& adUnitId, const char* operation) {
  if (adObject)
    adObject->Show();
  else
    engine::EngineLog::Warning(std::string(operation) + ": the unit \"" + adUnitId +
                               "\" has no ad object yet, so nothing is shown");
}

template <class Ad>
void ShowIfLoaded(const std::shared_ptr<Ad>& adObject) {
  if (IsLoaded(adObject)) adObject->Show();
}

}  // namespace

// Holds the six ids that InitSomeID can assign and one more, int_Android_start. An id changed
// there has to be changed here too.
std::vector<std::string> MediationAdvert::KnownUnitIds() {
  return {"int_Android_start", "Int_Start_Android", "Interstitial_Android", "Rewarded_Android",
          "Int_start_IOS",     "Interstitial_iOS",  "Rewarded_iOS"};
}

// This id remains in use wherever InitSomeID leaves gameId alone.
void MediationAdvert::Awake() { gameId = MediationSettings::Current()->DefaultGameId; }

void MediationAdvert::Init() {
  IAdvert::Init();
  // Must come before the loads: when the ad services are already up, a chain runs on inside the
  // load call and reads the ids at once.
  InitSomeID();
  LoadInsert();
  LoadInsertDefault();
  LoadAward();
}

void MediationAdvert::InitSomeID() {
  const Device device = Differences::GetDevice();
  if (device == Device::ANDROID_PAD || device == Device::ANDROID_PHONE) {
    // On Android the ids are replaced for the Google channel alone. Other channels, and devices
    // that are neither Android nor iOS, keep the game id and unit ids they had.
    if (Game::CurrentAndroidChannel() != AndroidChannel::Google) return;
    gameId = MediationSettings::Current()->AndroidGameId;
    adUnitId = "Int_Start_Android";
    adUnitId2 = "Interstitial_Android";
    adUnitId3_vedio = "Rewarded_Android";
  } else if (device == Device::IOS_PAD || device == Device::IOS_PHONE) {
    gameId = MediationSettings::Current()->IOSGameId;
    adUnitId = "Int_start_IOS";
    adUnitId2 = "Interstitial_iOS";
    adUnitId3_vedio = "Rewarded_iOS";
  }
}

void MediationAdvert::LoadInsert() {
  IAdvert::LoadInsert();
  InitServices();
}

// Runs from Init, from the facade and after each close of a rewarded video through AwardClose.
// Each run that succeeds replaces ad3_vedio with a new object.
void MediationAdvert::LoadAward() {
  IAdvert::LoadAward();
  InitServices3();
}

void MediationAdvert::LoadInsertDefault() {
  IAdvert::LoadInsertDefault();
  InitServices2();
}

bool MediationAdvert::BannerReady() { throw std::logic_error("The method or operation is not implemented."); }
bool MediationAdvert::InsertReady() { return IsLoaded(ad); }
bool MediationAdvert::InsertDefaultReady() { return IsLoaded(ad2_insert_default); }
bool MediationAdvert::AwardReady() { return IsLoaded(ad3_vedio); }
bool MediationAdvert::InsertAwardReady() { throw std::logic_error("The method or operation is not implemented."); }

void MediationAdvert::InsertPlay() {
  // The base call sets InsertPlaySuccess first, so the flag is raised even when there is no ad
  // object and only a warning is written.
  IAdvert::InsertPlay();
  ShowIfPresent(ad, adUnitId, "InsertPlay");
}

void MediationAdvert::AwardPlay() {
  IAdvert::AwardPlay();
  ShowIfPresent(ad3_vedio, adUnitId3_vedio, "AwardPlay");
}

void MediationAdvert::InsertDefaultPlay() {
  IAdvert::InsertDefaultPlay();
  ShowIfPresent(ad2_insert_default, adUnitId2, "InsertDefaultPlay");
}

void MediationAdvert::InsertDefaultClose() {
  // The base call starts loading the next interstitial before Lua is asked to go back to the
  // lobby. RootLuaSystem throws when there is no Lua system, and by then the load is already under
  // way.
  IAdvert::InsertDefaultClose();
  RootLuaSystem().LuaBackLobby();
}

// The chains run as tasks of this provider, so none outlives it.
void MediationAdvert::InitServices() {
  StartTask(StartUp(&MediationAdvert::InitializationComplete, &MediationAdvert::InitializationFailed));
}

void MediationAdvert::InitServices2() {
  StartTask(StartUp(&MediationAdvert::InitializationComplete2, &MediationAdvert::InitializationFailed2));
}

void MediationAdvert::InitServices3() {
  StartTask(StartUp(&MediationAdvert::InitializationComplete3, &MediationAdvert::InitializationFailed3));
}

// One coroutine serves all three chains. The steps that differ come in as member function
// pointers, so a chain is defined by its pair of complete and failed steps.
engine::Task MediationAdvert::StartUp(Step complete, FailedStep failed) {
  ads::InitializationOptions options;
  options.SetGameId(gameId);
  const auto request = ads::ServicesCore::Initialize(options);
  // Ready at once when the core is already up: the chain then goes on inside this call.
  auto done = [&request] { return request->IsDone(); };
  co_await engine::WaitUntil{done};
  // After a failure no ad object is created, so the chain's pointer keeps what it held before:
  // null the first time, the previous ad on a later load.
  if (request->Failed()) {
    (this->*failed)(request->Error());
    co_return;
  }
  // An exception from set-up or from Load is turned into the chain's failed step, so it ends as a
  // log line and does not leave the task.
  try {
    (this->*complete)();
  } catch (const std::exception& error) {
    (this->*failed)(error.what());
  }
}

// The handlers are subscribed before Load, so an event raised during the load call is not missed.
// The other two chains keep the same order.
void MediationAdvert::InitializationComplete() {
  SetupAd();
  ad->Load();
}

void MediationAdvert::InitializationComplete2() {
  SetupAd2();
  ad2_insert_default->Load();
}

void MediationAdvert::InitializationComplete3() {
  SetupAd3();
  ad3_vedio->Load();
}

void MediationAdvert::InitializationFailed(const std::string& message) { Info("Initialization Failed: " + message); }
void MediationAdvert::InitializationFailed2(const std::string& message) { Info("Initialization 2 Failed: " + message); }
void MediationAdvert::InitializationFailed3(const std::string& message) {
  Info("Initialization  3 Failed: " + message);
}

// Handlers hold the provider by reference: once it is destroyed its handlers do nothing, while
// they stay subscribed to ad objects that may outlive it.
template <class Handler>
auto MediationAdvert::Bound(Handler handler) {
  // The generic parameter list lets one wrapper fit events with no argument, a message, an
  // impression or a reward.
  return [self = engine::Ref<MediationAdvert>(this), handler](const auto&... args) {
    if (MediationAdvert* provider = self.Get()) (provider->*handler)(args...);
  };
}

// Four of the handlers share the type Step and two share TextHandler, so swapping shown and closed
// at a call would still compile. Keep the order of the arguments.
void MediationAdvert::Subscribe(ads::AdObject& adObject, Step loaded, TextHandler failedLoad, Step shown,
                                TextHandler failedShow, Step closed, Step clicked) {
  adObject.OnLoaded.Subscribe(Bound(loaded));
  adObject.OnFailedLoad.Subscribe(Bound(failedLoad));
  adObject.OnShown.Subscribe(Bound(shown));
  adObject.OnFailedShow.Subscribe(Bound(failedShow));
  adObject.OnClosed.Subscribe(Bound(closed));
  adObject.OnClicked.Subscribe(Bound(clicked));
}

// Once more at every set-up, never undone: each set-up adds a line to every later impression.
void MediationAdvert::SubscribeImpressions(ImpressionHandler impression) {
  // The publisher is shared by all units and the handlers do not filter by unit. After the three
  // set-ups of Init, one impression writes three lines; after one more rewarded set-up it writes
  // four.
  ads::MediationService::Instance().ImpressionEventPublisher().OnImpression.Subscribe(Bound(impression));
}

void MediationAdvert::SetupAd() {
  // The assignment gives up this provider's share in any earlier object, and readiness is answered
  // for the new one from here on.
  ad = ads::MediationService::Instance().CreateInterstitialAd(adUnitId);
  Subscribe(*ad, &MediationAdvert::AdLoaded, &MediationAdvert::AdFailedLoad, &MediationAdvert::AdShown,
            &MediationAdvert::AdFailedShow, &MediationAdvert::AdClosed, &MediationAdvert::AdClicked);
  SubscribeImpressions(&MediationAdvert::ImpressionEvent);
}

void MediationAdvert::SetupAd2() {
  ad2_insert_default = ads::MediationService::Instance().CreateInterstitialAd(adUnitId2);
  Subscribe(*ad2_insert_default, &MediationAdvert::AD2InsertDefaultLoaded2,
            &MediationAdvert::AD2InsertDefaultFailedLoad2, &MediationAdvert::AD2InsertDefaultShown2,
            &MediationAdvert::AD2InsertDefaultFailedShow2, &MediationAdvert::AD2InsertDefaultClosed2,
            &MediationAdvert::AD2InsertDefaultClicked2);
  SubscribeImpressions(&MediationAdvert::ImpressionEvent2);
}

void MediationAdvert::SetupAd3() {
  ad3_vedio = ads::MediationService::Instance().CreateRewardedAd(adUnitId3_vedio);
  Subscribe(*ad3_vedio, &MediationAdvert::AD3VedioLoaded3, &MediationAdvert::AD3VedioFailedLoad3,
            &MediationAdvert::AD3VedioShown3, &MediationAdvert::AD3VedioFailedShow3, &MediationAdvert::AD3VedioClosed3,
            &MediationAdvert::AD3VedioClicked3);
  // Subscribed apart from the others because Subscribe takes the common AdObject, while the reward
  // event is reached through the rewarded ad.
  ad3_vedio->OnUserRewarded.Subscribe(Bound(&MediationAdvert::UserRewarded3));
  SubscribeImpressions(&MediationAdvert::ImpressionEvent3);
}

// Quieter than InsertPlay: an ad that is missing or not loaded is passed over without a warning,
// and InsertPlaySuccess is not touched.
void MediationAdvert::ShowAd() { ShowIfLoaded(ad); }
void MediationAdvert::ShowAd2() { ShowIfLoaded(ad2_insert_default); }
void MediationAdvert::ShowAd3() { ShowIfLoaded(ad3_vedio); }

void MediationAdvert::AdLoaded() { Info("Ad loaded"); }

void MediationAdvert::AdFailedLoad(const std::string& message) {
  Info("Failed to load ad");
  Info(message);
}

void MediationAdvert::AdShown() { Info("Ad shown!"); }
void MediationAdvert::AdFailedShow(const std::string& message) { Info(message); }

void MediationAdvert::AdClosed() {
  Info("Ad has closed");
  // Leads to the delayed flag on the root and loads nothing, so this chain, unlike the other two,
  // does not start again after a close.
  InsertClose();
}

void MediationAdvert::AdClicked() { Info("Ad has been clicked"); }

void MediationAdvert::ImpressionEvent(const ads::ImpressionEventArgs& impression) {
  Info("Impression event from ad unit id " + ImpressionText(impression));
}

void MediationAdvert::AD2InsertDefaultLoaded2() { Info("Ad  2 loaded"); }

void MediationAdvert::AD2InsertDefaultFailedLoad2(const std::string& message) {
  Info("Failed 2 to load ad");
  Info(message);
}

void MediationAdvert::AD2InsertDefaultShown2() { Info("Ad 2 shown!"); }
void MediationAdvert::AD2InsertDefaultFailedShow2(const std::string& message) { Info("faildShow 2" + message); }

void MediationAdvert::AD2InsertDefaultClosed2() {
  Info("Ad 2 has closed");
  // Calls this class's own override, which loads the next ad and then returns to the lobby.
  InsertDefaultClose();
}

void MediationAdvert::AD2InsertDefaultClicked2() { Info("Ad 2 has been clicked"); }

void MediationAdvert::ImpressionEvent2(const ads::ImpressionEventArgs& impression) {
  Info("Impression 2 event from ad unit id " + ImpressionText(impression));
}

void MediationAdvert::AD3VedioLoaded3() { Info("Ad 3 loaded"); }

void MediationAdvert::AD3VedioFailedLoad3(const std::string& message) {
  Info("Failed 3 to load ad");
  Info(message);
}

void MediationAdvert::AD3VedioShown3() { Info("Ad 3 shown!"); }
void MediationAdvert::AD3VedioFailedShow3(const std::string& message) { Info("failedShow 3 " + message); }

void MediationAdvert::AD3VedioClosed3() {
  Info("Ad 3 has closed");
  // Only loads the next video. The reward has its own event, so a close without that event grants
  // nothing.
  AwardClose();
}

void MediationAdvert::AD3VedioClicked3() { Info("Ad  3 has been clicked"); }

void MediationAdvert::ImpressionEvent3(const ads::ImpressionEventArgs& impression) {
  Info("Impression 3 event from ad unit id " + ImpressionText(impression));
}

// The type and amount reach the log alone. Award calls Lua without arguments, so how much the
// player gets is not decided by these values.
void MediationAdvert::UserRewarded3(const ads::AdReward& reward) {
  Info("Received 3 reward: type:" + reward.Type + "; amount:" + reward.Amount);
  Award();
}

}  // namespace host
