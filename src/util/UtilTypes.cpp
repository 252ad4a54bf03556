/*
 * Enters Rotate in the engine's registry of component types.
 */
#include "UtilTypes.h"

#include "Rotate.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterUtilTypes() { engine::TypeRegistry<engine::Component>::Register<Rotate>(); }

}  // namespace host
