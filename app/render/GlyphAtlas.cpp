/*
 * Rasterises the characters 32 to 255 of a font into one square image with stb_truetype and
 * records a quad, a texture rectangle and an advance for each. The cache runs Build on the first
 * request for a font and size and hands out the stored atlas from then on.
 */
#include "app/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace app {

std::unique_ptr<GlyphAtlas> GlyphAtlas::Build(const engine::Font& font, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  constexpr int kCount = kLast - kFirst + 1;
  std::array<stbtt_packedchar, kCount> packed{};
  // Grow the image until every glyph fits.
  for (int side = 256; side <= 4096; side *= 2) {
    std::vector<uint8_t> alpha(static_cast<size_t>(side) * side);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, alpha.data(), side, side, 0, 1, nullptr)) return nullptr;
    int ok = stbtt_PackFontRange(&ctx, font.Data().data(), 0, static_cast<float>(pixelSize),
                                 static_cast<int>(kFirst), kCount, packed.data());
    stbtt_PackEnd(&ctx);
    // A try that leaves a glyph out is dropped whole; the next side starts from a blank image.
    if (!ok) continue;
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->_pixelSize = pixelSize;
    atlas->_width = atlas->_height = side;
    atlas->_rgba.assign(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) atlas->_rgba[i * 4 + 3] = alpha[i];
    for (int i = 0; i < kCount; ++i) {
      const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
      Glyph& g = atlas->_glyphs[static_cast<size_t>(i)];
      // stb measures y downwards, so the two offsets are negated and swapped: yoff -10 and yoff2 2
      // become min.y -2 and max.y 10.
      g.min = {p.xoff, -p.yoff2};
      g.max = {p.xoff2, -p.yoff};
      // uvMin pairs with the quad's bottom-left corner, hence y1, the glyph's lower image row.
      g.uvMin = {p.x0 / static_cast<float>(side), p.y1 / static_cast<float>(side)};
      g.uvMax = {p.x1 / static_cast<float>(side), p.y0 / static_cast<float>(side)};
      g.advance = p.xadvance;
    }
    return atlas;
  }
  return nullptr;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t c) const {
  if (c < kFirst || c > kLast) c = U'?';
  return _glyphs[c - kFirst];
}

const GlyphAtlas* GlyphAtlasCache::Get(const engine::Font& font, int pixelSize) {
  auto key = std::make_pair(&font, pixelSize);
  auto it = _atlases.find(key);
  // A null from a failed Build is stored as well, so the packing is not tried again for that key.
  if (it == _atlases.end()) it = _atlases.emplace(key, GlyphAtlas::Build(font, pixelSize)).first;
  return it->second.get();
}

}  // namespace app
