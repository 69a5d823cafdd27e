/*
 * Builds sprites over whole textures and converts a sprite's pixel rect into texture coordinates
 * by dividing by the texture size.
 */
#include "engine/render/Sprite.h"

namespace engine {

SKEETER_REGISTER(Sprite) {
  t.Field("texture", &Sprite::texture)
      .Field("rect", &Sprite::rect)
      .Field("pivot", &Sprite::pivot)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

std::unique_ptr<Sprite> Sprite::Whole(Texture& texture) {
  auto s = std::make_unique<Sprite>();
  s->texture = &texture;
  s->rect = {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
  s->SetAssetPath(texture.AssetPath());
  return s;
}

Vec4 Sprite::Uv() const {
  const Texture* t = texture.Get();
  // Avoids dividing by zero; without a usable texture the full range is returned.
  if (!t || t->Width() < 1 || t->Height() < 1) return {0, 0, 1, 1};
  float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
  // Rect (32, 0, 32, 64) in a 128x64 texture gives (0.25, 0, 0.5, 1).
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace engine
