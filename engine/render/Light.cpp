/*
 * Finds the light in use by a new search on each call, and settles the numeric settings in Awake.
 * Values set after Awake are not checked here.
 */
#include "engine/render/Light.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(Light) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowDistance", &Light::shadowDistance)
      .Field("shadowNormalBias", &Light::shadowNormalBias);
}

Light* Light::Key(const World& world) {
  for (Light* light : world.FindObjectsOfType<Light>()) {
    if (light->Enabled()) return light;
  }
  return nullptr;
}

Vec3 Light::Direction() const {
  return GetTransform().Forward();
}

void Light::Awake() {
  // A default-built light supplies the fallbacks, so they follow the initialisers in the header.
  const Light d;
  auto settle = [this](float& value, float fallback, bool ok, const char* field,
                       const char* expected) {
    // NaN already fails the range tests, but infinity passes some, such as intensity >= 0, so it
    // is caught here. A shadowStrength of 1.5 fails its range and goes back to 0.75.
    if (ok && std::isfinite(value)) return;
    GetWorld().GetLog().Error("Light on '{}': {} {} is not {}; using {}", GetGameObject().Name(),
                              field, value, expected, fallback);
    value = fallback;
  };
  settle(intensity, d.intensity, intensity >= 0, "intensity", "zero or more");
  settle(shadowStrength, d.shadowStrength, shadowStrength >= 0 && shadowStrength <= 1,
         "shadowStrength", "within 0..1");
  settle(shadowDistance, d.shadowDistance, shadowDistance > 0, "shadowDistance", "positive");
  settle(shadowNormalBias, d.shadowNormalBias, shadowNormalBias >= 0, "shadowNormalBias",
         "zero or more");
}

}  // namespace engine
