/*
 * Fills two engine registries, one for components and one for data assets. RegisterHostTypes lists
 * these types again, so a core type added here must be added there separately.
 */
#include "CoreTypes.h"

#include "DataAssets.h"
#include "Events.h"
#include "Game.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterCoreTypes() {
  engine::TypeRegistry<engine::Component>::Register<Game>();
  engine::TypeRegistry<engine::Component>::Register<HaveEvents>();

  using DataAssets = engine::TypeRegistry<engine::DataAsset>;
  DataAssets::Register<VersionToolData>();
  DataAssets::Register<ProductConfigList>();
  DataAssets::Register<CtrlLevelList>();
  DataAssets::Register<ExpDesignList>();
}

}  // namespace host
