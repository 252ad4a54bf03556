/*
 * Registers components and data assets in two separate engine registries. The list repeats what
 * RegisterCoreTypes registers and adds the advert, update, Lua and utility types, which is why
 * this code includes headers from those folders while the core list needs only its own.
 */
#include "HostTypes.h"

#include "DataAssets.h"
#include "Events.h"
#include "Game.h"
#include "advert/AdvertSystem.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "update/HotUpdateSettings.h"
#include "update/HotUpdateSystem.h"
#include "util/Rotate.h"

namespace host {

void RegisterHostTypes() {
  using Components = engine::TypeRegistry<engine::Component>;
  Components::Register<Game>();
  Components::Register<AdvertSystem>();
  Components::Register<HotUpdateSystem>();
  Components::Register<LuaSystem>();
  Components::Register<LuaMono>();
  Components::Register<HaveEvents>();
  Components::Register<Rotate>();

  using DataAssets = engine::TypeRegistry<engine::DataAsset>;
  DataAssets::Register<VersionToolData>();
  DataAssets::Register<ProductConfigList>();
  DataAssets::Register<CtrlLevelList>();
  DataAssets::Register<ExpDesignList>();
  DataAssets::Register<HotUpdateSettings>();
}

}  // namespace host
