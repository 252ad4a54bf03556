/*
 * Runs the loading screen as one coroutine. Start fills in the version, fits the canvas and
 * launches LoadingScene, which drives the bar through UpdateSlider while the next scene loads. The
 * scene is held back by its activation flag until the bar has made its last step. ReadFields
 * supplies the three references that these steps check when they use them.
 */
#include "AsyncLoadScene.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "core/Differences.h"
#include "core/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Fields.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Ui.h"
#include "util/StringHelper.h"

namespace host {
namespace {

constexpr std::string_view CanvasPath = "tempGame/Canvas";
constexpr std::string_view SceneToLoad = "Start";
constexpr float ShortWait = 0.005f;
// The progress at which a background load is ready and only waits for its activation.
constexpr float ReadyProgress = 0.9f;

// Turns an unset or lost reference into an error that names the object and the field, instead of a
// null dereference.
template <class T>
T& Required(const engine::Ref<T>& reference, const AsyncLoadScene& owner, std::string_view field) {
  if (!reference)
    throw std::runtime_error("AsyncLoadScene on \"" + owner.Owner().Name() + "\" has no " + std::string(field));
  return *reference;
}

template <class T>
void ReadComponent(engine::FieldReader& fields, std::string_view key, engine::Ref<T>& out) {
  // An absent key leaves the reference as it was, while a key that resolves to no object clears
  // it. An object without the wanted component is reported through Fail.
  if (!fields.Has(key)) return;
  engine::SceneObject* object = fields.ReadObject(key);
  T* component = object ? object->GetComponent<T>() : nullptr;
  if (object && !component) fields.Fail(key, "the object has no " + std::string(T::ClassName));
  out = component;
}

}  // namespace

void AsyncLoadScene::Start() {
  // A missing label raises here, before the scene load has begun.
  Required(version, *this, "version label").Content = "version " + engine::Engine::Get().Application.Version;
  SetMatchWidthOrHeight(true, Differences::Pad());
  StartTask(LoadingScene());
}

void AsyncLoadScene::SetMatchWidthOrHeight(bool isLandscape, bool pad) {
  engine::EngineLog::Info("SetMatchWidthOrHeight frist");
  engine::SceneObject* canvas = engine::SceneObject::Find(CanvasPath);
  if (!canvas) throw std::runtime_error("No active scene object \"" + std::string(CanvasPath) + "\"");
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  if (!scaler) throw std::runtime_error("No canvas scaler on \"" + std::string(CanvasPath) + "\"");
  Game::MatchScreen(*scaler, isLandscape, pad);
  engine::EngineLog::Info("SetMatchWidthOrHeight Start Action");
}

void AsyncLoadScene::UpdateSlider(float p) {
  engine::Slider& bar = Required(slider, *this, "slider");
  bar.SetValue(p);
  Required(sliderText, *this, "slider label").Content = StringHelper::GetRatio(bar.Value(), "f0");
}

engine::Task AsyncLoadScene::LoadingScene() {
  UpdateSlider(0);
  // The polling wait follows the fixed step: 0.02 s gives 0.02 / 40 = 0.0005 s.
  const float pollingWait = engine::Engine::Get().Time.FixedDeltaTime / 40.0f;
  engine::EngineLog::Info("speed cd is " + engine::NumberText::General(pollingWait));
  const std::shared_ptr<engine::SceneLoad> load = engine::Engine::Get().Scenes.LoadSceneAsync(SceneToLoad);
  // Cleared before the first wait, so that a quick load cannot replace this screen while the bar
  // is still moving.
  load->AllowSceneActivation = false;
  // Six steps of 0.1 take the bar to 0.6 whatever the real progress is.
  for (int i = 1; i <= 6; ++i) {
    co_await engine::WaitSeconds{ShortWait};
    UpdateSlider(static_cast<float>(i) * 0.1f);
  }
  // Progress is tested against 0.9 and not 1, because a load held back from activation does not
  // finish. A load that is already ready skips the loop.
  while (load->Progress() < ReadyProgress) {
    engine::EngineLog::Info("cishu");
    co_await engine::WaitSeconds{pollingWait};
  }
  for (int i = 7; i <= 9; ++i) {
    co_await engine::WaitSeconds{ShortWait};
    UpdateSlider(static_cast<float>(i) * 0.1f);
  }
  // The bar stands at 0.9 here; no step sets it to 1.
  load->AllowSceneActivation = true;
}

void AsyncLoadScene::ReadFields(engine::FieldReader& fields) {
  ReadComponent(fields, "version", version);
  ReadComponent(fields, "sliderText", sliderText);
  ReadComponent(fields, "slider", slider);
}

}  // namespace host
