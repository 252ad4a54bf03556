#include "LuaBindingsUi.h"

#include <type_traits>

#include "platform/engine/SceneObject.h"
#include "platform/luabridge/LuaClass.h"
#include "ui/GuideCircleController.h"
#include "ui/GuideEventPenetrate.h"
#include "ui/GuideRectController.h"

namespace host {
namespace {

using luabridge::ClassBinder;

// host.<Class>.Of(gameObject): the component of that class on the object, or nil. Lua finds a
// mask's controller through the mask's object.
template <class T>
T* ComponentOf(engine::SceneObject& object) {
  return object.GetComponent<T>();
}

}  // namespace

void BindUi(luabridge::LuaEnv& env) {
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
