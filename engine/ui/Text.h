#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A string drawn in the element's rectangle with a font from the assets (`font` is its asset
// path; empty means the default font). A font that cannot be loaded is logged once and the
// text draws nothing.
class Text : public Graphic {
  SKEETER_TYPE(Text, Graphic)

 public:
  std::string text;
  std::string font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1;

  TextStyle Style() const;
  // Null when the font cannot be loaded.
  const Font* ResolvedFont() const;
  // The text laid out in a rectangle of this size (canvas units); empty without a font.
  // Kept until the text, its style or the size change.
  const TextLayout& Layout(Vec2 size) const;

 private:
  mutable std::string _fontPathResolved;
  mutable Ref<Font> _font;
  mutable bool _fontLooked = false;

  mutable TextLayout _layout;
  mutable std::string _layoutText;
  mutable TextStyle _layoutStyle;
  mutable Vec2 _layoutSize{-1};
  mutable const Font* _layoutFont = nullptr;
};

}  // namespace engine
