#pragma once
// The advertising facade, the first system the root registers. Init attaches the ad provider to
// the facade's own object; everything else forwards to it. Lua reaches the ordinary interstitial
// through InsertAwardReady and InsertAwardPlay.
#include <string_view>

#include "IAdvert.h"
#include "core/GameSystem.h"
#include "platform/engine/Object.h"

namespace host {

class AdvertSystem : public GameSystem {
  ENGINE_TYPE_NAME(AdvertSystem)
 public:
  engine::Ref<IAdvert> CurAdvert;  // the provider attached by the last Init; owned by the object

  void Initialize() override;
  void Init();
  // Before Init (or once the provider is gone) there is no provider: the ready operations answer
  // false, and the others write a warning and do nothing.
  void LoadAward();
  bool BannerReady();
  bool InsertReady();
  bool AwardReady();
  bool InsertAwardReady();
  void BannerPlay();
  void InsertPlay();
  void AwardPlay();
  void InsertAwardPlay();

 private:
  IAdvert* Provider(std::string_view operation) const;
};

}  // namespace host
