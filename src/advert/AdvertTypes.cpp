/*
 * Puts each type in the registry of its base class: the system and the provider as components, the
 * settings as a data asset.
 */
#include "AdvertTypes.h"

#include "AdvertSystem.h"
#include "MediationAdvert.h"
#include "MediationSettings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterAdvertTypes() {
  engine::TypeRegistry<engine::Component>::Register<AdvertSystem>();
  engine::TypeRegistry<engine::Component>::Register<MediationAdvert>();
  engine::TypeRegistry<engine::DataAsset>::Register<MediationSettings>();
}

}  // namespace host
