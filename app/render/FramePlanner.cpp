/*
 * Turns a world into the plan of one frame: the light, the shadow casters, a culled and sorted
 * queue for each usable camera, and the joint palettes they share. Plan keeps a fixed order, since
 * shadows are fitted to the first camera and palette slots can be handed out only once the queues
 * are built. AssignPalettes then writes the slots into the queued entries, with _slots holding one
 * slot per renderer across the shadow pass and the cameras.
 */
#include "app/render/FramePlanner.h"

#include "app/render/JointPalette.h"
#include "app/render/ShadowFit.h"
#include "app/render/ViewFrustum.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace app {

void FramePlanner::Plan(engine::World& world, const LightSettings& defaults, int shadowMapSize) {
  _lighting = LightSettings::FromWorld(world, defaults);
  std::vector<engine::Renderer*> renderers = engine::CollectDrawList(world);
  std::vector<engine::Camera*> cameras = world.GetSystem<engine::RenderSystem>().CamerasByDepth();
  std::erase_if(cameras, [](const engine::Camera* c) {
    return c->viewportRect.z <= 0 || c->viewportRect.w <= 0;
  });
  // Stays false unless PlanShadows gets through, so a frame with no casters, or none in the
  // light's view, reports no shadows.
  _shadows = false;
  if (_lighting.shadows && shadowMapSize > 0 && !cameras.empty()) {
    PlanShadows(*cameras.front(), renderers, shadowMapSize);
  }
  // Only ever grows: after three cameras and then one, _passes still holds three while _passCount
  // is 1.
  if (_passes.size() < cameras.size()) _passes.resize(cameras.size());
  _passCount = cameras.size();
  for (size_t i = 0; i < cameras.size(); ++i) {
    CameraPass& pass = _passes[i];
    pass.camera = cameras[i];
    pass.viewProjection = cameras[i]->ProjectionMatrix() * cameras[i]->ViewMatrix();
    pass.queue.Build(renderers, *cameras[i]);
  }
  _palettes.clear();
  _slots.clear();
  // Without shadows _casters may still hold an earlier frame's entries, which must not claim
  // slots.
  if (_shadows) AssignPalettes(_casters.Entries(), world);
  for (size_t i = 0; i < _passCount; ++i) AssignPalettes(_passes[i].queue.Entries(), world);
}

// Each skinned renderer's joints are packed once a frame, however many passes draw it.
void FramePlanner::AssignPalettes(std::vector<DrawEntry>& entries, engine::World& world) {
  for (DrawEntry& e : entries) {
    if (!e.joints || !Skinnable(e, world)) {
      e.joints = nullptr;
      e.paletteSlot = 0;
      continue;
    }
    // The slot is one more than the index in _palettes, as slot 0 is the identity: the first
    // skinned renderer gets 1, the next 2.
    auto [it, added] = _slots.try_emplace(e.renderer, static_cast<int>(_palettes.size()) + 1);
    if (added) _palettes.push_back(e.joints);
    e.paletteSlot = it->second;
  }
}

// A mesh naming joints its renderer does not have, or more than the shader holds, is drawn
// in its bind pose, with one error.
bool FramePlanner::Skinnable(const DrawEntry& e, engine::World& world) {
  int highest = e.mesh->MaxJoint();
  int available = std::min<int>(static_cast<int>(e.joints->size()), JointPalette::kMaxJoints);
  // Joints count from 0, so a highest joint of 20 needs 21 matrices; with only 20 the test 20 < 20
  // fails.
  if (highest < available) return true;
  if (_named.insert(e.mesh).second) {
    world.GetLog().Error(
        "Skinned mesh '{}' on '{}' uses joint {} but is drawn with {} (at most {}); drawing it "
        "unbent",
        e.mesh->AssetPath().empty() ? "made in code" : e.mesh->AssetPath(),
        e.renderer->GetGameObject().Name(), highest, e.joints->size(), JointPalette::kMaxJoints);
  }
  return false;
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
  // Taken before Cull, so the light's view is fitted to all the casters and the culling then uses
  // that view.
  fit.casters = _casters.Extent();
  fit.mapSize = mapSize;
  _lightViewProjection = fit.LightViewProjection();
  _casters.Cull(ViewFrustum(_lightViewProjection));
  _shadows = !_casters.Entries().empty();
}

}  // namespace app
