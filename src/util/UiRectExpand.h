#pragma once
// Setters of one component of a UI rectangle's size or anchored position, each returning the
// rectangle for chained calls.
#include "platform/engine/Transform.h"

namespace host {

class UiRectExpand {
 public:
  static engine::RectTransform& SetWidth(engine::RectTransform& rect, float x);
  static engine::RectTransform& SetHeight(engine::RectTransform& rect, float y);
  static engine::RectTransform& SetPosX(engine::RectTransform& rect, float val);
  static engine::RectTransform& SetPosY(engine::RectTransform& rect, float val);
};

}  // namespace host
