/*
 * Works out how many screen pixels one canvas unit covers and whether a canvas is the topmost in
 * its hierarchy. Enabling adds the canvas to the UiSystem and disabling removes it, so the two
 * calls must stay paired.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SKEETER_REGISTER(Canvas) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// Below this a canvas would divide by (nearly) zero.
static constexpr float kMinScale = 1e-4f;

float Canvas::ScaleFactorFor(Vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMinScale);
  // A size of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  // Blend in log space so that halving one side and doubling the other cancel out.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // On a 1600x600 screen with an 800x600 reference the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kMinScale);
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent so that the canvas does not find itself.
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::OnEnable() {
  GetWorld().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  GetWorld().GetSystem<UiSystem>().RemoveCanvas(*this);
}

}  // namespace engine
