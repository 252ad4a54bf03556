#pragma once
// The panel of tips: always in front of the other panels, with a child "tipGameObject" that holds
// the tip's content.
#include "core/Panel.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace host {

class TipPanel : public Panel {
  ENGINE_TYPE_NAME(TipPanel)
 public:
  // Found when the component is created; none when the template has no such child.
  engine::Ref<engine::SceneObject> tipSceneObject;

  // The tier becomes AlwaysInFront whatever the template authored.
  void Initialize() override;

 protected:
  void Awake() override;
};

}  // namespace host
