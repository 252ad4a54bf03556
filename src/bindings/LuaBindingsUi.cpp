#include "LuaBindingsUi.h"

#include <type_traits>

#include "core/Game.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"
#include "ui/GuideCircleController.h"
#include "ui/GuideEventPenetrate.h"
#include "ui/GuideRectController.h"
#include "ui/LoadPanel.h"
#include "ui/MainPanel.h"
#include "ui/TipPanel.h"

namespace host {
namespace {

using luabridge::ClassBinder;

// host.<Class>.Of(gameObject): the component of that class on the object, or nil. Lua finds a
// mask's controller through the mask's object.
template <class T>
T* ComponentOf(engine::SceneObject& object) {
  return object.GetComponent<T>();
}

Game* RootOf(Panel& panel) { return panel.game.Get(); }
engine::SceneObject* TipObjectOf(TipPanel& panel) { return panel.tipSceneObject.Get(); }

// Registered by the root's AddPanel, which scripts call with the panel class's name.
void BindPanels(luabridge::LuaEnv& env) {
  ClassBinder<PanelTier>(env, "PanelTier")
      .Constant("Default", PanelTier::Default)
      .Constant("PopUp", PanelTier::PopUp)
      .Constant("AlwaysInFront", PanelTier::AlwaysInFront)
      .Constant("Guide", PanelTier::Guide)
      .Constant("Effect", PanelTier::Effect)
      .Constant("Curtain", PanelTier::Curtain);
  ClassBinder<PanelArgs>(env, "PanelArgs");
  ClassBinder<Panel>(env, "Panel", std::type_identity<engine::Behaviour>{})
      .Property<&RootOf>("game")
      .Property<&Panel::tier>("tier")
      .Method<&Panel::Show>("Show")
      .Method<&Panel::Hide>("Hide")
      .Method<&Panel::EachFrame>("EachFrame");
  ClassBinder<LoadPanel>(env, "LoadPanel", std::type_identity<Panel>{});
  ClassBinder<MainPanel>(env, "MainPanel", std::type_identity<Panel>{});
  ClassBinder<TipPanel>(env, "TipPanel", std::type_identity<Panel>{}).Property<&TipObjectOf>("tipSceneObject");
}

}  // namespace

void BindUi(luabridge::LuaEnv& env) {
  BindPanels(env);
  ClassBinder<GuideEventPenetrate>(env, "GuideEventPenetrate", std::type_identity<engine::Behaviour>{})
      .Method<&GuideEventPenetrate::SetTargetImage>("SetTargetImage", {"target"})
      .Property<&GuideEventPenetrate::TargetImage>("targetImage")
      .StaticFunction<&ComponentOf<GuideEventPenetrate>>("Of", {"gameObject"});
  ClassBinder<GuideController>(env, "GuideController", std::type_identity<engine::Behaviour>{})
      .Method<&GuideController::ChangeTarget>("ChangeTarget", {"target"})
      .Property<&GuideController::Target>("target");
  ClassBinder<GuideCircleController>(env, "GuideCircleController", std::type_identity<GuideController>{})
      .Property<&GuideCircleController::Radius>("radius")
      .Property<&GuideCircleController::CurrentRadius>("currentRadius")
      .StaticFunction<&ComponentOf<GuideCircleController>>("Of", {"gameObject"});
  ClassBinder<GuideRectController>(env, "GuideRectController", std::type_identity<GuideController>{})
      .Property<&GuideRectController::TargetOffsetX>("targetOffsetX")
      .Property<&GuideRectController::TargetOffsetY>("targetOffsetY")
      .StaticFunction<&ComponentOf<GuideRectController>>("Of", {"gameObject"});
}

}  // namespace host
