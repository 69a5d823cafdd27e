#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object with its materials (each one a pass over
// the whole mesh).
class MeshRenderer : public Renderer {
  SKEETER_TYPE(MeshRenderer, Renderer)

 public:
  RendererKind Kind() const override { return RendererKind::Mesh; }
  // Null without a filter or a mesh.
  const Mesh* GetMesh() const;
};

}  // namespace engine
