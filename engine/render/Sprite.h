#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture drawn as one picture: UI images show sprites.
class Sprite : public Asset {
  SKEETER_TYPE(Sprite, Asset)

 public:
  Ref<Texture> texture;
  // x, y, width, height in texture pixels, from the image's top-left corner.
  Vec4 rect{0, 0, 0, 0};
  Vec2 pivot{0.5f, 0.5f};  // fraction of the rect, from its bottom-left
  float pixelsPerUnit = 100;

  // The whole of `texture`.
  static std::unique_ptr<Sprite> Whole(Texture& texture);

  Vec2 Size() const { return {rect.z, rect.w}; }
  // u0, v0, u1, v1 of the rect; v runs down the image like its rows.
  Vec4 Uv() const;
};

}  // namespace engine
