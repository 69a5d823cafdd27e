/*
 * Keeps the world's lists of enabled cameras and skinned renderers, which add and remove
 * themselves, and answers questions about them. The lists hold Refs that can turn null, so readers
 * check each entry and the next add or remove sweeps out the dead ones.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

RenderSystem::RenderSystem(World& world) : WorldSystem(world), _assets(world.GetLog()) {}

void RenderSystem::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    GetWorld().GetLog().Error("Screen size {}x{} refused: both sides must be at least 1 pixel",
                              width, height);
    // The previous size stays in force after a refusal.
    return;
  }
  _screen.width = width;
  _screen.height = height;
}

std::vector<Camera*> RenderSystem::CamerasByDepth() const {
  std::vector<Camera*> out;
  for (const Ref<Camera>& c : _cameras) {
    if (c) out.push_back(c.Get());
  }
  // The sort must be stable: cameras of equal depth keep their enable order, so depths 1, 0, 1
  // draw as second, first, third.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::MainCamera() const {
  for (const Ref<Camera>& c : _cameras) {
    if (c && c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c.Get();
  }
  return nullptr;
}

void RenderSystem::AddCamera(Camera& camera) {
  // Removing first keeps a camera from being listed twice; one added again moves to the end of the
  // enable order.
  RemoveCamera(camera);
  _cameras.emplace_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
  std::erase_if(_cameras, [&](const Ref<Camera>& c) { return !c || c.Get() == &camera; });
}

void RenderSystem::AddSkinned(SkinnedMeshRenderer& renderer) {
  RemoveSkinned(renderer);
  _skinned.emplace_back(&renderer);
}

void RenderSystem::RemoveSkinned(SkinnedMeshRenderer& renderer) {
  std::erase_if(_skinned,
                [&](const Ref<SkinnedMeshRenderer>& r) { return !r || r.Get() == &renderer; });
}

void RenderSystem::LateUpdate() {
  // Runs after bones have moved for the frame; an earlier refresh would skin with stale poses.
  for (const Ref<SkinnedMeshRenderer>& r : _skinned) {
    if (SkinnedMeshRenderer* renderer = r.Get()) renderer->RefreshJointMatrices();
  }
}

}  // namespace engine
