#pragma once
// The headless engine: the scene tree, the frame loop with its game clock, the task scheduler,
// the resource store, the HTTP client, screen and application facts. One engine exists at a time;
// the host's static helpers reach it through Engine::Get(). Nothing is rendered and no input device
// is read.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Application.h"
#include "GameClock.h"
#include "Object.h"

namespace net {
class HttpClient;
}
namespace storage {
class Preferences;
}

namespace engine {

class AudioMixer;
class Behaviour;
class DeviceClock;
class LayerTable;
class PointerInput;
class RandomSource;
class ResourceStore;
class SceneManager;
class SceneObject;
class TaskScheduler;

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

 private:
  // The subsystems live behind the engine's own source, so that a file naming the engine compiles
  // only the headers of the subsystems it uses.
  struct Subsystems;
  std::unique_ptr<Subsystems> _subsystems;

 public:
  ResourceStore& Resources;
  SceneManager& Scenes;
  TaskScheduler& Tasks;
  RandomSource& Random;
  DeviceClock& Clock;
  LayerTable& Layers;
  storage::Preferences& Prefs;  // in the writable data folder
  net::HttpClient& Http;        // its completions are delivered first in Step
  PointerInput& Pointer;        // its presses are carried out after the physics steps
  AudioMixer& Audio;            // advanced last in Step

  // A platform layer above the engine delivers its completions here: the hook runs at the start of
  // every frame, right after the HTTP client's deliveries, and lives as long as the engine.
  void AddFrameStartHook(std::function<void()> hook) { _frameStartHooks.push_back(std::move(hook)); }

  // One frame: finished requests, pending Starts, fixed steps, pointer input, Update, task waits,
  // LateUpdate, end of frame, deferred destroys, scene changes, the frame's sound.
  void Step(float frameTime);
  // True while a frame is stepped, a callback or task step runs, or the engine shuts down: code
  // that may be destroyed with the scene is on the stack.
  bool InFrame() const { return _inFrame || CallbackDepth > 0; }
  int CallbackDepth = 0;  // kept by InvokeHook and the task scheduler
  // The exit status is the process's when the player that runs the engine ends with it.
  void Quit(int exitStatus = 0) {
    _quitRequested = true;
    _exitStatus = exitStatus;
  }
  bool QuitRequested() const { return _quitRequested; }
  int ExitStatus() const { return _exitStatus; }

  // The top-level objects in scene order. Taking one out leaves a hole that the next call closes, so
  // that destroying many of them costs one pass over the list instead of one pass each.
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const;
  // First component of class T (or derived) on an active object, in scene order. Defined with
  // SceneObject, which a caller of it includes.
  template <class T>
  T* FindObjectOfType() const;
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
  void QueueStart(Behaviour& behaviour);
  void QueueDestroy(SceneObject& object);
  void RunPendingStarts();
  void DestroyNow(SceneObject& object);
  // Destroys the top-level objects that doomed picks, in scene order.
  template <class Doomed>
  void DestroyAll(Doomed doomed);
  void FlushDestroys();
  // The behaviours walked for one per-frame hook, in creation order. A removal leaves a hole
  // that is compacted after the frame, so a walk in progress keeps its places.
  struct WalkList {
    std::vector<Behaviour*> Items;
    bool HasHoles = false;
    // At place, moving the later ones on.
    void Insert(Behaviour& behaviour, int Behaviour::*slot, std::size_t place);
    void Remove(int& slot);
    void Compact(int Behaviour::*slot);
  };
  // Hook takes no argument, or the walk.
  template <auto Hook>
  void Walk(const WalkList& list);

  mutable std::vector<std::unique_ptr<SceneObject>> _roots;  // each knows its place: SceneObject::_rootSlot
  mutable bool _rootHoles = false;
  mutable std::uint64_t _rootCompactions = 0;  // a destruction in batches finds its place again after one
  std::uint64_t _nextRootSerial = 0;
  WalkList _updates;
  WalkList _fixedUpdates;
  WalkList _lateUpdates;
  std::vector<Ref<Behaviour>> _pendingStart;
  std::vector<Ref<SceneObject>> _pendingDestroy;
  double _fixedAccumulator = 0;
  bool _quitRequested = false;
  int _exitStatus = 0;
  bool _inFrame = false;
  std::vector<std::function<void()>> _frameStartHooks;
};

}  // namespace engine
