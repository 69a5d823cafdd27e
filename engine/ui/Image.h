#pragma once

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
SKEETER_ENUM(ImageType, Simple, Filled)

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
SKEETER_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

// A sprite (or, without one, a flat colour) stretched over the element's rectangle. A filled
// image shows only `FillAmount()` of itself, growing from `fillOrigin`:
//   Horizontal: 0 left, 1 right.          Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the corner it turns on).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge it turns on).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
class Image : public Graphic {
  SKEETER_TYPE(Image, Graphic)

 public:
  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  // Sizes the element to the sprite's pixels (scaled by 100 / pixels per unit), with fixed
  // anchors. Without a sprite or a RectTransform it does nothing.
  void SetNativeSize();

 private:
  float _fillAmount = 1;
};

}  // namespace engine
