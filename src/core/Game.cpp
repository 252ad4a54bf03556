/*
 * Runs the root's life cycle and creates panels on demand. Start needs its data assets and active
 * scene objects in place before Initinal hands over to the installed SystemRegistration, which
 * fills the system registry. Panels come later: both forms of AddPanel go through RegisteredPanel,
 * which instantiates a template on the first request and afterwards returns the registered panel.
 * A missing object, asset or template throws.
 */
#include "Game.h"

#include <memory>

#include "DataAssets.h"
#include "Differences.h"
#include "Factorys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/Ui.h"

namespace host {
namespace {

constexpr std::string_view CanvasPath = "Game/Canvas";

engine::SceneObject& FindActive(std::string_view nameOrPath) {
  engine::SceneObject* found = engine::SceneObject::Find(nameOrPath);
  if (!found) throw std::runtime_error("No active scene object \"" + std::string(nameOrPath) + "\"");
  return *found;
}

template <class T>
std::shared_ptr<T> RequireDataAsset() {
  // The typed load casts dynamically, so an asset of another class stored under this name also
  // counts as missing.
  auto asset = Factorys::GetAssetFactory()->LoadDataAsset<T>();
  if (!asset) throw std::runtime_error("The data asset " + std::string(T::ClassName) + " is missing");
  return asset;
}

}  // namespace

engine::Transform& Game::CanvasTrans() { return FindActive(CanvasPath).GetTransform(); }

std::shared_ptr<VersionToolData> Game::VData() { return RequireDataAsset<VersionToolData>(); }

AndroidChannel Game::CurrentAndroidChannel() { return VData()->androidChannel; }

bool Game::IsOpenTestAD() { return VData()->OpenTestAD; }

void Game::Start() {
  if (RequireDataAsset<ProductConfigList>()->list.empty()) throw std::out_of_range("ProductConfigList has no entry");
  // The lookup needs Reporter to be active at this point; once OpenLog has switched it off, the
  // same lookup would throw.
  FindActive("Reporter").SetActive(VData()->OpenLog);
  const Device device = Differences::GetDevice();
  const bool pad = device == Device::IOS_PAD || device == Device::ANDROID_PAD;
  engine::EngineLog::Info(std::string("isPad:") + (pad ? "True" : "False"));
  SetMatchWidthOrHeight(true, pad);
  Initinal();
}

void Game::Initinal() {
  Owner().DontDestroyOnLoad();
  // Set before the systems register, so code run from their Initialize can already reach the root
  // through I.
  I = this;
  if (!SystemRegistration) throw std::logic_error("The host was not composed: no system registration is installed");
  SystemRegistration(*this);
}

void Game::SetMatchWidthOrHeight(bool isLandscape, bool pad) {
  auto* scaler = CanvasTrans().Owner().GetComponent<engine::CanvasScaler>();
  if (!scaler) throw std::runtime_error("No canvas scaler on \"" + std::string(CanvasPath) + "\"");
  MatchScreen(*scaler, isLandscape, pad);
  engine::EngineLog::Info("SetMatchWidthOrHeight Start Action");
}

// For example, a landscape pad gets 2400 by 1080 and a match of 0, since both flags are true; a
// portrait pad gets 1080 by 2400 and 1.
void Game::MatchScreen(engine::CanvasScaler& scaler, bool isLandscape, bool pad) {
  scaler.UiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.ReferenceResolution = isLandscape ? engine::Vector2{2400, 1080} : engine::Vector2{1080, 2400};
  // Landscape phones and portrait pads fit the height; the other two fit the width.
  scaler.MatchWidthOrHeight = isLandscape != pad ? 1.0f : 0.0f;
}

void Game::Update() {
  // Systems step first, so panels see what the systems did in the same frame.
  _systems.Walk([](GameSystem& system) { system.EachFrame(); });
  _panels.Walk([](Panel& panel) { panel.EachFrame(); });
}

void Game::OnDestroy() {
  _systems.Walk([](GameSystem& system) { system.Release(); });
  _panels.Walk([](Panel& panel) { panel.Release(); });
}

// The type name must equal className exactly, while the template form also accepts derived
// classes. On a mismatch the panel still stays instantiated and registered under the name.
Panel* Game::AddPanel(std::string_view className) {
  Panel* panel = RegisteredPanel(className);
  return panel && panel->TypeName() == className ? panel : nullptr;
}

Panel* Game::RegisteredPanel(std::string_view key) {
  if (!_panels.Contains(key)) RegisterPanel(key);
  return _panels.Get(key);
}

void Game::RegisterPanel(std::string_view key) {
  const auto authored = engine::Engine::Get().Resources.Load<engine::Template>(key);
  if (!authored) throw std::runtime_error("No panel template \"" + std::string(key) + "\" in the resource store");
  engine::SceneObject& instance = engine::Instantiate(*authored);
  instance.SetName(std::string(key));
  Panel* panel = instance.GetComponent<Panel>();
  if (!panel) {
    // The registry never holds an entry without a panel, and neither does the scene.
    engine::SceneObject::Destroy(instance);
    throw std::runtime_error("The panel template \"" + std::string(key) +
                             "\" has no Panel component on its top object");
  }
  // Added before Initialize runs, so a request for the same key from inside Initialize finds this
  // panel instead of instantiating a second one.
  _panels.Add(key, *panel);
  _panels.Get(key)->Initialize();
}

}  // namespace host
