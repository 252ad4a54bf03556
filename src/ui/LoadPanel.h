#pragma once
// A panel that reports through the logging facade on every frame step, shown or hidden.
#include "core/Panel.h"

namespace host {

class LoadPanel : public Panel {
  ENGINE_TYPE_NAME(LoadPanel)
 public:
  void EachFrame() override;
};

}  // namespace host
