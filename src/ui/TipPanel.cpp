/*
 * Sets the tier before the base Initialize runs, so that it sees AlwaysInFront.
 */
#include "TipPanel.h"

namespace host {

void TipPanel::Awake() { tipSceneObject = Owner().FindChild("tipGameObject"); }

void TipPanel::Initialize() {
  tier = PanelTier::AlwaysInFront;
  Panel::Initialize();
}

}  // namespace host
