/*
 * Fills a visual effect's settings from a field reader: three modes matched by name, a colour read
 * straight into its member, and three factors that pass through the clamping setters.
 */
#include "VisualEffect.h"

#include "Fields.h"

namespace engine {

void VisualEffect::ReadFields(FieldReader& fields) {
  fields.ReadEnum("effectMode", Effect,
                  {{"None", EffectMode::None},
                   {"Grayscale", EffectMode::Grayscale},
                   {"Sepia", EffectMode::Sepia},
                   {"Nega", EffectMode::Nega},
                   {"Pixel", EffectMode::Pixel}});
  fields.ReadEnum("colorMode", ColorFilter,
                  {{"Multiply", ColorMode::Multiply},
                   {"Fill", ColorMode::Fill},
                   {"Add", ColorMode::Add},
                   {"Subtract", ColorMode::Subtract}});
  fields.ReadEnum("blurMode", Blur,
                  {{"None", BlurMode::None},
                   {"FastBlur", BlurMode::FastBlur},
                   {"MediumBlur", BlurMode::MediumBlur},
                   {"DetailBlur", BlurMode::DetailBlur}});
  fields.Read("effectColor", EffectColor);
  // The local starts as the current factor, so a read that leaves it alone keeps the old value.
  // The setter then clamps: 1.5 is stored as 1 and -0.2 as 0.
  float factor = _effectFactor;
  fields.Read("effectFactor", factor);
  SetEffectFactor(factor);
  factor = _colorFactor;
  fields.Read("colorFactor", factor);
  SetColorFactor(factor);
  factor = _blurFactor;
  fields.Read("blurFactor", factor);
  SetBlurFactor(factor);
}

}  // namespace engine
