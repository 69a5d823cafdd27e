/*
 * Manages material slots in two parallel vectors: the shared materials and this renderer's own
 * copies, where a copy wins when drawing. Writers call Grow before indexing, while readers check
 * the range and return null beyond it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

SKEETER_REGISTER(Renderer) {
  t.Field("materials", &Renderer::materials).Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::Grow(size_t count) {
  if (materials.size() < count) materials.resize(count);
  // `materials` is public and can be resized from outside, so `_own` is matched to it rather than
  // to `count`.
  if (_own.size() < materials.size()) _own.resize(materials.size());
}

Material* Renderer::SharedMaterial(size_t index) const {
  return index < materials.size() ? materials[index].Get() : nullptr;
}

void Renderer::SetSharedMaterial(Ref<Material> material, size_t index) {
  Grow(index + 1);
  materials[index] = std::move(material);
  // Drops the private copy, which would otherwise keep hiding the newly set material.
  _own[index] = nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, size_t index) {
  // The Ref is made before the pointer is moved into `_owned`.
  SetSharedMaterial(Ref<Material>(material.get()), index);
  if (material) _owned.push_back(std::move(material));
}

Material* Renderer::GetMaterial(size_t index) {
  Grow(index + 1);
  if (!_own[index]) {
    Material* shared = materials[index].Get();
    _own[index] = shared ? shared->Clone() : std::make_shared<Material>();
  }
  return _own[index].get();
}

bool Renderer::HasOwnMaterial(size_t index) const {
  return index < _own.size() && _own[index];
}

const Material* Renderer::MaterialAt(size_t index) const {
  if (HasOwnMaterial(index)) return _own[index].get();
  return SharedMaterial(index);
}

}  // namespace engine
