/*
 * Looks the mesh up through the filter on each call and stores no pointer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

SKEETER_REGISTER(MeshRenderer) {}

const Mesh* MeshRenderer::GetMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh() : nullptr;
}

}  // namespace engine
