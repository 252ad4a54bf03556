#pragma once
// The panel that is visible as soon as it is registered.
#include "core/Panel.h"

namespace host {

class MainPanel : public Panel {
  ENGINE_TYPE_NAME(MainPanel)
 public:
  void Initialize() override;
};

}  // namespace host
