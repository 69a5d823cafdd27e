#pragma once

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

// The scene's light as the shaders take it: the key light, its shadow, the hemisphere
// ambient and the fog. A scene sets it with a Light and a SceneLighting component; what a
// scene leaves out comes from the renderer's defaults.
struct LightSettings {
  engine::Vec3 direction{-0.35f, -1.0f, 0.45f};  // the way the light travels
  engine::Color color{0.85f, 0.83f, 0.78f, 1};   // times its intensity
  engine::Color ambientSky{0.36f, 0.38f, 0.44f, 1};
  engine::Color ambientGround{0.28f, 0.30f, 0.36f, 1};
  bool shadows = false;
  float shadowStrength = 0.75f;
  float shadowDistance = 20;
  float shadowNormalBias = 0.02f;
  bool fog = false;
  engine::Color fogColor{0.75f, 0.78f, 0.85f, 1};
  float fogStart = 10;
  float fogEnd = 60;

  // The same ambient from every side.
  static LightSettings FlatAmbient(engine::Vec3 direction, engine::Color color,
                                   engine::Color ambient);
  // `defaults` with what the world's key light and scene lighting say instead.
  static LightSettings FromWorld(const engine::World& world, const LightSettings& defaults);
};

}  // namespace app
