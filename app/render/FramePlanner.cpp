#include "app/render/FramePlanner.h"

#include "app/render/ShadowFit.h"
#include "app/render/ViewFrustum.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

namespace app {

void FramePlanner::Plan(engine::World& world, const LightSettings& defaults, int shadowMapSize) {
  _lighting = LightSettings::FromWorld(world, defaults);
  std::vector<engine::Renderer*> renderers = engine::CollectDrawList(world);
  std::vector<engine::Camera*> cameras = world.GetSystem<engine::RenderSystem>().CamerasByDepth();
  std::erase_if(cameras, [](const engine::Camera* c) {
    return c->viewportRect.z <= 0 || c->viewportRect.w <= 0;
  });
  _shadows = false;
  if (_lighting.shadows && shadowMapSize > 0 && !cameras.empty()) {
    PlanShadows(*cameras.front(), renderers, shadowMapSize);
  }
  if (_passes.size() < cameras.size()) _passes.resize(cameras.size());
  _passCount = cameras.size();
  for (size_t i = 0; i < cameras.size(); ++i) {
    CameraPass& pass = _passes[i];
    pass.camera = cameras[i];
    pass.viewProjection = cameras[i]->ProjectionMatrix() * cameras[i]->ViewMatrix();
    pass.queue.Build(renderers, *cameras[i]);
  }
}

void FramePlanner::PlanShadows(const engine::Camera& camera,
                               const std::vector<engine::Renderer*>& renderers, int mapSize) {
  _casters.BuildCasters(renderers);
  if (_casters.Entries().empty()) return;
  ShadowFit fit;
  fit.eye = camera.GetTransform().Position();
  fit.forward = camera.GetTransform().Forward();
  fit.fieldOfView = camera.fieldOfView;
  fit.aspect = camera.Aspect();
  fit.nearClip = camera.nearClipPlane;
  fit.distance = std::min(_lighting.shadowDistance, camera.farClipPlane);
  fit.lightDirection = _lighting.direction;
  fit.casters = _casters.Extent();
  fit.mapSize = mapSize;
  _lightViewProjection = fit.LightViewProjection();
  _casters.Cull(ViewFrustum(_lightViewProjection));
  _shadows = !_casters.Entries().empty();
}

}  // namespace app
