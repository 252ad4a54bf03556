#pragma once
// A stand-in for the UI visual-effect component: the effect, colour and blur settings of a UI
// element, kept and reported back, factors clamped to 0 to 1. Left out: the shaders that would
// apply them; nothing is drawn.
#include "Color.h"
#include "Component.h"

namespace engine {

class VisualEffect : public Behaviour {
  ENGINE_TYPE_NAME(VisualEffect)
 public:
  enum class EffectMode { None = 0, Grayscale = 1, Sepia = 2, Nega = 3, Pixel = 4 };
  enum class ColorMode { Multiply = 0, Fill = 1, Add = 2, Subtract = 3 };
  enum class BlurMode { None = 0, FastBlur = 1, MediumBlur = 2, DetailBlur = 3 };

  EffectMode Effect = EffectMode::None;
  ColorMode ColorFilter = ColorMode::Multiply;
  BlurMode Blur = BlurMode::None;
  engine::Color EffectColor{1, 1, 1, 1};

  float EffectFactor() const { return _effectFactor; }
  void SetEffectFactor(float factor) { _effectFactor = Clamped(factor); }
  float ColorFactor() const { return _colorFactor; }
  void SetColorFactor(float factor) { _colorFactor = Clamped(factor); }
  float BlurFactor() const { return _blurFactor; }
  void SetBlurFactor(float factor) { _blurFactor = Clamped(factor); }

  void ReadFields(FieldReader& fields) override;

 private:
  static float Clamped(float factor) { return factor < 0 ? 0 : (factor > 1 ? 1 : factor); }
  float _effectFactor = 1;
  float _colorFactor = 1;
  float _blurFactor = 1;
};

}  // namespace engine
