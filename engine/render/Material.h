#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

// Lit and Unlit are opaque; Transparent blends by the colour's alpha.
enum class ShaderKind { Lit, Unlit, Transparent };
SKEETER_ENUM(ShaderKind, Lit, Unlit, Transparent)

// A simple pattern painted over the colour in world space, so floors read as wood or tiles
// without a texture: Planks run along x in boards `patternScale` metres wide, each a shade
// lighter or darker, with seams of `patternColor`; Tiles are squares of that size with
// grout of `patternColor`. Walls and fronts get the pattern of the plane they face.
enum class SurfacePattern { None, Planks, Tiles };
SKEETER_ENUM(SurfacePattern, None, Planks, Tiles)

// How a surface looks: a colour, an optional texture with offset and scale, an optional
// painted pattern, a shader and the queue it is drawn in. Loaded as a data asset and shared by
// every renderer that names it; a renderer's GetMaterial() makes its own copy to change.
class Material : public Asset {
  SKEETER_TYPE(Material, Asset)

 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Color color;
  std::string mainTexture;  // asset path of a texture; empty: none
  Vec2 mainTextureOffset{0};
  Vec2 mainTextureScale{1};
  ShaderKind shader = ShaderKind::Lit;
  int renderQueue = -1;  // -1: the shader's own queue
  SurfacePattern pattern = SurfacePattern::None;
  float patternScale = 0.2f;  // metres: a board's width, a tile's side
  Color patternColor{0.35f, 0.25f, 0.18f, 1};

  // Lower queues are drawn first.
  int RenderQueue() const;
  bool IsTransparent() const { return shader == ShaderKind::Transparent; }

  // A copy with every setting, named "<path> (Instance)".
  std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
