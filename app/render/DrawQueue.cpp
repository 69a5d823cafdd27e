#include "app/render/DrawQueue.h"

#include <algorithm>

#include "app/render/ViewFrustum.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace app {

namespace {

const engine::Mesh* MeshOf(engine::Renderer& r) {
  if (r.Kind() != engine::RendererKind::Mesh) return nullptr;
  return static_cast<engine::MeshRenderer&>(r).GetMesh();
}

bool Sorted(const DrawEntry& a, const DrawEntry& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.transparent != b.transparent) return !a.transparent;
  return a.transparent ? a.distance > b.distance : a.distance < b.distance;
}

}  // namespace

void DrawQueue::Add(engine::Renderer& r, engine::Vec3 eye) {
  const engine::Mesh* mesh = MeshOf(r);
  bool isMesh = r.Kind() == engine::RendererKind::Mesh;
  if (isMesh && (!mesh || mesh->TriangleCount() == 0)) return;
  DrawEntry e;
  e.renderer = &r;
  e.mesh = mesh;
  e.model = r.GetTransform().LocalToWorld();
  e.sortingOrder = r.sortingOrder;
  e.bounded = isMesh;
  if (isMesh) e.bounds = TransformBounds(mesh->GetBounds(), e.model);
  engine::Vec3 centre = isMesh ? e.bounds.center : r.GetTransform().Position();
  e.distance = glm::length(centre - eye);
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
  Cull(ViewFrustum(camera.ProjectionMatrix() * camera.ViewMatrix()));
  std::stable_sort(_entries.begin(), _entries.end(), Sorted);
}

void DrawQueue::BuildCasters(const std::vector<engine::Renderer*>& renderers) {
  _entries.clear();
  for (engine::Renderer* r : renderers) {
    if (r && r->Kind() == engine::RendererKind::Mesh) Add(*r, engine::Vec3(0));
  }
  std::erase_if(_entries, [](const DrawEntry& e) { return e.transparent; });
  // A shadow is cast once, however many material passes draw the surface.
  auto same = [](const DrawEntry& a, const DrawEntry& b) { return a.renderer == b.renderer; };
  _entries.erase(std::unique(_entries.begin(), _entries.end(), same), _entries.end());
}

void DrawQueue::Cull(const ViewFrustum& frustum) {
  std::erase_if(_entries,
                [&](const DrawEntry& e) { return e.bounded && !frustum.Intersects(e.bounds); });
}

engine::Bounds DrawQueue::Extent() const {
  bool any = false;
  engine::Vec3 lo(0), hi(0);
  for (const DrawEntry& e : _entries) {
    if (!e.bounded) continue;
    lo = any ? glm::min(lo, e.bounds.Min()) : e.bounds.Min();
    hi = any ? glm::max(hi, e.bounds.Max()) : e.bounds.Max();
    any = true;
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

}  // namespace app
