#pragma once

#include <vector>

#include "app/render/SpriteVertex.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace app {

// Triangles of the flat things that face the camera, built on the CPU each frame.
class BillboardGeometry {
 public:
  // A strip along the line's points, turned to face the eye, its width and colour running
  // from start to end. Nothing for fewer than two points.
  static void Line(const engine::LineRenderer& line, engine::Vec3 eye,
                   std::vector<SpriteVertex>& out);
  // One quad per live particle in the plane of the camera (`right` and `up` of its view).
  static void Particles(const engine::ParticleSystem& system, engine::Vec3 right, engine::Vec3 up,
                        std::vector<SpriteVertex>& out);
};

}  // namespace app
