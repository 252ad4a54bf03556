#include "EngineTypes.h"

#include "AudioSource.h"
#include "LogConsole.h"
#include "TypeRegistry.h"
#include "Ui.h"

namespace engine {

void RegisterEngineTypes() {
  static const bool registered = [] {
    TypeRegistry<Component>::Register<AudioSource>();
    TypeRegistry<Component>::Register<Canvas>();
    TypeRegistry<Component>::Register<CanvasScaler>();
    TypeRegistry<Component>::Register<LogConsole>();
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace engine
