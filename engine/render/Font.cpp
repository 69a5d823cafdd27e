/*
 * Loads a TrueType file through stb_truetype and measures text by its advances. Load fixes the
 * metrics and the scale once; Measure then sums whole font units and converts to pixels at the
 * end. Advances are cached in a mutable map, so even the const measuring calls write to the font
 * and must not run on several threads at once.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include "engine/core/FileReader.h"

namespace engine {

SKEETER_REGISTER(Font) {}

// Defined here because the header only declares stbtt_fontinfo, and the unique_ptr needs the full
// type to delete it.
Font::Font() = default;
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
  FileReader::Result read = FileReader::Read(file, FileReader::kMediaLimit);
  if (!read) {
    if (error) *error = "the file " + read.error;
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  // The font info keeps pointing into these bytes, so _data must not change while _info is in use.
  font->_data.assign(read.bytes.begin(), read.bytes.end());
  font->_info = std::make_unique<stbtt_fontinfo>();
  const unsigned char* bytes = font->_data.data();
  // The lookup reads a four-byte tag, so shorter data is refused first.
  int offset = font->_data.size() >= 4 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(font->_info.get(), bytes, offset)) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(font->_info.get(), &font->_ascent, &font->_descent, &font->_lineGap);
  // Descent is negative: 1500 and -500 make 2000 units, so size 20 scales by 0.01.
  int height = font->_ascent - font->_descent;
  if (height <= 0) {
    if (error) *error = "the font has no vertical extent";
    return nullptr;
  }
  font->_unitsToHeight = 1.0f / static_cast<float>(height);
  return font;
}

int Font::AdvanceUnits(char32_t codepoint) const {
  auto it = _advances.find(codepoint);
  if (it != _advances.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(_info.get(), static_cast<int>(codepoint), &advance, &bearing);
  _advances.emplace(codepoint, advance);
  return advance;
}

float Font::Advance(char32_t codepoint, float size) const {
  return AdvanceUnits(codepoint) * Scale(size);
}

// Next code point of UTF-8 text; a malformed sequence reads as U+FFFD and skips one byte.
static char32_t NextCodepoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: E2 82 AC starts as 2, then becomes 0x82 and
  // 0x20AC.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

float Font::Measure(std::string_view utf8, float size) const {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) units += AdvanceUnits(NextCodepoint(utf8, i));
  return units * Scale(size);
}

}  // namespace engine
