#pragma once
// The loading screen's component. On its first frame it shows the version, scales its own canvas
// at "tempGame/Canvas" for the device and starts loading the scene "Start" in the background; a
// progress bar steps from 0% to 90% on a timer, waits at 60% while the scene is not ready, and
// lets the scene in once it shows 90%.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "platform/engine/UiGraphics.h"

namespace host {

class AsyncLoadScene : public engine::Behaviour {
  ENGINE_TYPE_NAME(AsyncLoadScene)
 public:
  // Authored as paths to objects that carry the label or the slider.
  engine::Ref<engine::Text> version;
  engine::Ref<engine::Text> sliderText;
  engine::Ref<engine::Slider> slider;

  // Sets the bar and shows the value it took as a whole percentage.
  void UpdateSlider(float p);
  void SetMatchWidthOrHeight(bool isLandscape, bool pad);
  engine::Task LoadingScene();

  void ReadFields(engine::FieldReader& fields) override;

 protected:
  void Start() override;
};

}  // namespace host
