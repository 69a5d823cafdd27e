/*
 * Turns UI draw items into one list of screen-space triangles, cut into runs that share a texture
 * or glyph atlas. Build takes the items in order; AddImage and AddText each call Begin before
 * appending vertices, since Begin records the current vertex count as the start of a new run.
 */
#include "app/render/UiBatch.h"

#include <cmath>

#include "engine/render/RenderAssets.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/UiDrawItem.h"

namespace app {

namespace {

// The third component of 1 makes the matrix's translation apply.
engine::Vec2 ToScreen(const glm::mat3& m, engine::Vec2 p) {
  return engine::Vec2(m * engine::Vec3(p, 1));
}

// Decodes one UTF-8 sequence at `i`, moving past it; malformed bytes read as '?'.
char32_t NextCodepoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // The lead byte is already consumed, so a stray or cut-off sequence still moves the caller's
  // loop on.
  if (extra < 0 || i + extra > s.size()) return U'?';
  // Keeps the lead byte's payload bits: for C3 A9 the mask is 1F, leaving 3, and the loop makes 3
  // * 64 + 41 = 233.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so C3 followed by 'A' reads as '?' and then 'A'.
    if ((byte(i) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

void UiBatch::Build(const std::vector<engine::UiDrawItem>& items) {
  _vertices.clear();
  _runs.clear();
  for (const engine::UiDrawItem& item : items) {
    if (!item.graphic) continue;
    if (item.kind == engine::UiDrawKind::Text) {
      AddText(item);
    } else {
      AddImage(item);
    }
  }
  // A run's count is filled in when the next one starts; the last has no successor and is closed
  // here.
  if (!_runs.empty()) _runs.back().count = _vertices.size() - _runs.back().first;
}

void UiBatch::Begin(const engine::Texture* texture, const GlyphAtlas* atlas) {
  if (!_runs.empty()) {
    Run& last = _runs.back();
    // Only the latest run can be extended, which keeps the item order: textures A, A, B, A give
    // three runs.
    if (last.texture == texture && last.atlas == atlas) return;
    last.count = _vertices.size() - last.first;
  }
  _runs.push_back({texture, atlas, _vertices.size(), 0});
}

void UiBatch::AddImage(const engine::UiDrawItem& item) {
  _geometry.clear();
  engine::ImageGeometry::Build(item, _geometry);
  // Leaving before Begin avoids a run with no vertices.
  if (_geometry.empty()) return;
  const engine::Texture* texture =
      item.sprite && item.sprite->texture ? item.sprite->texture.Get() : nullptr;
  Begin(texture, nullptr);
  engine::Vec4 colour{item.color.r, item.color.g, item.color.b, item.color.a};
  for (const engine::UiVertex& v : _geometry) {
    _vertices.push_back({engine::Vec3(v.position, 0), v.uv, colour});
  }
}

const engine::Font* UiBatch::FontFor(const engine::UiDrawItem& item) {
  if (const engine::Font* own = item.AsText()->ResolvedFont()) return own;
  return _assets.LoadFont("");  // logged once by the assets when it is missing too
}

void UiBatch::AddText(const engine::UiDrawItem& item) {
  const engine::Text* text = item.AsText();
  const engine::Font* font = FontFor(item);
  if (!font || text->text.empty()) return;
  const engine::TextLayout& layout = text->Layout(item.frame.rect.size);
  // Rasterise at the size the text has on screen, so scaled canvases stay sharp.
  float scale = glm::length(engine::Vec2(item.frame.toScreen[0]));
  if (scale <= 0 || layout.fontSize <= 0) return;
  // A font size of 16 at scale 1.5 asks for a 24-pixel atlas.
  const GlyphAtlas* atlas =
      _atlases.Get(*font, static_cast<int>(std::lround(layout.fontSize * scale)));
  if (!atlas) return;
  // Converts atlas pixels back to layout units, here 16 / 24. It uses the atlas's own size because
  // Build clamps the requested one.
  float toLocal = layout.fontSize / static_cast<float>(atlas->PixelSize());
  Begin(nullptr, atlas);
  engine::Vec4 colour{item.color.r, item.color.g, item.color.b, item.color.a};
  engine::Vec2 corner = item.frame.rect.min;
  for (const engine::TextLine& line : layout.lines) {
    engine::Vec2 pen = corner + line.origin;
    for (size_t i = 0; i < line.text.size();) {
      const GlyphAtlas::Glyph& g = atlas->Get(NextCodepoint(line.text, i));
      engine::Vec2 lo = pen + g.min * toLocal, hi = pen + g.max * toLocal;
      // The pen moves before the check below, so a space still takes up its width.
      pen.x += g.advance * toLocal;
      if (g.max.x <= g.min.x) continue;  // a space
      const glm::mat3& m = item.frame.toScreen;
      SpriteVertex bl{engine::Vec3(ToScreen(m, lo), 0), g.uvMin, colour};
      SpriteVertex br{engine::Vec3(ToScreen(m, {hi.x, lo.y}), 0), {g.uvMax.x, g.uvMin.y}, colour};
      SpriteVertex tr{engine::Vec3(ToScreen(m, hi), 0), g.uvMax, colour};
      SpriteVertex tl{engine::Vec3(ToScreen(m, {lo.x, hi.y}), 0), {g.uvMin.x, g.uvMax.y}, colour};
      // Two triangles share the diagonal from bl to tr. Each corner went through the matrix by
      // itself, so rotated text keeps its shape.
      _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
    }
  }
}

}  // namespace app
