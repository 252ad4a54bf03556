/*
 * Registers the update system as a component type and its settings as a data asset type.
 */
#include "UpdateTypes.h"

#include "HotUpdateSettings.h"
#include "HotUpdateSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterUpdateTypes() {
  engine::TypeRegistry<engine::Component>::Register<HotUpdateSystem>();
  engine::TypeRegistry<engine::DataAsset>::Register<HotUpdateSettings>();
}

}  // namespace host
