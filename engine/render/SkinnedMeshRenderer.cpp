/*
 * Turns the current bone transforms into joint matrices for skinning and a world box for the bent
 * mesh. RefreshJointMatrices does both in one pass, using per-joint vertex boxes that are rebuilt
 * only when the mesh, its revision, the skin or the bone count differs from the last build. It
 * runs on enabling and then from the render system, where the renderer is registered while
 * enabled.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/FastMath.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SKEETER_REGISTER(SkinnedMeshRenderer) {
  t.Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("skin", &SkinnedMeshRenderer::skin)
      .Field("bones", &SkinnedMeshRenderer::bones);
}

namespace {

// The world box around a local box carried by `m`.
Bounds Carry(const Mat4& m, const Bounds& local) {
  Vec3 center = Vec3(m * Vec4(local.center, 1));
  Vec3 extents(0);
  // Each column adds its absolute value times the half size, giving the tightest axis-aligned box
  // around the turned one. A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
  for (int c = 0; c < 3; ++c) extents += glm::abs(Vec3(m[c])) * local.extents[c];
  return {center, extents};
}

void Widen(Bounds& into, bool& any, const Bounds& box) {
  // The first box replaces whatever `into` held, so last frame's bounds do not leak into this one.
  if (!any) {
    into = box;
    any = true;
    return;
  }
  into = Bounds::FromMinMax(glm::min(into.Min(), box.Min()), glm::max(into.Max(), box.Max()));
}

}  // namespace

// Null makes GetMesh fall back to `mesh`. The joint boxes follow at the next refresh.
void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> own) {
  _own = std::move(own);
}

void SkinnedMeshRenderer::SetSkin(std::shared_ptr<Skin> own) {
  _ownSkin = std::move(own);
}

void SkinnedMeshRenderer::RebuildJointBoxes(const Mesh& m, const Skin& s) {
  // Boxes in the mesh's space: a joint matrix carries them as it carries the vertices.
  size_t count = bones.size();
  _jointBoxes.assign(count, Bounds{});
  _jointUsed.assign(count, false);
  const auto& vertices = m.Vertices();
  const auto& joints = m.Joints();
  const auto& weights = m.Weights();
  for (size_t v = 0; v < joints.size(); ++v) {
    for (int k = 0; k < 4; ++k) {
      auto j = static_cast<size_t>(joints[v][k]);
      // Zero weights do not move the vertex, and joints without a bone have no box to grow.
      if (weights[v][k] <= 0 || j >= count) continue;
      const Vec3& p = vertices[v];
      if (_jointUsed[j]) {
        _jointBoxes[j].Encapsulate(p);
      } else {
        // Starts from the vertex itself; growing a default box could wrongly take in the origin.
        _jointBoxes[j] = {p, Vec3(0)};
        _jointUsed[j] = true;
      }
    }
  }
  _bindsAffine = std::all_of(s.inverseBindMatrices.begin(), s.inverseBindMatrices.end(),
                             [](const Mat4& bind) { return IsAffine(bind); });
  _boxesMesh = &m;
  _boxesSkin = &s;
  _boxesRevision = m.Revision();
}

Mat4 SkinnedMeshRenderer::Product(const Mat4& a, const Mat4& b) const {
  // The affine shortcut is decided by the binds alone, as last checked in RebuildJointBoxes.
  return _bindsAffine ? AffineProduct(a, b) : a * b;
}

void SkinnedMeshRenderer::RefreshJointMatrices() {
  const Mesh* m = GetMesh();
  const Skin* s = GetSkin();
  const Mat4& world = GetTransform().LocalToWorld();
  if (!m || !s || bones.empty()) {
    _joints.clear();
    _worldBounds = m ? Carry(world, m->GetBounds()) : Bounds{world[3], Vec3(0)};
    return;
  }
  if (m != _boxesMesh || s != _boxesSkin || m->Revision() != _boxesRevision ||
      _jointBoxes.size() != bones.size()) {
    RebuildJointBoxes(*m, *s);
  }
  Mat4 toLocal = glm::inverse(world);
  // Entries kept from the last refresh serve lost bones; only added ones start as identity.
  _joints.resize(bones.size(), Mat4(1));
  bool any = false;
  for (size_t j = 0; j < bones.size(); ++j) {
    Mat4 boneBind;
    if (const Transform* bone = bones[j].Get()) {
      boneBind = j < s->JointCount() ? Product(bone->LocalToWorld(), s->inverseBindMatrices[j])
                                     : bone->LocalToWorld();
      _joints[j] = Product(toLocal, boneBind);
    } else {
      // Multiplying by `world` undoes the `toLocal` factor, giving the mesh-to-world matrix the
      // bounds need.
      boneBind = world * _joints[j];  // a lost bone keeps its last pose
    }
    if (_jointUsed[j]) Widen(_worldBounds, any, Carry(boneBind, _jointBoxes[j]));
  }
  // No joint moves a vertex, so the mesh's own box is used.
  if (!any) _worldBounds = Carry(world, m->GetBounds());
}

void SkinnedMeshRenderer::OnEnable() {
  GetWorld().GetSystem<RenderSystem>().AddSkinned(*this);
  // Gives valid matrices and bounds at once, before the next LateUpdate.
  RefreshJointMatrices();
}

void SkinnedMeshRenderer::OnDisable() {
  GetWorld().GetSystem<RenderSystem>().RemoveSkinned(*this);
}

}  // namespace engine
