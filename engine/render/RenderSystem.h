#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"

namespace engine {

class Camera;
class SkinnedMeshRenderer;

// The render side of a world: the screen size (set by the app, or by tests), the enabled
// cameras, the cache of textures, sprites and fonts, and the skinned renderers whose joint
// matrices it refreshes after LateUpdate. Drawing itself is the app's renderer.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);

  const Screen& GetScreen() const { return _screen; }
  // Sizes below one pixel are refused with an error.
  void SetScreenSize(int width, int height);

  // Enabled cameras in the order they were enabled.
  const std::vector<Ref<Camera>>& Cameras() const { return _cameras; }
  // Enabled cameras in drawing order: increasing depth, ties in enable order.
  std::vector<Camera*> CamerasByDepth() const;
  Camera* MainCamera() const;

  RenderAssets& Assets() { return _assets; }

  // Called by cameras as they are enabled and disabled.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  // Called by skinned mesh renderers as they are enabled and disabled.
  void AddSkinned(SkinnedMeshRenderer& renderer);
  void RemoveSkinned(SkinnedMeshRenderer& renderer);

  // After every LateUpdate (animation and bone-moving code are done): skinning matrices.
  int Priority() const override { return 1000; }
  void LateUpdate() override;

 private:
  Screen _screen;
  std::vector<Ref<Camera>> _cameras;
  std::vector<Ref<SkinnedMeshRenderer>> _skinned;
  RenderAssets _assets;
};

}  // namespace engine
