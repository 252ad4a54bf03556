/*
 * Writes one component and leaves the others as they were. Width and height go straight into the
 * size delta's fields, while the position setters read the whole anchored position, change one
 * coordinate and set it back.
 */
#include "UiRectExpand.h"

namespace host {

engine::RectTransform& UiRectExpand::SetWidth(engine::RectTransform& rect, float x) {
  rect.SizeDelta.X = x;
  return rect;
}

engine::RectTransform& UiRectExpand::SetHeight(engine::RectTransform& rect, float y) {
  rect.SizeDelta.Y = y;
  return rect;
}

engine::RectTransform& UiRectExpand::SetPosX(engine::RectTransform& rect, float val) {
  engine::Vector3 position = rect.AnchoredPosition3D();
  position.X = val;
  rect.SetAnchoredPosition3D(position);
  return rect;
}

engine::RectTransform& UiRectExpand::SetPosY(engine::RectTransform& rect, float val) {
  engine::Vector3 position = rect.AnchoredPosition3D();
  position.Y = val;
  rect.SetAnchoredPosition3D(position);
  return rect;
}

}  // namespace host
