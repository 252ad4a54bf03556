#include "Engine.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "AudioMixer.h"
#include "DeviceClock.h"
#include "EngineLog.h"
#include "EngineTypes.h"
#include "Hooks.h"
#include "Layers.h"
#include "PointerEvents.h"
#include "ProjectSettings.h"
#include "RandomSource.h"
#include "Resources.h"
#include "SceneObject.h"
#include "Scenes.h"
#include "TaskScheduler.h"
#include "platform/net/Http.h"
#include "platform/storage/Preferences.h"

namespace engine {
namespace {

Engine* current = nullptr;

// A frame longer than this runs no more physics steps than this much time needs, so one long
// stall does not turn into a burst of catch-up steps.
constexpr double MaximumPhysicsTimePerFrame = 1.0 / 3.0;

constexpr const char* PreferencesFileName = "preferences.json";

}  // namespace

struct Engine::Subsystems {
  Subsystems(const EngineSettings& settings, const ScreenInfo& screen)
      : Resources(settings.ContentPath / "Game" / "Resources"),
        Scenes(settings.ContentPath / "Game" / "Scenes"),
        Prefs(settings.PersistentDataPath.empty() ? std::filesystem::path()
                                                  : settings.PersistentDataPath / PreferencesFileName,
              [](const std::string& text) { EngineLog::Warning(text); }),
        Pointer(screen) {}

  ResourceStore Resources;
  SceneManager Scenes;
  TaskScheduler Tasks;
  RandomSource Random;
  DeviceClock Clock;
  LayerTable Layers;
  storage::Preferences Prefs;
  net::HttpClient Http;
  PointerInput Pointer;
  AudioMixer Audio;
};

Engine::Engine(const EngineSettings& settings)
    : Screen(settings.Screen),
      _subsystems(std::make_unique<Subsystems>(settings, Screen)),
      Resources(_subsystems->Resources),
      Scenes(_subsystems->Scenes),
      Tasks(_subsystems->Tasks),
      Random(_subsystems->Random),
      Clock(_subsystems->Clock),
      Layers(_subsystems->Layers),
      Prefs(_subsystems->Prefs),
      Http(_subsystems->Http),
      Pointer(_subsystems->Pointer),
      Audio(_subsystems->Audio) {
  if (current) throw std::logic_error("An engine is already running");
  // Before the engine is current: settings that cannot be read leave no engine behind.
  ApplyProjectSettings(settings.ContentPath, Time, Layers);
  current = this;
  EngineLog::StampWith(&Time);
  Application.DataPath = settings.ContentPath;
  Application.PersistentDataPath = settings.PersistentDataPath;
  Application.StreamingAssetsPath = settings.ContentPath / "StreamingAssets";
  Application.Platform = settings.Platform;
  Application.IsEditor = settings.IsEditor;
  Application.Language = settings.Language;
  Application.Version = settings.Version;
  RegisterEngineTypes();
}

Engine::~Engine() {
  _inFrame = true;
  // In passes: a destroy hook may create objects, which go in the next pass.
  while (!Roots().empty()) DestroyAll([](const SceneObject&) { return true; });
  Tasks.Clear();
  EngineLog::StampWith(nullptr);
  current = nullptr;
}

Engine& Engine::Get() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::Step(float frameTime) {
  // First, so that a task waiting on a request resumes in this frame's task phase.
  Http.DeliverCompleted();
  // By index and by copy: a hook may add another, which moves the list.
  for (std::size_t i = 0; i < _frameStartHooks.size(); ++i) {
    const auto hook = _frameStartHooks[i];
    hook();
  }
  _inFrame = true;
  ++Time.FrameCount;
  Time.UnscaledDeltaTime = frameTime;
  Time.DeltaTime = frameTime * Time.TimeScale;
  Time.Time += Time.DeltaTime;
  Scenes.BeginFrame();

  RunPendingStarts();
  if (Time.FixedDeltaTime > 0) {
    _fixedAccumulator += std::min<double>(Time.DeltaTime, MaximumPhysicsTimePerFrame);
    while (_fixedAccumulator >= Time.FixedDeltaTime) {
      Walk<&Behaviour::FixedUpdate>(_fixedUpdates);
      _fixedAccumulator -= Time.FixedDeltaTime;
    }
  }
  Pointer.DeliverQueued();
  Walk<&Behaviour::UpdateInWalk>(_updates);
  Tasks.ResumeFrameWaits(Time.FrameCount, Time.Time);
  Walk<&Behaviour::LateUpdate>(_lateUpdates);
  Tasks.ResumeEndOfFrameWaits();
  FlushDestroys();
  Audio.Advance(Time.DeltaTime);
  _inFrame = false;
  Scenes.EnterPendingScene();
  _updates.Compact(&Behaviour::_updateSlot);
  _fixedUpdates.Compact(&Behaviour::_fixedUpdateSlot);
  _lateUpdates.Compact(&Behaviour::_lateUpdateSlot);
}

void Engine::RunPendingStarts() {
  // Behaviours enabled by a Start of this pass start in the same pass.
  for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
    Behaviour* behaviour = _pendingStart[i].Get();
    if (!behaviour || !behaviour->_live || behaviour->_started) continue;
    behaviour->_started = true;
    WalkCursor::NoteChange();
    InvokeHook([behaviour] { behaviour->Start(); });
  }
  _pendingStart.clear();
}

template <auto Hook>
void Engine::Walk(const WalkList& list) {
  WalkCursor walk(list.Items);
  while (Behaviour* behaviour = walk.Next()) {
    walk.Take();
    // The per-frame path: the frame already counts as a callback, so no depth is kept per call.
    try {
      if constexpr (std::is_invocable_v<decltype(Hook), Behaviour&, WalkCursor&>)
        (behaviour->*Hook)(walk);
      else
        (behaviour->*Hook)();
    } catch (const std::exception& error) {
      EngineLog::Exception(error.what());
    }
  }
}

void Engine::Wake(Behaviour& behaviour) {
  SceneObject& owner = behaviour.Owner();
  if (!behaviour._awoken) {
    behaviour._awoken = true;
    // Listed only in its walks, which it may still set in Awake, yet at the places it had before
    // Awake: behaviours that its Awake creates come after it.
    const std::size_t updatePlace = _updates.Items.size();
    const std::size_t fixedUpdatePlace = _fixedUpdates.Items.size();
    const std::size_t lateUpdatePlace = _lateUpdates.Items.size();
    const Ref<Behaviour> alive(&behaviour);
    InvokeHook([&behaviour] { behaviour.Awake(); });
    if (!alive) return;
    if (behaviour._inUpdateWalk) _updates.Insert(behaviour, &Behaviour::_updateSlot, updatePlace);
    if (behaviour._inFixedUpdateWalk) _fixedUpdates.Insert(behaviour, &Behaviour::_fixedUpdateSlot, fixedUpdatePlace);
    if (behaviour._inLateUpdateWalk) _lateUpdates.Insert(behaviour, &Behaviour::_lateUpdateSlot, lateUpdatePlace);
  }
  if (behaviour._enabled && !behaviour._live && owner.ActiveInHierarchy()) {
    behaviour._live = true;
    WalkCursor::NoteChange();
    InvokeHook([&behaviour] { behaviour.OnEnable(); });
    if (!behaviour._started) QueueStart(behaviour);
  }
}

void Engine::QueueStart(Behaviour& behaviour) { _pendingStart.push_back(Ref<Behaviour>(&behaviour)); }

void Engine::QueueDestroy(SceneObject& object) { _pendingDestroy.push_back(Ref<SceneObject>(&object)); }

void Engine::Delist(Behaviour& behaviour) {
  _updates.Remove(behaviour._updateSlot);
  _fixedUpdates.Remove(behaviour._fixedUpdateSlot);
  _lateUpdates.Remove(behaviour._lateUpdateSlot);
}

void Engine::WalkList::Insert(Behaviour& behaviour, int Behaviour::*slot, std::size_t place) {
  Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(place), &behaviour);
  WalkCursor::NoteChange();
  for (std::size_t i = place; i < Items.size(); ++i)
    if (Items[i]) Items[i]->*slot = static_cast<int>(i);
}

void Engine::WalkList::Remove(int& slot) {
  if (slot < 0) return;
  Items[static_cast<std::size_t>(slot)] = nullptr;
  slot = -1;
  WalkCursor::NoteChange();
  HasHoles = true;
}

void Engine::WalkList::Compact(int Behaviour::*slot) {
  if (!HasHoles) return;
  std::erase(Items, nullptr);
  WalkCursor::NoteChange();
  for (std::size_t i = 0; i < Items.size(); ++i) Items[i]->*slot = static_cast<int>(i);
  HasHoles = false;
}

void Engine::AddRoot(std::unique_ptr<SceneObject> object) {
  object->_rootSlot = _roots.size();
  object->_rootSerial = _nextRootSerial++;
  _roots.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Engine::TakeRoot(SceneObject& object) {
  const std::size_t slot = object._rootSlot;
  // The slot is trusted only if the object has no parent and that place really holds it; the range
  // test must come before the indexing.
  if (object._parent || slot >= _roots.size() || _roots[slot].get() != &object)
    throw std::logic_error("\"" + object.Name() + "\" is not a top-level object");
  _rootHoles = true;
  // Moving the pointer out leaves null in its place, which is the hole that Roots later erases.
  return std::move(_roots[slot]);
}

const std::vector<std::unique_ptr<SceneObject>>& Engine::Roots() const {
  if (_rootHoles) {
    // The objects before the first hole keep their places.
    const auto kept = std::find(_roots.begin(), _roots.end(), nullptr);
    _roots.erase(std::remove(kept, _roots.end(), nullptr), _roots.end());
    for (auto slot = static_cast<std::size_t>(kept - _roots.begin()); slot < _roots.size(); ++slot)
      _roots[slot]->_rootSlot = slot;
    _rootHoles = false;
    ++_rootCompactions;
  }
  return _roots;
}

// The object is marked before any hook runs, deactivated before its destroy hooks, and freed when
// doomed goes out of scope, so callers must not use it afterwards.
void Engine::DestroyNow(SceneObject& object) {
  object.MarkDestroyed(true);
  if (object._activeInHierarchy) object.Deactivate();
  object.CallDestroyHooks();
  std::unique_ptr<SceneObject> doomed = object.DetachFromParent();
}

void Engine::FlushDestroys() {
  while (!_pendingDestroy.empty()) {
    // The batch is swapped out because a destroy hook may queue more objects, which the outer loop
    // then takes up.
    const auto pending = std::exchange(_pendingDestroy, {});
    for (const auto& object : pending)
      if (SceneObject* alive = object.Get()) DestroyNow(*alive);
  }
}

// Makes a single pass, so objects that a destroy hook creates meanwhile remain.
void Engine::DestroySceneObjects() {
  DestroyAll([](const SceneObject& root) { return !root._survivesSceneChange; });
}

template <class Doomed>
void Engine::DestroyAll(Doomed doomed) {
  // The top-level objects placed before the call go a batch at a time, chosen while the batch is
  // still in the cache: choosing all of them first reads every object from memory twice once a
  // scene outgrows the cache. Hooks may move, add or destroy top-level objects between batches;
  // the serials, which only grow along the list, tell where the walk stands.
  // An object and its transform take about 200 bytes, so a batch of plain ones stays in the
  // first-level cache from its choice to its end.
  constexpr std::size_t BatchSize = 64;
  const std::uint64_t end = _nextRootSerial;
  std::uint64_t next = 0;  // the serial of the first top-level object not yet looked at
  std::size_t place = 0;
  std::uint64_t compactions = _rootCompactions - 1;
  std::vector<Ref<SceneObject>> batch;
  for (bool more = true; more;) {
    if (compactions != _rootCompactions) {
      const auto& roots = Roots();
      place =
          static_cast<std::size_t>(std::partition_point(roots.begin(), roots.end(),
                                                        [next](const auto& root) { return root->_rootSerial < next; }) -
                                   roots.begin());
      compactions = _rootCompactions;
    }
    batch.clear();
    more = false;
    for (std::size_t looked = 0; place < _roots.size() && looked < BatchSize; ++place) {
      SceneObject* root = _roots[place].get();
      if (!root) continue;
      if (root->_rootSerial >= end) break;
      ++looked;
      more = true;
      next = root->_rootSerial + 1;
      if (doomed(*root)) batch.emplace_back(root);
    }
    for (const auto& object : batch)
      if (SceneObject* alive = object.Get()) DestroyNow(*alive);
  }
  // Now, while few objects are left to renumber: the objects of the next scene would all be
  // renumbered by the next look at the list.
  Roots();
}

}  // namespace engine
