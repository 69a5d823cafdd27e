#pragma once

#include <vector>

#include "app/render/DrawQueue.h"
#include "app/render/LightSettings.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace app {

// Works out on the CPU, before any GL call, what a frame draws: the scene's light, the shadow
// casters with the light's view fitted to the first camera, and each enabled camera's culled,
// sorted draw queue in depth order. The renderer submits the plan; benchmarks time it alone.
class FramePlanner {
 public:
  struct CameraPass {
    engine::Camera* camera = nullptr;
    engine::Mat4 viewProjection{1};
    DrawQueue queue;
  };

  // `shadowMapSize` 0 turns shadows off whatever the scene asks.
  void Plan(engine::World& world, const LightSettings& defaults, int shadowMapSize);

  const LightSettings& Lighting() const { return _lighting; }
  bool Shadows() const { return _shadows; }
  const engine::Mat4& LightViewProjection() const { return _lightViewProjection; }
  const std::vector<DrawEntry>& Casters() const { return _casters.Entries(); }
  // The first `PassCount()` entries are this frame's; the rest are kept for their storage.
  const std::vector<CameraPass>& Passes() const { return _passes; }
  size_t PassCount() const { return _passCount; }

 private:
  void PlanShadows(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                   int mapSize);

  LightSettings _lighting;
  bool _shadows = false;
  engine::Mat4 _lightViewProjection{1};
  DrawQueue _casters;
  std::vector<CameraPass> _passes;
  size_t _passCount = 0;
};

}  // namespace app
