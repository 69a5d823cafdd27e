#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
SKEETER_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
             LowerLeft, LowerCenter, LowerRight)

// How a text is set: size, alignment in its rectangle, wrapping and best fit.
struct TextStyle {
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at spaces to fit the width
  bool bestFit = false;  // the largest size in minSize..maxSize at which the text fits
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1;
  bool operator==(const TextStyle&) const = default;
};

struct TextLine {
  std::string text;
  Vec2 origin{0};  // start of the baseline, from the rectangle's bottom-left corner
  float width = 0;
};

// A text broken into lines and placed in a rectangle; the renderer draws each line's glyphs
// along its baseline. Lines that do not fit are kept (they overflow).
struct TextLayout {
  float fontSize = 0;
  float lineHeight = 0;
  std::vector<TextLine> lines;

  static TextLayout Build(const Font& font, std::string_view text, const TextStyle& style,
                          Vec2 size);
};

}  // namespace engine
