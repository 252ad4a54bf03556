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
  using Step = void (MediationAdvert::*)();
  using FailedStep = void (MediationAdvert::*)(const std::string&);
  using TextHandler = void (MediationAdvert::*)(const std::string&);
  using ImpressionHandler = void (MediationAdvert::*)(const ads::ImpressionEventArgs&);

  void InitSomeID();
  engine::Task StartUp(Step complete, FailedStep failed);
  // Subscribes the handlers every unit has, in the SDK's event order.
  void Subscribe(ads::AdObject& adObject, Step loaded, TextHandler failedLoad, Step shown, TextHandler failedShow,
                 Step closed, Step clicked);
  void SubscribeImpressions(ImpressionHandler impression);
  template <class Handler>
  auto Bound(Handler handler);

  void InitializationComplete();
  void InitializationComplete2();
  void InitializationComplete3();
  void InitializationFailed(const std::string& message);
  void InitializationFailed2(const std::string& message);
  void InitializationFailed3(const std::string& message);

  void AdLoaded();
  void AdFailedLoad(const std::string& message);
  void AdShown();
  void AdFailedShow(const std::string& message);
  void AdClosed();
  void AdClicked();
  void ImpressionEvent(const ads::ImpressionEventArgs& impression);

  void AD2InsertDefaultLoaded2();
  void AD2InsertDefaultFailedLoad2(const std::string& message);
  void AD2InsertDefaultShown2();
  void AD2InsertDefaultFailedShow2(const std::string& message);
  void AD2InsertDefaultClosed2();
  void AD2InsertDefaultClicked2();
  void ImpressionEvent2(const ads::ImpressionEventArgs& impression);

  void AD3VedioLoaded3();
  void AD3VedioFailedLoad3(const std::string& message);
  void AD3VedioShown3();
  void AD3VedioFailedShow3(const std::string& message);
  void AD3VedioClosed3();
  void AD3VedioClicked3();
  void ImpressionEvent3(const ads::ImpressionEventArgs& impression);
  void UserRewarded3(const ads::AdReward& reward);
};

}  // namespace host
