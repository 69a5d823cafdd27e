/*
 * Finds the lighting component that applies to a world and checks the fog range when the component
 * wakes. A bad range only turns the fog off; the ambient colours stay in use.
 */
#include "engine/render/SceneLighting.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(SceneLighting) {
  t.Field("ambientSky", &SceneLighting::ambientSky)
      .Field("ambientGround", &SceneLighting::ambientGround)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogStart", &SceneLighting::fogStart)
      .Field("fogEnd", &SceneLighting::fogEnd);
}

SceneLighting* SceneLighting::Current(const World& world) {
  for (SceneLighting* s : world.FindObjectsOfType<SceneLighting>()) {
    if (s->Enabled()) return s;
  }
  return nullptr;
}

void SceneLighting::Awake() {
  bool finite = std::isfinite(fogStart) && std::isfinite(fogEnd);
  // The finite test catches an infinite fogEnd, which the comparisons alone would accept. 10 to 60
  // passes; 60 to 60 is refused.
  if (!fog || (finite && fogStart >= 0 && fogEnd > fogStart)) return;
  GetWorld().GetLog().Error(
      "SceneLighting on '{}': fogStart {} and fogEnd {} must satisfy 0 <= start < end; fog is off",
      GetGameObject().Name(), fogStart, fogEnd);
  fog = false;
}

}  // namespace engine
