#pragma once

#include <unordered_map>
#include <unordered_set>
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
  // The joint matrices of each palette slot from 1 on (slot 0 is the identity), in slot order.
  const std::vector<const std::vector<engine::Mat4>*>& Palettes() const { return _palettes; }
  // The first `PassCount()` entries are this frame's; the rest are kept for their storage.
  const std::vector<CameraPass>& Passes() const { return _passes; }
  size_t PassCount() const { return _passCount; }

 private:
  void PlanShadows(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                   int mapSize);
  void AssignPalettes(std::vector<DrawEntry>& entries, engine::World& world);
  bool Skinnable(const DrawEntry& e, engine::World& world);

  LightSettings _lighting;
  bool _shadows = false;
  engine::Mat4 _lightViewProjection{1};
  DrawQueue _casters;
  std::vector<CameraPass> _passes;
  size_t _passCount = 0;
  std::vector<const std::vector<engine::Mat4>*> _palettes;
  std::unordered_map<const engine::Renderer*, int> _slots;
  std::unordered_set<const engine::Mesh*> _named;  // meshes whose skin problem was logged
};

}  // namespace app
