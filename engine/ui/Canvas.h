#pragma once

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
SKEETER_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

// The root of a screen-space overlay UI: its elements are drawn over the 3D picture, canvases
// in increasing `sortingOrder` (ties in hierarchy order). With ScaleWithScreenSize the canvas
// is laid out at `referenceResolution` and scaled to the screen, matching its width (0), its
// height (1) or a blend between. A canvas below another canvas is part of that one: only the
// topmost canvas of a hierarchy sets scale and order.
class Canvas : public Component {
  SKEETER_TYPE(Canvas, Component)

 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // for ConstantPixelSize
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactorFor(Vec2 screen) const;
  bool IsRootCanvas() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
