/*
 * Registers the concrete UI components with the engine. GuideController is left out because its
 * pure virtual ChangeTarget makes it abstract; only the two masks derived from it can be created.
 * A new component needs its own line here.
 */
#include "UiTypes.h"

#include "AsyncLoadScene.h"
#include "GuideCircleController.h"
#include "GuideEventPenetrate.h"
#include "GuideRectController.h"
#include "LoadPanel.h"
#include "MainPanel.h"
#include "TipPanel.h"
#include "platform/engine/TypeRegistry.h"

namespace host {

void RegisterUiTypes() {
  using Components = engine::TypeRegistry<engine::Component>;
  Components::Register<LoadPanel>();
  Components::Register<MainPanel>();
  Components::Register<TipPanel>();
  Components::Register<AsyncLoadScene>();
  Components::Register<GuideEventPenetrate>();
  Components::Register<GuideCircleController>();
  Components::Register<GuideRectController>();
}

}  // namespace host
