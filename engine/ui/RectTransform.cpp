/*
 * Resolves anchors, pivot and offsets into a rectangle, and converts between that and screen
 * pixels. The screen queries take the object's frame from UiLayout, and the overloads without a
 * size use the RenderSystem's current screen. SetScreenPosition() goes the other way, through the
 * inverse of the parent's frame.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {

SKEETER_REGISTER(RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect RectTransform::RectInParent(const Rect& parent) const {
  Vec2 lo = parent.min + parent.size * anchorMin;
  Vec2 hi = parent.min + parent.size * anchorMax;
  Vec2 size = (hi - lo) + sizeDelta;
  // With a parent 800 wide, anchors 0 to 1, pivot 0.5 and a `sizeDelta` of -20, the width is 780
  // and the pivot lands at 400, so the left edge is at 10: a margin of 10 on each side.
  Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  return {pivotAt - size * pivot, size};
}

Vec2 RectTransform::PivotInParent(const Rect& parent) const {
  Rect r = RectInParent(parent);
  return r.min + r.size * pivot;
}

Vec2 RectTransform::CurrentScreenSize() const {
  return GetWorld().GetSystem<RenderSystem>().GetScreen().Size();
}

std::array<Vec2, 4> RectTransform::ScreenCorners(Vec2 screenSize) const {
  UiFrame frame = UiLayout::FrameOf(GetGameObject(), screenSize);
  return UiLayout::Corners(frame, frame.rect);
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  return ScreenCorners(CurrentScreenSize());
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const {
  return UiLayout::Bounds(ScreenCorners(screenSize));
}

Rect RectTransform::ScreenRect() const {
  return ScreenRect(CurrentScreenSize());
}

Vec2 RectTransform::ScreenPosition() const {
  UiFrame frame = UiLayout::FrameOf(GetGameObject(), CurrentScreenSize());
  return UiLayout::ToScreen(frame, frame.rect.min + frame.rect.size * pivot);
}

void RectTransform::SetScreenPosition(Vec2 screen) {
  Vec2 screenSize = CurrentScreenSize();
  const Transform* parent = GetTransform().Parent();
  UiFrame parentFrame = parent ? UiLayout::FrameOf(parent->GetGameObject(), screenSize)
                               : UiLayout::ScreenFrame(screenSize);
  if (std::abs(glm::determinant(parentFrame.toScreen)) < 1e-12f) return;  // parent scaled to 0
  // The third component of 1 makes the matrix's translation apply to the point.
  Vec2 target(glm::inverse(parentFrame.toScreen) * glm::vec3(screen, 1));
  // `anchoredPosition` moves the pivot one for one in the parent's space, so adding the remaining
  // distance lands it on the target.
  anchoredPosition += target - PivotInParent(parentFrame.rect);
}

void RectTransform::SetFixedSize(Vec2 size) {
  // With no span between the anchors, `sizeDelta` is the whole size.
  anchorMax = anchorMin;
  sizeDelta = size;
}

}  // namespace engine
