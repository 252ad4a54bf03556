#pragma once
// The UI's visible pieces as state: images, text labels and sliders. A renderer reads what they
// would draw through their plain fields; pointer raycasts hit the graphics whose raycast-target
// switch is on and whose raycast filters let the point through. Left out: layout groups, masks
// of the engine's own, text measuring and wrapping, and the slider's handle and dragging.
#include <memory>
#include <string>

#include "Color.h"
#include "Component.h"
#include "Math.h"

namespace engine {

class Camera;
class Font;
class Material;
class Sprite;

// A component that decides, for a point a raycast tests, whether its object is hit there.
// Filters on an element's own object and on the objects above it up to its canvas all apply.
class RaycastFilter {
 public:
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;

 protected:
  ~RaycastFilter() = default;
};

// Anything drawn on a canvas, with a colour and the switch that lets raycasts hit it.
class Graphic : public Behaviour {
 public:
  Color Tint{1, 1, 1, 1};
  bool RaycastTarget = true;

  void ReadFields(FieldReader& fields) override;
};

class Image : public Graphic {
  ENGINE_TYPE_NAME(Image)
 public:
  std::shared_ptr<Sprite> SourceImage;  // none: a plain rectangle of its colour
  // The image's own copy of its authored material, so that what one image's owner writes into
  // it shows on no other image; none for the default UI material.
  std::shared_ptr<Material> ImageMaterial;

  void ReadFields(FieldReader& fields) override;
};

class Text : public Graphic {
  ENGINE_TYPE_NAME(Text)
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string Content;
  int FontSize = 14;
  Anchor Alignment = Anchor::UpperLeft;
  std::shared_ptr<Font> TextFont;  // none: the default font

  void ReadFields(FieldReader& fields) override;
};

// A value between a minimum and a maximum; setting it clamps it into that range. It is drawn as
// a fill over its own rectangle, from the left edge to the value's share of the width.
class Slider : public Behaviour {
  ENGINE_TYPE_NAME(Slider)
 public:
  Color FillColor{1, 1, 1, 1};

  float MinValue() const { return _minValue; }
  float MaxValue() const { return _maxValue; }
  float Value() const { return _value; }
  void SetValue(float value);
  // Raises std::invalid_argument for a minimum above the maximum.
  void SetRange(float minValue, float maxValue);

  void ReadFields(FieldReader& fields) override;

 private:
  float _minValue = 0;
  float _maxValue = 1;
  float _value = 0;
};

}  // namespace engine
