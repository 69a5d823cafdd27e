#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a UI element, added next to its Transform. Anchors are fractions of the
// parent's rectangle; the element's size is the anchors' span plus `sizeDelta`, and its pivot
// sits `anchoredPosition` away from the pivot's point within the anchors. The Transform's
// local scale and rotation about z turn the element around its pivot; its position is not
// used (UI elements are placed by `anchoredPosition`). Units are canvas units: screen pixels
// divided by the canvas's scale factor.
class RectTransform : public Component {
  SKEETER_TYPE(RectTransform, Component)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

  // This element's rectangle and pivot in the space of its parent's rectangle.
  Rect RectInParent(const Rect& parent) const;
  Vec2 PivotInParent(const Rect& parent) const;

  // Corners in screen pixels (bottom-left, bottom-right, top-right, top-left), for the
  // current screen or a given screen size.
  std::array<Vec2, 4> ScreenCorners() const;
  std::array<Vec2, 4> ScreenCorners(Vec2 screenSize) const;
  // The axis-aligned bounds of those corners.
  Rect ScreenRect() const;
  Rect ScreenRect(Vec2 screenSize) const;
  // The pivot in screen pixels; setting it moves `anchoredPosition`.
  Vec2 ScreenPosition() const;
  void SetScreenPosition(Vec2 screen);

  // Fixed size regardless of the parent: the anchors meet at anchorMin.
  void SetFixedSize(Vec2 size);

 private:
  Vec2 CurrentScreenSize() const;
};

}  // namespace engine
