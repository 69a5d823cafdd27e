#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skin.h"

namespace engine {

// Draws a mesh bent by a skeleton: each vertex follows up to four bones (Mesh::Joints and
// Weights index into `bones`), placed by the skin's inverse bind matrices. The bones are
// ordinary transforms below the model, moved by an Animator or by code. Its render system
// refreshes the joint matrices and bounds once a frame, after LateUpdate. See the notes at
// the end.
class SkinnedMeshRenderer : public Renderer {
  SKEETER_TYPE(SkinnedMeshRenderer, Renderer)

 public:
  Ref<Mesh> mesh;
  Ref<Skin> skin;
  std::vector<Ref<Transform>> bones;  // one per joint of the skin

  RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
  const Mesh* GetMesh() const { return _own ? _own.get() : mesh.Get(); }
  // A mesh made in code, which the renderer keeps alive.
  void SetMesh(std::shared_ptr<Mesh> own);
  // A skin made in code, which the renderer keeps alive.
  void SetSkin(std::shared_ptr<Skin> own);

  // Per joint: inverse(rendererWorld) * boneWorld * inverseBind, so that a vertex skinned
  // with them lands in this renderer's local space (draw it with its LocalToWorld()).
  const std::vector<Mat4>& JointMatrices() const { return _joints; }
  // The skinned mesh's box in world space, as the bones stood at the last refresh.
  const Bounds& WorldBounds() const { return _worldBounds; }

  // Recomputes the joint matrices and bounds from the bones as they stand now.
  void RefreshJointMatrices();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Skin* GetSkin() const { return _ownSkin ? _ownSkin.get() : skin.Get(); }
  void RebuildJointBoxes(const Mesh& m, const Skin& s);
  // a * b, the cheaper way when every matrix involved is affine.
  Mat4 Product(const Mat4& a, const Mat4& b) const;

  std::shared_ptr<Mesh> _own;
  std::shared_ptr<Skin> _ownSkin;
  std::vector<Mat4> _joints;
  Bounds _worldBounds;
  // Per joint, the box of the vertices it moves, in the mesh's space; rebuilt when the mesh
  // or skin changes.
  std::vector<Bounds> _jointBoxes;
  std::vector<bool> _jointUsed;
  const Mesh* _boxesMesh = nullptr;
  const Skin* _boxesSkin = nullptr;
  uint64_t _boxesRevision = 0;
  bool _bindsAffine = false;  // all inverse binds end in (0, 0, 0, 1)
};

}  // namespace engine

// Notes
//
// A bone that is missing or destroyed keeps the last matrix it gave (identity before its
// first refresh). Joints beyond the skin's inverse bind matrices use the identity bind. The
// bounds enclose, for each joint, the vertices it moves with any weight, carried by that
// joint's current matrix: the box follows a raised arm or a fallen body, and costs one box
// per joint a frame rather than a pass over the vertices. Without a skin or bones the mesh is
// drawn unskinned and the bounds are the mesh's own, placed by the renderer's transform.
