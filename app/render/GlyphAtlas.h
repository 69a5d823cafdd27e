#pragma once

#include <stb_truetype.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Font;
}

namespace app {

// The printable Latin-1 glyphs of one font at one pixel size, packed into an RGBA image
// (white, coverage in alpha) for the UI batcher; other characters draw as '?'.
class GlyphAtlas {
 public:
  struct Glyph {
    engine::Vec2 min{0}, max{0};  // pixels from the pen on the baseline, y up
    engine::Vec2 uvMin{0}, uvMax{0};
    float advance = 0;
  };

  // Null when the font's data cannot be packed.
  static std::unique_ptr<GlyphAtlas> Build(const engine::Font& font, int pixelSize);

  const Glyph& Get(char32_t codepoint) const;
  int PixelSize() const { return _pixelSize; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _rgba; }

 private:
  static constexpr char32_t kFirst = 32, kLast = 255;
  int _pixelSize = 0, _width = 0, _height = 0;
  std::vector<uint8_t> _rgba;
  std::array<Glyph, kLast - kFirst + 1> _glyphs{};
};

// Atlases by font and size, made on first use.
class GlyphAtlasCache {
 public:
  const GlyphAtlas* Get(const engine::Font& font, int pixelSize);

 private:
  std::map<std::pair<const engine::Font*, int>, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace app
