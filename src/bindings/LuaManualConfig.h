#pragma once
// The build data of the Lua bindings: the host types that get dedicated bindings, the callable
// shapes (and the one interface) a Lua value converts into, and the members left out of the
// bindings. Nothing reads these lists while the game runs; the binding tests hold the bindings to
// them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "advert/AdvertSystem.h"
#include "core/DataAssets.h"
#include "core/Device.h"
#include "core/Differences.h"
#include "core/Game.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Color.h"
#include "platform/engine/Curve.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Math.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"
#include "platform/engine/Template.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VisualEffect.h"
#include "platform/luabridge/LuaClass.h"
#include "update/HotUpdateSystem.h"
#include "update/IOHelpLua.h"
#include "update/IOHelper.h"
#include "util/TransformExpand.h"

namespace host {

struct LuaManualConfig {
  template <class... T>
  using Types = luabridge::TypeList<T...>;

  // TransformExpand binds as methods of the transform; the others as classes of their own.
  using LuaCallHost =
      Types<Game, LuaSystem, LuaMono, AdvertSystem, HotUpdateSystem, Differences, Device, IOHelper, IOHelpLua,
            TransformExpand, VersionToolData, AndroidChannel, engine::Vector2, engine::Vector3, engine::Vector4,
            engine::Quaternion, engine::Color, engine::Ray, engine::Ray2D, engine::Bounds, engine::Keyframe,
            engine::AnimationCurve, engine::Mathf, engine::GameClock, engine::ApplicationInfo, engine::ScreenInfo,
            engine::EngineLog, engine::Object, engine::SceneObject, engine::Component, engine::Behaviour,
            engine::Transform, engine::RectTransform, engine::Canvas, engine::Renderer, engine::SkinnedMeshRenderer,
            engine::ParticleSystem, engine::Light, engine::AnimationClip, engine::ResourceStore, engine::TextAsset,
            engine::TaskHandle, engine::WaitForEndOfFrame, engine::WaitForSeconds, engine::WaitForCondition,
            engine::VisualEffect, engine::Enumerator>;

  using HostCallLua =
      Types<std::function<void()>, std::function<double(double, double)>, std::function<void(std::string)>,
            std::function<void(double)>, std::function<void(float)>, std::function<void(std::int32_t)>,
            std::function<void(bool)>, std::function<void(luabridge::LuaTable)>,
            std::function<void(luabridge::LuaTable, std::string)>, std::function<bool()>, engine::Enumerator,
            engine::Canvas, LuaMono, LuaSystem>;

  // Type name and member name, then the parameter type names where one overload is meant.
  static inline const std::vector<std::vector<std::string>> BlackList{
      {"Light", "lightmapBakeType"},
      {"Light", "bakingOutput"},
      {"Light", "shadowRadius"},
      {"Light", "shadowAngle"},
      {"Light", "areaSize"},
      {"WWW", "movie"},
      {"WWW", "GetMovieTexture"},
      {"Texture2D", "alphaIsTransparency"},
      {"Security", "GetChainOfTrustValue"},
      {"CanvasRenderer", "onRequestRebuild"},
      {"AnimatorOverrideController", "PerformOverrideClipListCleanup"},
      {"Application", "ExternalEval"},
      {"SceneObject", "networkView"},
      {"Component", "networkView"},
      {"FileInfo", "GetAccessControl", "AccessControlSections"},
      {"FileInfo", "SetAccessControl", "FileSecurity"},
      {"DirectoryInfo", "GetAccessControl", "AccessControlSections"},
      {"DirectoryInfo", "SetAccessControl", "DirectorySecurity"},
      {"DirectoryInfo", "CreateSubdirectory", "string", "DirectorySecurity"},
      {"DirectoryInfo", "Create", "DirectorySecurity"},
      {"Directory", "CreateDirectory", "string", "DirectorySecurity"},
      {"File", "Create", "string", "int", "FileOptions", "FileSecurity"},
      {"Behaviour", "runInEditMode"},
  };
};

}  // namespace host
