/*
 * Gives ad providers their default behaviour: an operation passes its name to the virtual Log, and
 * a few do more. The close operations call virtual loads, so a provider's own override fetches the
 * next ad. Effects on the game go through the root, either as a flag on Game or as a call into
 * Lua.
 */
#include "IAdvert.h"

#include <stdexcept>

#include "core/Game.h"
#include "lua/LuaSystem.h"
#include "util/BehaviourExpand.h"

namespace host {
namespace {

constexpr float InsertCloseDelay = 0.1f;

}  // namespace

LuaSystem& IAdvert::RootLuaSystem() {
  // Both the root and its Lua system are checked, so callers may use the returned reference
  // without a test of their own.
  Game* game = Game::I.Get();
  if (!game || !game->luaSystem) throw std::runtime_error("The root has no Lua system to call");
  return *game->luaSystem;
}

void IAdvert::Init() { Log("Init"); }
void IAdvert::InitFail() { Log("InitFail"); }
void IAdvert::InitSuccess() { Log("InitSuccess"); }
void IAdvert::Log(const std::string&) {}
void IAdvert::LoadBanner() { Log("LoadBanner"); }
void IAdvert::LoadInsert() { Log("LoadInsert"); }
void IAdvert::LoadAward() { Log("LoadAward"); }
void IAdvert::LoadInsertDefault() { Log("LoadInsertDefault"); }
void IAdvert::LoadInsertAward() { Log("LoadInsertAward"); }
void IAdvert::BannerPlay() { Log("BannerPlay"); }

void IAdvert::InsertPlay() {
  Log("InsertPlay");
  InsertPlaySuccess = true;
}

void IAdvert::AwardPlay() { Log("AwardPlay"); }
void IAdvert::InsertAwardPlay() { Log("InsertAwardPlay"); }
void IAdvert::InsertDefaultPlay() { Log("InsertDefaultPlay"); }
void IAdvert::BannerClose() { Log("BannerClose"); }

void IAdvert::InsertClose() {
  Log("InsertClose");
  // A task of this provider: it dies with the provider, and the flag then stays as it is.
  BehaviourExpand::Delay(*this, InsertCloseDelay, [] {
    // The root is looked up when the delay ends, not when it starts, because it may be gone by
    // then.
    if (Game* game = Game::I.Get()) game->IsPlayInserSuccess = true;
  });
}

void IAdvert::AwardClose() {
  Log("AwardClose");
  LoadAward();
}

void IAdvert::InsertAwardClose() {
  Log("InsertAwardClose");
  LoadInsertAward();
}

void IAdvert::InsertDefaultClose() {
  Log("InsertDefaultClose");
  LoadInsertDefault();
}

void IAdvert::Award() {
  Log("Award");
  RootLuaSystem().LuaVideoAward();
}

void IAdvert::InsertAward() { Log("InsertAward"); }

}  // namespace host
