#pragma once
// The advertising facade system. Registered first by the root.
#include "core/GameSystem.h"

namespace host {

class AdvertSystem : public GameSystem {
  ENGINE_TYPE_NAME(AdvertSystem)
};

}  // namespace host
