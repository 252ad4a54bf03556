#include "LuaTypes.h"

#include "LuaMono.h"
#include "LuaSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterLuaTypes() {
  engine::TypeRegistry<engine::Component>::Register<LuaSystem>();
  engine::TypeRegistry<engine::Component>::Register<LuaMono>();
}

}  // namespace host
