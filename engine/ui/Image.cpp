#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/AccessorField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SKEETER_REGISTER(Image) {
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in data
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetNativeSize", &Image::SetNativeSize);
  t.Info().AddField(AccessorField("fillAmount", &Image::FillAmount, &Image::SetFillAmount));
}

// Sprites are authored at this many pixels per unit for one canvas unit per pixel.
static constexpr float kReferencePixelsPerUnit = 100;

void Image::SetFillAmount(float amount) {
  _fillAmount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  const Sprite* s = sprite.Get();
  RectTransform* rect = GetComponent<RectTransform>();
  if (!s || !rect) return;
  float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit;
  rect->SetFixedSize(s->Size() * (kReferencePixelsPerUnit / ppu));
}

}  // namespace engine
