#include "AdvertTypes.h"

#include "AdvertSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterAdvertTypes() { engine::TypeRegistry<engine::Component>::Register<AdvertSystem>(); }

}  // namespace host
