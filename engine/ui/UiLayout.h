#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

// Where an element sits on the screen: its rectangle in its own space and the 2D affine map
// from that space to screen pixels (canvas scale, and the scale and rotation of the element
// and its ancestors about their pivots).
struct UiFrame {
  glm::mat3 toScreen{1};
  Rect rect;
};

// The arithmetic of UI placement, shared by hit-testing, the draw list and RectTransform.
class UiLayout {
 public:
  // The whole screen at scale 1, for elements outside any canvas.
  static UiFrame ScreenFrame(Vec2 screen);
  // A root canvas covers the screen in canvas units.
  static UiFrame CanvasFrame(const Canvas& canvas, Vec2 screen);
  // A child's frame from its parent's; without a RectTransform it shares the parent's.
  static UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rect,
                            const Transform& transform);
  // The frame of any object, walking up to its root canvas (or the screen).
  static UiFrame FrameOf(const GameObject& object, Vec2 screen);

  static Vec2 ToScreen(const UiFrame& frame, Vec2 local);
  // Bottom-left, bottom-right, top-right, top-left.
  static std::array<Vec2, 4> Corners(const UiFrame& frame, const Rect& local);
  static Rect Bounds(const std::array<Vec2, 4>& corners);
  // Whether a screen point falls inside the frame's rectangle (exact for rotated elements).
  static bool Contains(const UiFrame& frame, Vec2 screen);
};

}  // namespace engine
