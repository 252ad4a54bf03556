/*
 * Enters the service systems in the engine's component registry and LanguageList in the separate
 * registry for data assets, since each registry is keyed by its base type.
 */
#include "ServicesTypes.h"

#include "AudioSystem.h"
#include "Language.h"
#include "LanguageSystem.h"
#include "PoolSystem.h"
#include "SaveSystem.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterServicesTypes() {
  using Components = engine::TypeRegistry<engine::Component>;
  Components::Register<AudioSystem>();
  Components::Register<PoolSystem>();
  Components::Register<SaveSystem>();
  Components::Register<LanguageSystem>();
  engine::TypeRegistry<engine::DataAsset>::Register<LanguageList>();
}

}  // namespace host
