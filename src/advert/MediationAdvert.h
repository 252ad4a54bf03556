#pragma once
// The ad provider over the ad-mediation SDK. It serves three units: 1, the start interstitial
// (Insert); 2, the ordinary interstitial (InsertDefault); 3, the rewarded video (Award). Each unit
// starts on its own: it initialises the SDK's services core, creates its ad object, subscribes
// its handlers and loads. Every SDK event is written to the engine log in the unit's own words.
#include <memory>
#include <string>
#include <vector>

#include "IAdvert.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Task.h"

namespace host {

class MediationAdvert : public IAdvert {
  ENGINE_TYPE_NAME(MediationAdvert)
 public:
  std::shared_ptr<ads::InterstitialAd> ad;
  std::string adUnitId = "int_Android_start";
  std::shared_ptr<ads::InterstitialAd> ad2_insert_default;
  std::string adUnitId2 = "Interstitial_Android";
  std::string gameId;  // the default game id of the build settings, from creation on
  std::shared_ptr<ads::RewardedAd> ad3_vedio;
  std::string adUnitId3_vedio = "Rewarded_Android";

  // Every unit id the identifier table can choose, on any platform and channel.
  static std::vector<std::string> KnownUnitIds();

  void Init() override;
  void LoadInsert() override;
  void LoadAward() override;
  void LoadInsertDefault() override;
  bool BannerReady() override;
  bool InsertReady() override;
  bool InsertDefaultReady() override;
  bool AwardReady() override;
  bool InsertAwardReady() override;
  // The plays show without asking whether the ad is loaded; the SDK answers a show of an ad that
  // is not with its failure. A unit without an ad object yet shows nothing and says so.
  void InsertPlay() override;
  void AwardPlay() override;
  void InsertDefaultPlay() override;
  void InsertDefaultClose() override;

  void InitServices();
  void InitServices2();
  void InitServices3();
  void SetupAd();
  void SetupAd2();
  void SetupAd3();
  // Show the unit's ad only when it is loaded.
  void ShowAd();
  void ShowAd2();
  void ShowAd3();

 protected:
  void Awake() override;

 private:
  // What tells the units apart: the fixed words of their log lines, their set-up, their ad
  // object and the close they report. One table holds the three, in the units' order.
  struct Unit;
  static const Unit Units[3];

  using Step = void (MediationAdvert::*)();

  void InitSomeID();
  engine::Task StartUp(const Unit& unit);
  // Subscribes the handlers every unit has, in the SDK's event order, and the unit's impression
  // handler.
  void Subscribe(ads::AdObject& adObject, const Unit& unit);
  // The handler with the leading arguments given, held by reference: they outlive the provider.
  template <class Handler, class... Leading>
  auto Bound(Handler handler, const Leading&... leading);

  void InitializationComplete(const Unit& unit);
  void InitializationFailed(const Unit& unit, const std::string& message);

  void AdLoaded(const Unit& unit);
  void AdFailedLoad(const Unit& unit, const std::string& message);
  void AdShown(const Unit& unit);
  void AdFailedShow(const Unit& unit, const std::string& message);
  void AdClosed(const Unit& unit);
  void AdClicked(const Unit& unit);
  void ImpressionEvent(const Unit& unit, const ads::ImpressionEventArgs& impression);
  void UserRewarded3(const ads::AdReward& reward);
};

}  // namespace host
