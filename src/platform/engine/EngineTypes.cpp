/*
 * Fills two type registries, one for components and one for data assets, through a single function
 * whose work is done once per process.
 */
#include "EngineTypes.h"

#include "Animation.h"
#include "AudioSource.h"
#include "Camera.h"
#include "LogConsole.h"
#include "Particles.h"
#include "Rendering.h"
#include "TypeRegistry.h"
#include "Ui.h"
#include "UiGraphics.h"
#include "VisualEffect.h"

namespace engine {

void RegisterEngineTypes() {
  // The initializer of a local static runs once, even when threads race to it; were a registration
  // to throw, the next call would run the whole list again.
  static const bool registered = [] {
    TypeRegistry<Component>::Register<AudioSource>();
    TypeRegistry<Component>::Register<Canvas>();
    TypeRegistry<Component>::Register<CanvasScaler>();
    TypeRegistry<Component>::Register<LogConsole>();
    TypeRegistry<Component>::Register<Renderer>();
    TypeRegistry<Component>::Register<SpriteRenderer>();
    TypeRegistry<Component>::Register<SkinnedMeshRenderer>();
    TypeRegistry<Component>::Register<Light>();
    TypeRegistry<Component>::Register<ParticleSystem>();
    TypeRegistry<Component>::Register<VisualEffect>();
    TypeRegistry<DataAsset>::Register<AnimationClip>();
    TypeRegistry<Component>::Register<Camera>();
    TypeRegistry<Component>::Register<Image>();
    TypeRegistry<Component>::Register<Text>();
    TypeRegistry<Component>::Register<Slider>();
    return true;
  }();
  // The variable exists for its initializer alone; the cast keeps compilers from warning that it
  // is unused.
  static_cast<void>(registered);
}

}  // namespace engine
