/*
 * Chooses the mesh a filter shows and makes a private copy the first time it is to be changed.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/World.h"
#include "engine/render/PrimitiveMeshCache.h"

namespace engine {

SKEETER_REGISTER(MeshFilter) {
  t.Field("mesh", &MeshFilter::mesh).Field("primitive", &MeshFilter::primitive);
}

const Mesh* MeshFilter::SharedMesh() const {
  if (_own) return _own.get();
  if (const Mesh* asset = mesh.Get()) return asset;
  return GetWorld().GetSystem<PrimitiveMeshCache>().Get(primitive);
}

Mesh& MeshFilter::MutableMesh() {
  if (!_own) {
    const Mesh* shown = SharedMesh();
    // The clone is kept, so later calls return the same mesh and the asset or shared shape stays
    // unchanged.
    _own = shown ? shown->Clone() : std::make_shared<Mesh>();
  }
  return *_own;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> own) {
  _own = std::move(own);
}

}  // namespace engine
