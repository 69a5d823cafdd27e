/*
 * Works out a material's draw queue and makes separate copies of materials. Clone copies field by
 * field, so a new setting has to be added there as well as to the registration.
 */
#include "engine/render/Material.h"

namespace engine {

SKEETER_REGISTER(Material) {
  t.Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("mainTextureScale", &Material::mainTextureScale)
      .Field("shader", &Material::shader)
      .Field("renderQueue", &Material::renderQueue)
      .Field("pattern", &Material::pattern)
      .Field("patternScale", &Material::patternScale)
      .Field("patternColor", &Material::patternColor);
}

int Material::RenderQueue() const {
  // Zero counts as a queue of its own. With -1, a Transparent shader gives 3000, and Lit or Unlit
  // gives 2000.
  if (renderQueue >= 0) return renderQueue;
  return IsTransparent() ? kTransparentQueue : kOpaqueQueue;
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>();
  copy->SetAssetPath(AssetPath() + " (Instance)");
  copy->color = color;
  // The texture is held by its path, so the copy names the same one.
  copy->mainTexture = mainTexture;
  copy->mainTextureOffset = mainTextureOffset;
  copy->mainTextureScale = mainTextureScale;
  copy->shader = shader;
  copy->renderQueue = renderQueue;
  copy->pattern = pattern;
  copy->patternScale = patternScale;
  copy->patternColor = patternColor;
  return copy;
}

}  // namespace engine
