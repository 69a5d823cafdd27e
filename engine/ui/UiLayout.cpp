/*
 * Turns canvases, RectTransforms and Transforms into frames: a rectangle plus the matrix that
 * carries it to screen pixels. FrameOf climbs to the root canvas or the screen and composes the
 * frames back down through ChildFrame, so a matrix already includes the scale and rotation of the
 * ancestors. The point helpers then work from a finished frame, forwards for corners and through
 * the inverse for hit-testing.
 */
#include "engine/ui/UiLayout.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

static glm::mat3 Translation(Vec2 t) {
  glm::mat3 m(1);
  // glm matrices are indexed by column, so the offset goes in the third one.
  m[2] = glm::vec3(t, 1);
  return m;
}

UiFrame UiLayout::ScreenFrame(Vec2 screen) {
  return {glm::mat3(1), Rect{Vec2(0), screen}};
}

UiFrame UiLayout::CanvasFrame(const Canvas& canvas, Vec2 screen) {
  float s = canvas.ScaleFactorFor(screen);
  glm::mat3 m(1);
  m[0][0] = s;
  m[1][1] = s;
  // Dividing by the scale makes the mapped rectangle cover the screen again: 1920 x 1080 at a
  // factor of 2 becomes 960 x 540 units.
  return {m, Rect{Vec2(0), screen / s}};
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const RectTransform* rect,
                             const Transform& transform) {
  if (!rect) return parent;
  // The rectangle is in the parent's coordinates, so an unscaled, unturned child can keep the
  // parent's matrix.
  UiFrame frame{parent.toScreen, rect->RectInParent(parent.rect)};
  Vec3 scale = transform.LocalScale();
  Vec3 xAxis = transform.LocalRotation() * kRight;
  // A half turn leaves y near zero, so the sign of x is needed to catch it.
  bool turned = std::abs(xAxis.y) > 1e-6f || xAxis.x < 0;
  if (scale.x == 1 && scale.y == 1 && !turned) return frame;
  // Scale and turn about the pivot: M = parent * T(p) * R * S * T(-p).
  float angle = std::atan2(xAxis.y, xAxis.x);
  float c = std::cos(angle), s = std::sin(angle);
  glm::mat3 rs(1);
  rs[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  rs[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  Vec2 p = rect->PivotInParent(parent.rect);
  frame.toScreen = parent.toScreen * Translation(p) * rs * Translation(-p);
  return frame;
}

UiFrame UiLayout::FrameOf(const GameObject& object, Vec2 screen) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas && canvas->IsRootCanvas()) return CanvasFrame(*canvas, screen);
  const Transform* parent = object.GetTransform().Parent();
  UiFrame parentFrame = parent ? FrameOf(parent->GetGameObject(), screen) : ScreenFrame(screen);
  return ChildFrame(parentFrame, object.GetComponent<RectTransform>(), object.GetTransform());
}

Vec2 UiLayout::ToScreen(const UiFrame& frame, Vec2 local) {
  return Vec2(frame.toScreen * glm::vec3(local, 1));
}

std::array<Vec2, 4> UiLayout::Corners(const UiFrame& frame, const Rect& local) {
  Vec2 lo = local.min, hi = local.Max();
  return {ToScreen(frame, lo), ToScreen(frame, {hi.x, lo.y}), ToScreen(frame, hi),
          ToScreen(frame, {lo.x, hi.y})};
}

Rect UiLayout::Bounds(const std::array<Vec2, 4>& corners) {
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::FromMinMax(lo, hi);
}

bool UiLayout::Contains(const UiFrame& frame, Vec2 screen) {
  float det = glm::determinant(frame.toScreen);
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
  Vec2 local(glm::inverse(frame.toScreen) * glm::vec3(screen, 1));
  return frame.rect.Contains(local);
}

}  // namespace engine
