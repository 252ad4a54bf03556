/*
 * Puts one ad provider behind a fixed set of calls. Initialize runs Init, which adds a
 * MediationAdvert to this system's own object and keeps a reference to it in CurAdvert. The ad
 * operations then fetch that reference through Provider, which deals with its absence, and pass
 * the call on. The names match on both sides except for the InsertAward pair, which goes to the
 * provider's InsertDefault pair.
 */
#include "AdvertSystem.h"

#include <string>

#include "MediationAdvert.h"
#include "core/Differences.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace host {
namespace {

// NULL_ leaves the switch and shares the final return with values outside the enum, so there is a
// name for whatever comes in.
std::string_view DeviceName(Device device) {
  switch (device) {
    case Device::IOS_PAD: return "IOS_PAD";
    case Device::IOS_PHONE: return "IOS_PHONE";
    case Device::ANDROID_PAD: return "ANDROID_PAD";
    case Device::ANDROID_PHONE: return "ANDROID_PHONE";
    case Device::NULL_: break;
  }
  return "NULL";
}

// A component as text: its object's name and its class, nothing when there is none.
std::string TextOf(const engine::Component* component) {
  if (!component) return {};
  return component->Owner().Name() + " (" + std::string(component->TypeName()) + ")";
}

}  // namespace

void AdvertSystem::Initialize() {
  GameSystem::Initialize();
  Init();
}

void AdvertSystem::Init() {
  const Device device = Differences::GetDevice();
  if (device == Device::ANDROID_PAD || device == Device::ANDROID_PHONE)
    engine::EngineLog::Info("android detect!");
  else if (device == Device::IOS_PAD || device == Device::IOS_PHONE)
    engine::EngineLog::Info("ios detect!" + TextOf(CurAdvert.Get()));
  engine::EngineLog::Info("deivce is " + std::string(DeviceName(device)));
  // On a first Init the reference is still empty here, so this line is expected in the log and
  // does not signal a failure.
  if (!CurAdvert) engine::EngineLog::Info("CurAdver is NULL !!!!");
  auto& provider = Owner().AddComponent<MediationAdvert>();
  // Set before provider.Init(), which starts the loads, so a call coming back through this facade
  // meanwhile already finds the provider.
  CurAdvert = &provider;
  provider.Init();
  engine::EngineLog::Info("AdvertSystem init");
}

// An empty operation name keeps a missing provider silent. The readiness calls pass one, so
// polling every frame does not flood the log.
IAdvert* AdvertSystem::Provider(std::string_view operation) const {
  IAdvert* provider = CurAdvert.Get();
  if (!provider && !operation.empty())
    engine::EngineLog::Warning("AdvertSystem." + std::string(operation) + ": there is no ad provider before Init");
  return provider;
}

void AdvertSystem::LoadAward() {
  engine::EngineLog::Info("LoadAward by AdvertSystem");
  if (IAdvert* provider = Provider("LoadAward")) provider->LoadAward();
}

// Games ask for readiness every frame; without a provider the answer is plainly no.
bool AdvertSystem::BannerReady() {
  IAdvert* provider = Provider({});
  return provider && provider->BannerReady();
}

bool AdvertSystem::InsertReady() {
  IAdvert* provider = Provider({});
  return provider && provider->InsertReady();
}

bool AdvertSystem::AwardReady() {
  IAdvert* provider = Provider({});
  return provider && provider->AwardReady();
}

// Asks about the ordinary interstitial, a different ad object from the one behind InsertReady.
// InsertAwardPlay makes the same switch, and the two must stay paired, or readiness would be
// answered for one ad and another shown.
bool AdvertSystem::InsertAwardReady() {
  IAdvert* provider = Provider({});
  return provider && provider->InsertDefaultReady();
}

void AdvertSystem::BannerPlay() {
  if (IAdvert* provider = Provider("BannerPlay")) provider->BannerPlay();
}

void AdvertSystem::InsertPlay() {
  if (IAdvert* provider = Provider("InsertPlay")) provider->InsertPlay();
}

void AdvertSystem::AwardPlay() {
  if (IAdvert* provider = Provider("AwardPlay")) provider->AwardPlay();
}

void AdvertSystem::InsertAwardPlay() {
  if (IAdvert* provider = Provider("InsertAwardPlay")) provider->InsertDefaultPlay();
}

}  // namespace host
