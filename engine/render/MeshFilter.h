#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveShapes.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws: a mesh asset, a built-in shape, or a
// mesh of its own (made in code, or copied by MutableMesh() so it can change).
class MeshFilter : public Component {
  SKEETER_TYPE(MeshFilter, Component)

 public:
  Ref<Mesh> mesh;                                 // an asset
  PrimitiveType primitive = PrimitiveType::None;  // used when there is no asset

  // Its own mesh if it has one, else the asset, else the built-in shape; null when none.
  const Mesh* SharedMesh() const;
  // Its own mesh, copied from what it shows on first use (an empty one when nothing).
  Mesh& MutableMesh();
  // Gives it a mesh of its own, which it keeps alive.
  void SetMesh(std::shared_ptr<Mesh> own);
  bool HasOwnMesh() const { return static_cast<bool>(_own); }

 private:
  std::shared_ptr<Mesh> _own;
};

}  // namespace engine
