#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"

struct stbtt_fontinfo;

namespace engine {

// A TrueType font's metrics, for laying text out; the renderer rasterises from Data().
// Sizes are pixel heights: ascent minus descent equals the size.
class Font : public Asset {
  SKEETER_TYPE(Font, Asset)

 public:
  Font();
  ~Font() override;
  // Null with `error` set when the file cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string* error);

  float Ascent(float size) const { return _ascent * Scale(size); }
  float Descent(float size) const { return _descent * Scale(size); }  // negative, below
  float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * Scale(size); }
  float Advance(char32_t codepoint, float size) const;
  // Width of UTF-8 text on one line (no kerning).
  float Measure(std::string_view utf8, float size) const;

  const std::vector<unsigned char>& Data() const { return _data; }

 private:
  float Scale(float size) const { return size * _unitsToHeight; }
  int AdvanceUnits(char32_t codepoint) const;

  std::vector<unsigned char> _data;
  std::unique_ptr<stbtt_fontinfo> _info;
  int _ascent = 0, _descent = 0, _lineGap = 0;
  float _unitsToHeight = 0;
  mutable std::unordered_map<char32_t, int> _advances;
};

}  // namespace engine
