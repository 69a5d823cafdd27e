#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// A scene's light besides its key light: a hemisphere ambient (what faces up receives the sky
// colour, what faces down the ground colour, blended between) and distance fog that fades
// surfaces into `fogColor` from `fogStart` to `fogEnd` metres from the camera. Put one on an
// object in the scene; with several, the first enabled one in hierarchy order counts.
class SceneLighting : public Component {
  SKEETER_TYPE(SceneLighting, Component)

 public:
  Color ambientSky{0.55f, 0.58f, 0.68f, 1};
  Color ambientGround{0.36f, 0.31f, 0.27f, 1};
  bool fog = false;
  Color fogColor{0.75f, 0.78f, 0.85f, 1};
  float fogStart = 10;
  float fogEnd = 60;

  // Null when the loaded scenes have none.
  static SceneLighting* Current(const World& world);

 protected:
  // Fog that ends before it starts is named once and switched off.
  void Awake() override;
};

}  // namespace engine
