#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace app {

// Where the key light's shadow map looks: an orthographic view along the light around the
// sphere holding the camera's view out to `distance`, reaching back towards the light far
// enough to take in every caster. The sphere's size does not depend on where the camera
// turns, and its centre moves in whole shadow-map texels, so shadow edges hold still as the
// camera moves instead of crawling.
struct ShadowFit {
  engine::Vec3 eye{0};
  engine::Vec3 forward{0, 0, 1};
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 1;
  float nearClip = 0.3f;
  float distance = 20;  // the shadowed part of the view ends here (or at the far plane)
  engine::Vec3 lightDirection{0, -1, 0};
  engine::Bounds casters;  // every shadow caster together
  int mapSize = 2048;

  // Clip space of the shadow map (OpenGL conventions, depth -1..1).
  engine::Mat4 LightViewProjection() const;
  // The sphere the map covers: centre and radius.
  engine::Vec4 CoveredSphere() const;
};

}  // namespace app
