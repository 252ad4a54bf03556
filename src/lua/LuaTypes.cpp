/*
 * Registers the Lua types by base class: two components in one registry, the settings asset in
 * another.
 */
#include "LuaTypes.h"

#include "LuaMono.h"
#include "LuaSettings.h"
#include "LuaSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterLuaTypes() {
  engine::TypeRegistry<engine::Component>::Register<LuaSystem>();
  engine::TypeRegistry<engine::Component>::Register<LuaMono>();
  engine::TypeRegistry<engine::DataAsset>::Register<LuaSettings>();
}

}  // namespace host
