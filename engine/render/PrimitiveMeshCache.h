#pragma once

#include <array>
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/render/PrimitiveShapes.h"

namespace engine {

// The built-in shapes of a world, made once and shared by every filter that names one.
// They are not to be changed: MeshFilter::MutableMesh() copies them first.
class PrimitiveMeshCache : public WorldSystem {
 public:
  explicit PrimitiveMeshCache(World& world) : WorldSystem(world) {}

  // Null for None.
  const Mesh* Get(PrimitiveType type);

 private:
  std::array<std::shared_ptr<Mesh>, 8> _meshes;
};

}  // namespace engine
