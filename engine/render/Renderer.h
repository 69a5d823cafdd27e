#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

enum class RendererKind { Mesh, Line, Particles, SkinnedMesh };

// What every drawn component has: its materials and its place in the drawing order.
// Shared materials are the assets themselves; GetMaterial() gives this renderer its own
// copy (made on first use) that can change without touching anyone else.
class Renderer : public Component {
  SKEETER_TYPE(Renderer, Component)

 public:
  std::vector<Ref<Material>> materials;  // shared
  int sortingOrder = 0;                  // within a render queue, lower first

  virtual RendererKind Kind() const = 0;

  size_t MaterialCount() const { return materials.size(); }
  Material* SharedMaterial(size_t index = 0) const;
  void SetSharedMaterial(Ref<Material> material, size_t index = 0);
  // For materials made in code: the renderer keeps this one alive.
  void SetSharedMaterial(std::shared_ptr<Material> material, size_t index = 0);
  // This renderer's own copy of the material in the slot (a plain material when the slot is
  // empty), made on first use.
  Material* GetMaterial(size_t index = 0);
  bool HasOwnMaterial(size_t index = 0) const;
  // What the slot draws with: its own copy when there is one, else the shared material.
  const Material* MaterialAt(size_t index = 0) const;

 private:
  void Grow(size_t count);

  std::vector<std::shared_ptr<Material>> _own;    // per slot; null when none
  std::vector<std::shared_ptr<Material>> _owned;  // shared ones made in code
};

}  // namespace engine
