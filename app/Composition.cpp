#include "Composition.h"

#include "advert/AdvertSystem.h"
#include "advert/AdvertTypes.h"
#include "bindings/LuaBindings.h"
#include "core/CoreTypes.h"
#include "core/Game.h"
#include "lua/LuaSystem.h"
#include "lua/LuaTypes.h"
#include "platform/tween/Tweening.h"
#include "services/ServicesTypes.h"
#include "ui/UiTypes.h"
#include "update/HotUpdateSystem.h"
#include "update/UpdateTypes.h"
#include "util/UtilTypes.h"

namespace host {
namespace {

void RegisterSystems(Game& game) {
  game.advertSystem = &game.AddSystem<AdvertSystem>();
  game.HotUpdateSystem = &game.AddSystem<HotUpdateSystem>();
  game.luaSystem = &game.AddSystem<LuaSystem>();
}

void Compose() {
  RegisterCoreTypes();
  RegisterUtilTypes();
  RegisterAdvertTypes();
  RegisterUpdateTypes();
  RegisterLuaTypes();
  RegisterUiTypes();
  RegisterServicesTypes();
  tween::RegisterTweenTypes();
  Game::SystemRegistration = RegisterSystems;
  LuaSystem::CreateEnvironment = CreateGameEnvironment;
}

}  // namespace

// The type registries live as long as the process, while engines come and go (a test may start
// several), so the host is composed once.
void ComposeHost() {
  static const bool composed = (Compose(), true);
  (void)composed;
}

}  // namespace host
