#pragma once
// The contract of an ad provider: a behaviour on the advert system's object that loads, answers
// readiness for and plays each kind of ad, and reports closes and rewards through the operations
// below. The base reports what it does only through Log, which writes nothing; the close of the
// start interstitial raises the root's IsPlayInserSuccess 0.1 s later, the close of a rewarded
// video loads the next one, and its reward calls the Lua game.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace host {

class LuaSystem;

// The kinds of ad a provider is asked about. The ordinary interstitial has no member.
enum class ADType : std::int32_t { Null = 0, Banner = 1, Insert = 2, Award = 3, InsertAward = 4 };

class IAdvert : public engine::Behaviour {
 public:
  bool InsertPlaySuccess = false;  // set by the first InsertPlay, never cleared
  std::string AppID;
  std::string BannerID;
  std::string InsertID;
  std::string AwardID;
  std::string InsertAwardID;

  virtual void Init();
  virtual void InitFail();
  virtual void InitSuccess();
  virtual void Log(const std::string& text);
  virtual void LoadBanner();
  virtual void LoadInsert();
  virtual void LoadAward();
  virtual void LoadInsertDefault();
  virtual void LoadInsertAward();
  virtual bool BannerReady() = 0;
  virtual bool InsertReady() = 0;
  virtual bool InsertDefaultReady() = 0;
  virtual bool AwardReady() = 0;
  virtual bool InsertAwardReady() = 0;
  virtual void BannerPlay();
  virtual void InsertPlay();
  virtual void AwardPlay();
  virtual void InsertAwardPlay();
  virtual void InsertDefaultPlay();
  virtual void BannerClose();
  virtual void InsertClose();
  virtual void AwardClose();
  virtual void InsertAwardClose();
  virtual void InsertDefaultClose();
  virtual void Award();
  virtual void InsertAward();

 protected:
  // The root's Lua system, which rewards and returns to the lobby; an error when there is none.
  static LuaSystem& RootLuaSystem();
};

}  // namespace host
