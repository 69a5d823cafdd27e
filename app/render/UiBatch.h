#pragma once

#include <vector>

#include "app/render/GlyphAtlas.h"
#include "app/render/SpriteVertex.h"
#include "engine/ui/ImageGeometry.h"

namespace engine {
class Font;
class RenderAssets;
class Texture;
struct UiDrawItem;
}  // namespace engine

namespace app {

// The UI's triangles in screen pixels for one frame, in drawing order, cut into runs that
// share a texture: images (every fill mode, through ImageGeometry) and texts (glyph quads).
class UiBatch {
 public:
  struct Run {
    const engine::Texture* texture = nullptr;  // null with no atlas: flat colour
    const GlyphAtlas* atlas = nullptr;
    size_t first = 0;
    size_t count = 0;
  };

  UiBatch(engine::RenderAssets& assets, GlyphAtlasCache& atlases)
      : _assets(assets), _atlases(atlases) {}

  void Build(const std::vector<engine::UiDrawItem>& items);
  const std::vector<SpriteVertex>& Vertices() const { return _vertices; }
  const std::vector<Run>& Runs() const { return _runs; }

 private:
  void AddImage(const engine::UiDrawItem& item);
  void AddText(const engine::UiDrawItem& item);
  void Begin(const engine::Texture* texture, const GlyphAtlas* atlas);
  // The font of a text, or the default one when its own cannot be loaded.
  const engine::Font* FontFor(const engine::UiDrawItem& item);

  engine::RenderAssets& _assets;
  GlyphAtlasCache& _atlases;
  std::vector<SpriteVertex> _vertices;
  std::vector<Run> _runs;
  std::vector<engine::UiVertex> _geometry;
};

}  // namespace app
