/*
 * Builds each shape on first request and returns that same mesh from then on.
 */
#include "engine/render/PrimitiveMeshCache.h"

namespace engine {

const Mesh* PrimitiveMeshCache::Get(PrimitiveType type) {
  if (type == PrimitiveType::None) return nullptr;
  auto& slot = _meshes.at(static_cast<size_t>(type));
  if (!slot) slot = BuildPrimitive(type);
  return slot.get();
}

}  // namespace engine
