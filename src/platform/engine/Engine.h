#pragma once
// The headless engine: the scene tree, the frame loop with its game clock, the task scheduler,
// the resource store, the HTTP client, screen and application facts. One engine exists at a time;
// the host's static helpers reach it through Engine::Get(). Nothing is rendered and no input device
// is read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DeviceClock.h"
#include "EngineLog.h"
#include "Http.h"
#include "Layers.h"
#include "Preferences.h"
#include "RandomSource.h"
#include "Resources.h"
#include "SceneObject.h"
#include "Scenes.h"
#include "TaskScheduler.h"

namespace engine {

struct GameClock {
  double Time = 0;               // seconds of game time since start, scaled by TimeScale
  float DeltaTime = 0;           // game time of the current frame
  float FixedDeltaTime = 0.02f;  // the physics step
  float TimeScale = 1;
  std::int64_t FrameCount = 0;
};

struct ScreenInfo {
  int Width = 1080;
  int Height = 2400;
  float Dpi = 400;  // 0 when the device does not tell
};

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, OSXPlayer, LinuxPlayer, WebGLPlayer, Editor };

struct ApplicationInfo {
  std::string Version = "1.0";
  std::filesystem::path DataPath;             // the game's content: holds Game/ and StreamingAssets/
  std::filesystem::path PersistentDataPath;   // writable, survives restarts
  std::filesystem::path StreamingAssetsPath;  // packaged data shipped with the build
  RuntimePlatform Platform = RuntimePlatform::Android;
  bool IsEditor = false;  // running inside the development environment
  std::string Language = "en";
};

struct EngineSettings {
  std::filesystem::path ContentPath;  // holds Game/Resources, Game/Scenes, StreamingAssets
  std::filesystem::path PersistentDataPath;
  ScreenInfo Screen;
  RuntimePlatform Platform = RuntimePlatform::Android;
  bool IsEditor = false;
  std::string Language = "en";
  std::string Version = "1.0";
};

class Engine {
 public:
  explicit Engine(const EngineSettings& settings);
  ~Engine();  // destroys every object, survivors included, so their OnDestroy runs
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  GameClock Time;
  ScreenInfo Screen;
  ApplicationInfo Application;
  ResourceStore Resources;
  SceneManager Scenes;
  TaskScheduler Tasks;
  RandomSource Random;
  DeviceClock Clock;
  LayerTable Layers;
  Preferences Prefs;  // in the writable data folder
  HttpClient Http;    // its completions are delivered first in Step

  // One frame: finished requests, pending Starts, fixed steps, Update, task waits, end of frame,
  // deferred destroys.
  void Step(float frameTime);
  // True while a frame is stepped, a callback or task step runs, or the engine shuts down: code
  // that may be destroyed with the scene is on the stack.
  bool InFrame() const { return _inFrame || CallbackDepth > 0; }
  int CallbackDepth = 0;  // kept by InvokeHook and the task scheduler
  void Quit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
  // First component of class T (or derived) on an active object, in scene order.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& root : _roots)
      if (auto* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  // Immediately destroys every top-level object that does not survive scene changes.
  void DestroySceneObjects();

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class SceneBuilder;

  void AddRoot(std::unique_ptr<SceneObject> object);
  void Wake(Behaviour& behaviour);  // creation hook on first activation, then enable
  std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
  void Delist(Behaviour& behaviour);
  void QueueStart(Behaviour& behaviour) { _pendingStart.push_back(Ref<Behaviour>(&behaviour)); }
  void QueueDestroy(SceneObject& object) { _pendingDestroy.push_back(Ref<SceneObject>(&object)); }
  void RunPendingStarts();
  void DestroyNow(SceneObject& object);
  void FlushDestroys();
  // The behaviours walked for one per-frame hook, in creation order. A removal leaves a hole
  // that is compacted after the frame, so a walk in progress keeps its places.
  struct WalkList {
    std::vector<Behaviour*> Items;
    bool HasHoles = false;
    void Add(Behaviour& behaviour, int& slot);
    void Remove(int& slot);
    void Compact(int Behaviour::*slot);
  };
  template <void (Behaviour::*Hook)()>
  void Walk(const WalkList& list);

  std::vector<std::unique_ptr<SceneObject>> _roots;
  WalkList _updates;
  WalkList _fixedUpdates;
  std::vector<Ref<Behaviour>> _pendingStart;
  std::vector<Ref<SceneObject>> _pendingDestroy;
  double _fixedAccumulator = 0;
  bool _quitRequested = false;
  bool _inFrame = false;
};

// Calls a lifecycle hook; an error it raises is written to the exception channel and ends only
// that hook, as the engine does for every callback.
template <class Call>
void InvokeHook(Call&& call) {
  int& depth = Engine::Get().CallbackDepth;
  ++depth;
  try {
    call();
  } catch (const std::exception& error) {
    EngineLog::Exception(error.what());
  }
  --depth;
}

// Calls a hook on every active and enabled behaviour of the object, in component order. A hook
// may add or remove components: the ones present at the call are visited, each while it lives.
template <class Hook>
void InvokeOnBehaviours(SceneObject& object, Hook&& hook) {
  std::vector<Ref<Behaviour>> listeners;
  for (const auto& component : object.Components())
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
  for (const auto& listener : listeners) {
    Behaviour* behaviour = listener.Get();
    if (behaviour && behaviour->IsActiveAndEnabled()) InvokeHook([&] { hook(*behaviour); });
  }
}

}  // namespace engine
