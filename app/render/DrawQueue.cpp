#include "app/render/DrawQueue.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace app {

namespace {

engine::Vec3 CentreOf(engine::Renderer& r, const engine::Mat4& model) {
  if (r.Kind() == engine::RendererKind::Mesh) {
    if (const engine::Mesh* mesh = static_cast<engine::MeshRenderer&>(r).GetMesh()) {
      return engine::Vec3(model * engine::Vec4(mesh->GetBounds().center, 1));
    }
  }
  return r.GetTransform().Position();
}

}  // namespace

void DrawQueue::Add(engine::Renderer& r, engine::Vec3 eye) {
  const engine::Mesh* mesh = nullptr;
  if (r.Kind() == engine::RendererKind::Mesh) {
    mesh = static_cast<engine::MeshRenderer&>(r).GetMesh();
    if (!mesh || mesh->TriangleCount() == 0) return;
  }
  DrawEntry e;
  e.renderer = &r;
  e.mesh = mesh;
  e.model = r.GetTransform().LocalToWorld();
  e.sortingOrder = r.sortingOrder;
  e.distance = glm::length(CentreOf(r, e.model) - eye);
  size_t passes = std::max<size_t>(1, r.MaterialCount());
  for (size_t i = 0; i < passes; ++i) {
    e.material = r.MaterialAt(i);
    // Particles blend whatever their material says: they are soft billboards.
    e.transparent =
        r.Kind() == engine::RendererKind::Particles || (e.material && e.material->IsTransparent());
    e.queue = e.material ? e.material->RenderQueue()
                         : (e.transparent ? engine::Material::kTransparentQueue
                                          : engine::Material::kOpaqueQueue);
    _entries.push_back(e);
  }
}

void DrawQueue::Build(const std::vector<engine::Renderer*>& renderers,
                      const engine::Camera& camera) {
  _entries.clear();
  engine::Vec3 eye = camera.GetTransform().Position();
  for (engine::Renderer* r : renderers) {
    if (r && camera.SeesLayer(r->GetGameObject().Layer())) Add(*r, eye);
  }
  std::stable_sort(_entries.begin(), _entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.transparent != b.transparent) return !a.transparent;
    return a.transparent ? a.distance > b.distance : a.distance < b.distance;
  });
}

}  // namespace app
