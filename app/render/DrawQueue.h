#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Renderer;
class World;
}  // namespace engine

namespace app {

class ViewFrustum;

// One material pass of one renderer, as a camera draws it.
struct DrawEntry {
  engine::Renderer* renderer = nullptr;
  const engine::Material* material = nullptr;  // null: a plain white lit surface
  const engine::Mesh* mesh = nullptr;          // mesh renderers only
  int firstIndex = 0;                          // the run of the mesh's triangle list drawn
  int indexCount = 0;
  // A skinned renderer's joint matrices (null: drawn as it stands) and the slot of the
  // frame's joint palette they are packed into (set by the frame's planner).
  const std::vector<engine::Mat4>* joints = nullptr;
  int paletteSlot = 0;
  engine::Mat4 model{1};
  engine::Bounds bounds;  // in the world; meaningful when `bounded`
  bool bounded = false;   // lines and particles are never culled
  int queue = 0;
  int sortingOrder = 0;
  float distance = 0;  // from the camera to the renderer's centre
  bool transparent = false;
};

// What a camera sees this frame, in drawing order: by render queue, then sorting order;
// opaque entries front to back (cheap on a software rasteriser), transparent ones back to
// front. Renderers on layers outside the camera's culling mask or wholly outside its view
// are left out. Also the key light's shadow casters: every opaque mesh, in no order.
class DrawQueue {
 public:
  void Build(const std::vector<engine::Renderer*>& renderers, const engine::Camera& camera);
  void BuildCasters(const std::vector<engine::Renderer*>& renderers);
  // Leaves out bounded entries wholly outside `frustum`.
  void Cull(const ViewFrustum& frustum);
  // The box around every bounded entry (empty at the origin when there are none).
  engine::Bounds Extent() const;

  const std::vector<DrawEntry>& Entries() const { return _entries; }
  std::vector<DrawEntry>& Entries() { return _entries; }

 private:
  void Add(engine::Renderer& r, engine::Vec3 eye);
  void AddPasses(engine::Renderer& r, DrawEntry e);
  std::vector<DrawEntry> _entries;
};

}  // namespace app
