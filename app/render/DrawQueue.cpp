/*
 * Turns renderers into a flat list of draw entries, one per pass. Build fills it for a camera by
 * layer test, frustum cull and sort; BuildCasters fills the same list with one whole-mesh entry
 * per opaque surface, neither culled nor sorted. Either call replaces the previous list, and
 * Extent measures whichever is there. Entries point at renderers, meshes and joints they do not
 * own, so they must not outlive them.
 */
#include "app/render/DrawQueue.h"

#include <algorithm>

#include "app/render/ViewFrustum.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace app {

namespace {

bool IsMesh(const engine::Renderer& r) {
  return r.Kind() == engine::RendererKind::Mesh || r.Kind() == engine::RendererKind::SkinnedMesh;
}

const engine::Mesh* MeshOf(engine::Renderer& r) {
  if (r.Kind() == engine::RendererKind::Mesh) {
    return static_cast<engine::MeshRenderer&>(r).GetMesh();
  }
  if (r.Kind() == engine::RendererKind::SkinnedMesh) {
    return static_cast<engine::SkinnedMeshRenderer&>(r).GetMesh();
  }
  return nullptr;
}

// Skinned renderers bring their animated box and joints; the rest their mesh's box, placed.
void Place(engine::Renderer& r, const engine::Mesh& mesh, DrawEntry& e) {
  e.bounded = true;
  if (r.Kind() == engine::RendererKind::SkinnedMesh) {
    auto& skinned = static_cast<engine::SkinnedMeshRenderer&>(r);
    e.bounds = skinned.WorldBounds();
    if (mesh.HasBoneWeights() && !skinned.JointMatrices().empty()) {
      e.joints = &skinned.JointMatrices();
    }
  } else {
    e.bounds = TransformBounds(mesh.GetBounds(), e.model);
  }
}

// Queue and sorting order win over distance. Opaque entries then run near to far, so hidden pixels
// can fail the depth test early; transparent ones run far to near, so each blends over what lies
// behind it.
bool Sorted(const DrawEntry& a, const DrawEntry& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.transparent != b.transparent) return !a.transparent;
  return a.transparent ? a.distance > b.distance : a.distance < b.distance;
}

}  // namespace

void DrawQueue::Add(engine::Renderer& r, engine::Vec3 eye) {
  const engine::Mesh* mesh = MeshOf(r);
  // BuildCasters relies on this check when it reads e.mesh without testing it.
  if (IsMesh(r) && (!mesh || mesh->TriangleCount() == 0)) return;
  DrawEntry e;
  e.renderer = &r;
  e.mesh = mesh;
  e.model = r.GetTransform().LocalToWorld();
  e.sortingOrder = r.sortingOrder;
  if (mesh) Place(r, *mesh, e);
  engine::Vec3 centre = mesh ? e.bounds.center : r.GetTransform().Position();
  e.distance = glm::length(centre - eye);
  AddPasses(r, e);
}

// Sub-mesh i draws with material slot i (the last slot when there are fewer); a mesh of one
// sub-mesh draws once per material.
void DrawQueue::AddPasses(engine::Renderer& r, DrawEntry e) {
  // Three sub-meshes with two materials draw with materials 0, 1 and 1; one sub-mesh with two
  // materials draws twice. A renderer without materials still gets one pass.
  size_t materials = std::max<size_t>(1, r.MaterialCount());
  size_t subMeshes = e.mesh ? e.mesh->SubMeshCount() : 1;
  size_t passes = subMeshes > 1 ? subMeshes : materials;
  for (size_t i = 0; i < passes; ++i) {
    if (e.mesh) {
      engine::SubMesh sub = e.mesh->GetSubMesh(subMeshes > 1 ? i : 0);
      e.firstIndex = sub.firstIndex;
      e.indexCount = sub.indexCount;
    }
    e.material = r.MaterialAt(std::min(i, materials - 1));
    // Particles blend whatever their material says: they are soft billboards.
    e.transparent =
        r.Kind() == engine::RendererKind::Particles || (e.material && e.material->IsTransparent());
    e.queue = e.material ? e.material->RenderQueue()
                         : (e.transparent ? engine::Material::kTransparentQueue
                                          : engine::Material::kOpaqueQueue);
    if (!e.mesh || e.indexCount > 0) _entries.push_back(e);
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
  // Passes of one renderer share a distance, so the stable sort keeps them in material order when
  // their other keys match.
  std::stable_sort(_entries.begin(), _entries.end(), Sorted);
}

void DrawQueue::BuildCasters(const std::vector<engine::Renderer*>& renderers) {
  _entries.clear();
  for (engine::Renderer* r : renderers) {
    if (r && IsMesh(*r)) Add(*r, engine::Vec3(0));
  }
  // One opaque pass is enough to cast; a surface drops out when all its passes are transparent.
  std::erase_if(_entries, [](const DrawEntry& e) { return e.transparent; });
  // A surface casts its whole mesh once, however many passes draw it.
  auto same = [](const DrawEntry& a, const DrawEntry& b) { return a.renderer == b.renderer; };
  // std::unique merges only neighbours, which works because Add pushes a renderer's passes
  // together and nothing has sorted them.
  _entries.erase(std::unique(_entries.begin(), _entries.end(), same), _entries.end());
  for (DrawEntry& e : _entries) {
    e.firstIndex = 0;
    e.indexCount = static_cast<int>(e.mesh->Triangles().size());
  }
}

void DrawQueue::Cull(const ViewFrustum& frustum) {
  // Entries not marked as bounded have no box to test, so they stay.
  std::erase_if(_entries,
                [&](const DrawEntry& e) { return e.bounded && !frustum.Intersects(e.bounds); });
}

engine::Bounds DrawQueue::Extent() const {
  bool any = false;
  engine::Vec3 lo(0), hi(0);
  for (const DrawEntry& e : _entries) {
    if (!e.bounded) continue;
    // The first box seeds the range, so the zero start values do not pull in the origin: boxes
    // from 5 to 6 and 8 to 9 give 5 to 9. With no bounded entry the result has no size.
    lo = any ? glm::min(lo, e.bounds.Min()) : e.bounds.Min();
    hi = any ? glm::max(hi, e.bounds.Max()) : e.bounds.Max();
    any = true;
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

}  // namespace app
