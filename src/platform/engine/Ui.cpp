#include "Ui.h"

#include "Fields.h"

namespace engine {

void CanvasScaler::ReadFields(FieldReader& fields) {
  fields.ReadEnum("uiScaleMode", UiScaleMode,
                  {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                   {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
  fields.Read("referenceResolution", ReferenceResolution);
  fields.Read("matchWidthOrHeight", MatchWidthOrHeight);
}

}  // namespace engine
