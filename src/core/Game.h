#pragma once
// The root of the host. On its first frame it checks the settings, switches the log console,
// scales the canvas for the device and registers the systems; every frame it steps the systems,
// then the panels; when its object is destroyed it releases them in the same order.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Device.h"
#include "GameSystem.h"
#include "Panel.h"
#include "Registry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class CanvasScaler;
}

namespace host {

class AdvertSystem;
class HotUpdateSystem;
class LuaSystem;
class VersionToolData;

class Game : public engine::Behaviour {
  ENGINE_TYPE_NAME(Game)
 public:
  static inline engine::Ref<Game> I;
  static constexpr std::string_view SystemSuffix = "System";
  // Registers the systems in their order through AddSystem. The composition root installs it,
  // since only it may name the concrete systems.
  static inline void (*SystemRegistration)(Game&) = nullptr;

  bool IsPlayInserSuccess = false;
  engine::Ref<host::AdvertSystem> advertSystem;
  engine::Ref<host::HotUpdateSystem> HotUpdateSystem;
  engine::Ref<host::LuaSystem> luaSystem;

  // The transform of the active object at "Game/Canvas", looked up on every read.
  static engine::Transform& CanvasTrans();
  // The build settings, loaded on every read.
  static std::shared_ptr<VersionToolData> VData();
  static AndroidChannel CurrentAndroidChannel();
  static bool IsOpenTestAD();

  // Survive scene changes, publish Game.I, register the systems in order.
  void Initinal();
  void SetMatchWidthOrHeight(bool isLandscape, bool pad);
  // The scaling both the root's canvas and the loading scene's get: scale with the screen from
  // the reference resolution of the orientation, matching the height on landscape phones and
  // portrait pads and the width otherwise.
  static void MatchScreen(engine::CanvasScaler& scaler, bool isLandscape, bool pad);

  template <class T>
  T& AddSystem() {
    const std::string_view key = T::ClassName;
    T* found = Owner().GetComponentInChildren<T>();
    if (!found)
      throw std::runtime_error("No active " + std::string(key) + " on \"" + Owner().Name() + "\" or below it");
    found->Owner().GetTransform().LocalReset();
    _systems.Add(key, *found);
    _systems.Get(key)->Initialize();
    return static_cast<T&>(*_systems.Get(key));
  }

  // Registers the panel of class T on first use, from the template of that name in the store.
  template <class T>
  T* AddPanel() {
    return dynamic_cast<T*>(RegisteredPanel(T::ClassName));
  }
  // The same for a script, which names the class: none when the panel registered under the name
  // is of another class.
  Panel* AddPanel(std::string_view className);

  const Registry<GameSystem>& Systems() const { return _systems; }
  const Registry<Panel>& Panels() const { return _panels; }

  // The per-frame step: EachFrame on every system, then on every panel. Public, as scripts may step it.
  void Update() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Panel* RegisteredPanel(std::string_view key);
  void RegisterPanel(std::string_view key);

  Registry<GameSystem> _systems;
  Registry<Panel> _panels;
};

}  // namespace host
