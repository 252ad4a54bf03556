/*
 * Places a UI panel in the scene and switches it on and off through its scene object. ReadFields
 * supplies the tier, whose name Initialize uses to find the canvas layer, so a tier read after
 * Initialize does not move the panel.
 */
#include "Panel.h"

#include "Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneObject.h"

namespace host {

std::string_view PanelTierName(PanelTier tier) {
  switch (tier) {
    case PanelTier::Default: return "Default";
    case PanelTier::PopUp: return "PopUp";
    case PanelTier::AlwaysInFront: return "AlwaysInFront";
    case PanelTier::Guide: return "Guide";
    case PanelTier::Effect: return "Effect";
    case PanelTier::Curtain: return "Curtain";
  }
  // Reached only by a number outside the enum, such as 9 cast to PanelTier, which then counts as
  // the Default layer.
  return "Default";
}

void Panel::Show() { Owner().SetActive(true); }

void Panel::Hide() { Owner().SetActive(false); }

void Panel::Initialize() {
  game = engine::Engine::Get().FindObjectOfType<Game>();
  // Without its layer the panel goes to the top level of the scene.
  Owner().SetParent(Game::CanvasTrans().Owner().FindChild(PanelTierName(tier)));
  // Hide is virtual, so a subclass's override already runs during Initialize.
  Hide();
}

void Panel::ReadFields(engine::FieldReader& fields) {
  fields.ReadEnum("tier", tier,
                  {{"Default", PanelTier::Default},
                   {"PopUp", PanelTier::PopUp},
                   {"AlwaysInFront", PanelTier::AlwaysInFront},
                   {"Guide", PanelTier::Guide},
                   {"Effect", PanelTier::Effect},
                   {"Curtain", PanelTier::Curtain}});
}

}  // namespace host
