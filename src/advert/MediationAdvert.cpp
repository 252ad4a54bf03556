/*
 * Drives three ad units through one shared chain of steps, with a table row for each unit giving
 * its log words, set-up, ad object and close step. Init first settles the ids for the device, then
 * starts one task per unit: the task waits for the services core, lets the set-up create the ad
 * object and subscribe the handlers, and then loads. SDK events return through the callables that
 * Bound makes, which put the table row in front of the event's own arguments. The handlers log,
 * and on a close or a reward they also call back into the provider. The ids must be settled before
 * a chain starts, because the chain reads them from the fields.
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
  // An impression can come without a record; the line then reads as the unit id and "null", and
  // the missing record is not dereferenced.
  if (!impression.Record) return impression.AdUnitId + " null";
  const ads::ImpressionData& record = *impression.Record;
  // ordered_json keeps the order of insertion. The plain json type sorts its keys, which would put
  // AdFormat before AdUnitId.
  nlohmann::ordered_json json{{"AdUnitId", record.AdUnitId},
                              {"AdFormat", record.AdFormat},
                              {"NetworkName", record.NetworkName},
                              {"Revenue", record.Revenue}};
  return impression.AdUnitId + " " + json.dump(4);
}

void Info(const std::string& text) { engine::EngineLog::Info(text); }

// A missing ad object counts as not loaded, so the Ready queries can be asked before a chain has
// reached its set-up.
template <class Ad>
bool IsLoaded(const std::shared_ptr<Ad>& adObject) {
  return adObject && adObject->State() == ads::AdState::Loaded;
}

template <class Ad>
void ShowIfPresent(const std::shared_ptr<Ad>& adObject, const std::string& adUnitId, const char* operation) {
  if (adObject)
    adObject->Show();
  else
    engine::EngineLog::Warning(std::string(operation) + ": the unit \"" + adUnitId +
                               "\" has no ad object yet, so nothing is shown");
}

// The ad fields have different pointer types, so one table column cannot hold pointers to them.
// Each instance of this template has the same signature and returns the common base. It
// dereferences without a check, so the unit's set-up must have filled the field.
template <auto field>
ads::AdObject& AdObjectOf(MediationAdvert& provider) {
  return *(provider.*field);
}

// Unlike ShowIfPresent, this stays silent both when there is no ad object and when the ad is not
// loaded.
template <class Ad>
void ShowIfLoaded(const std::shared_ptr<Ad>& adObject) {
  if (IsLoaded(adObject)) adObject->Show();
}

}  // namespace

// The list is written out by hand, apart from InitSomeID and the field defaults in the header, so
// an id changed there has to be changed here too. "int_Android_start" is the header's default, a
// different id from "Int_Start_Android".
std::vector<std::string> MediationAdvert::KnownUnitIds() {
  return {"int_Android_start", "Int_Start_Android", "Interstitial_Android", "Rewarded_Android",
          "Int_start_IOS",     "Interstitial_iOS",  "Rewarded_iOS"};
}

// This id stays in force wherever InitSomeID assigns nothing: on a device that is neither Android
// nor iOS, and on Android channels other than Google.
void MediationAdvert::Awake() { gameId = MediationSettings::Current()->DefaultGameId; }

void MediationAdvert::Init() {
  IAdvert::Init();
  // Must come before the loads: StartUp reads gameId, and the set-ups read the unit ids, from the
  // fields assigned here.
  InitSomeID();
  LoadInsert();
  LoadInsertDefault();
  LoadAward();
}

void MediationAdvert::InitSomeID() {
  const Device device = Differences::GetDevice();
  if (device == Device::ANDROID_PAD || device == Device::ANDROID_PHONE) {
    // Leaving early keeps the fields as they were. From the header's defaults, another channel
    // thus asks for "int_Android_start" under the default game id, while units 2 and 3 have the
    // same ids as on Google.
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

// Each call starts a fresh chain, whose set-up replaces the unit's ad object with a new one.
void MediationAdvert::LoadInsert() {
  IAdvert::LoadInsert();
  InitServices();
}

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

// The close step of unit 2's table row, so the SDK's close event for that ad ends in this call to
// Lua.
void MediationAdvert::InsertDefaultClose() {
  IAdvert::InsertDefaultClose();
  RootLuaSystem().LuaBackLobby();
}

// The texts are plain pointers to literals. Where a handler joins one with +, the other side has
// to be a std::string.
struct MediationAdvert::Unit {
  const char* initializationFailed;  // before the message
  const char* loaded;
  const char* failedLoad;  // a line before the message's
  const char* shown;
  const char* failedShow;  // before the message
  const char* closed;
  const char* clicked;
  const char* impression;  // before the unit id and the record
  Step setUp;
  // Valid once setUp has run, since it dereferences the field that setUp fills.
  ads::AdObject& (*adObject)(MediationAdvert& provider);
  Step close;
};

// The blanks and spellings are the words the units have always logged.
const MediationAdvert::Unit MediationAdvert::Units[3] = {
    {.initializationFailed = "Initialization Failed: ",
     .loaded = "Ad loaded",
     .failedLoad = "Failed to load ad",
     .shown = "Ad shown!",
     .failedShow = "",
     .closed = "Ad has closed",
     .clicked = "Ad has been clicked",
     .impression = "Impression event from ad unit id ",
     .setUp = &MediationAdvert::SetupAd,
     .adObject = &AdObjectOf<&MediationAdvert::ad>,
     .close = &MediationAdvert::InsertClose},
    {.initializationFailed = "Initialization 2 Failed: ",
     .loaded = "Ad  2 loaded",
     .failedLoad = "Failed 2 to load ad",
     .shown = "Ad 2 shown!",
     .failedShow = "faildShow 2",
     .closed = "Ad 2 has closed",
     .clicked = "Ad 2 has been clicked",
     .impression = "Impression 2 event from ad unit id ",
     .setUp = &MediationAdvert::SetupAd2,
     .adObject = &AdObjectOf<&MediationAdvert::ad2_insert_default>,
     .close = &MediationAdvert::InsertDefaultClose},
    {.initializationFailed = "Initialization  3 Failed: ",
     .loaded = "Ad 3 loaded",
     .failedLoad = "Failed 3 to load ad",
     .shown = "Ad 3 shown!",
     .failedShow = "failedShow 3 ",
     .closed = "Ad 3 has closed",
     .clicked = "Ad  3 has been clicked",
     .impression = "Impression 3 event from ad unit id ",
     .setUp = &MediationAdvert::SetupAd3,
     .adObject = &AdObjectOf<&MediationAdvert::ad3_vedio>,
     .close = &MediationAdvert::AwardClose},
};

// The chains run as tasks of this provider, so none outlives it.
void MediationAdvert::InitServices() { StartTask(StartUp(Units[0])); }
void MediationAdvert::InitServices2() { StartTask(StartUp(Units[1])); }
void MediationAdvert::InitServices3() { StartTask(StartUp(Units[2])); }

// A reference parameter is not copied into the coroutine's frame, so the row must outlive the
// task. The rows of the static table do.
engine::Task MediationAdvert::StartUp(const Unit& unit) {
  ads::InitializationOptions options;
  options.SetGameId(gameId);
  // Lives in the coroutine's frame across the wait, because the check below refers to it each time
  // it runs.
  const auto request = ads::ServicesCore::Initialize(options);
  // Ready at once when the core is already up: the chain then goes on inside this call.
  auto done = [&request] { return request->IsDone(); };
  // Done covers failure as well as success, so Failed has to be asked before going on.
  co_await engine::WaitUntil{done};
  if (request->Failed()) {
    InitializationFailed(unit, request->Error());
    co_return;
  }
  // An exception from the set-up or the load is logged in the words of a failed initialisation and
  // does not leave the task.
  try {
    InitializationComplete(unit);
  } catch (const std::exception& error) {
    InitializationFailed(unit, error.what());
  }
}

void MediationAdvert::InitializationComplete(const Unit& unit) {
  (this->*unit.setUp)();
  // The load comes after the set-up, so the handlers are already subscribed when its result
  // arrives.
  unit.adObject(*this).Load();
}

void MediationAdvert::InitializationFailed(const Unit& unit, const std::string& message) {
  Info(unit.initializationFailed + message);
}

// Handlers hold the provider by reference: once it is destroyed its handlers do nothing, while
// they stay subscribed to ad objects that may outlive it.
template <class Handler, class... Leading>
auto MediationAdvert::Bound(Handler handler, const Leading&... leading) {
  // The handler is copied, while the leading arguments are captured by reference and must be
  // long-lived, as table rows are. With the row as leading argument, an event carrying a message
  // ends up as AdFailedLoad(unit, message).
  return [self = engine::Ref<MediationAdvert>(this), handler, &leading...](const auto&... args) {
    if (MediationAdvert* provider = self.Get()) (provider->*handler)(leading..., args...);
  };
}

// The impression handler once more at every set-up, never undone: each set-up adds a line to
// every later impression.
void MediationAdvert::Subscribe(ads::AdObject& adObject, const Unit& unit) {
  adObject.OnLoaded.Subscribe(Bound(&MediationAdvert::AdLoaded, unit));
  adObject.OnFailedLoad.Subscribe(Bound(&MediationAdvert::AdFailedLoad, unit));
  adObject.OnShown.Subscribe(Bound(&MediationAdvert::AdShown, unit));
  adObject.OnFailedShow.Subscribe(Bound(&MediationAdvert::AdFailedShow, unit));
  adObject.OnClosed.Subscribe(Bound(&MediationAdvert::AdClosed, unit));
  adObject.OnClicked.Subscribe(Bound(&MediationAdvert::AdClicked, unit));
  // The publisher belongs to the service and not to one ad object, and the handler does not
  // compare unit ids. With all three units set up once, a single impression gives three log lines,
  // one in each unit's words.
  ads::MediationService::Instance().ImpressionEventPublisher().OnImpression.Subscribe(
      Bound(&MediationAdvert::ImpressionEvent, unit));
}

void MediationAdvert::SetupAd() {
  ad = ads::MediationService::Instance().CreateInterstitialAd(adUnitId);
  Subscribe(*ad, Units[0]);
}

void MediationAdvert::SetupAd2() {
  ad2_insert_default = ads::MediationService::Instance().CreateInterstitialAd(adUnitId2);
  Subscribe(*ad2_insert_default, Units[1]);
}

void MediationAdvert::SetupAd3() {
  ad3_vedio = ads::MediationService::Instance().CreateRewardedAd(adUnitId3_vedio);
  Subscribe(*ad3_vedio, Units[2]);
  // Subscribed here and not in Subscribe, because it applies to the rewarded ad alone. It takes no
  // table row as leading argument.
  ad3_vedio->OnUserRewarded.Subscribe(Bound(&MediationAdvert::UserRewarded3));
}

void MediationAdvert::ShowAd() { ShowIfLoaded(ad); }
void MediationAdvert::ShowAd2() { ShowIfLoaded(ad2_insert_default); }
void MediationAdvert::ShowAd3() { ShowIfLoaded(ad3_vedio); }

void MediationAdvert::AdLoaded(const Unit& unit) { Info(unit.loaded); }

void MediationAdvert::AdFailedLoad(const Unit& unit, const std::string& message) {
  Info(unit.failedLoad);
  Info(message);
}

void MediationAdvert::AdShown(const Unit& unit) { Info(unit.shown); }
void MediationAdvert::AdFailedShow(const Unit& unit, const std::string& message) { Info(unit.failedShow + message); }

void MediationAdvert::AdClosed(const Unit& unit) {
  Info(unit.closed);
  (this->*unit.close)();
}

void MediationAdvert::AdClicked(const Unit& unit) { Info(unit.clicked); }

void MediationAdvert::ImpressionEvent(const Unit& unit, const ads::ImpressionEventArgs& impression) {
  Info(unit.impression + ImpressionText(impression));
}

// The award hangs on this event and not on the close: AdClosed runs the unit's close step whether
// or not a reward has come.
void MediationAdvert::UserRewarded3(const ads::AdReward& reward) {
  Info("Received 3 reward: type:" + reward.Type + "; amount:" + reward.Amount);
  Award();
}

}  // namespace host
