/*
 * Finds the font and lays out the string, caching both so that repeated calls with unchanged
 * inputs do no new work. Layout() asks for the font first, since a changed path must also
 * invalidate the layout.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SKEETER_REGISTER(Text) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize)
      .Field("lineSpacing", &Text::lineSpacing);
}

TextStyle Text::Style() const {
  return {fontSize, alignment, wrap, bestFit, minSize, maxSize, lineSpacing};
}

const Font* Text::ResolvedFont() const {
  // The flag is separate from the pointer so that a failed load counts as done and is not tried
  // again until the path changes.
  if (!_fontLooked || _fontPathResolved != font) {
    _fontPathResolved = font;
    _font = GetWorld().GetSystem<RenderSystem>().Assets().LoadFont(font);
    _fontLooked = true;
  }
  return _font.Get();
}

const TextLayout& Text::Layout(Vec2 size) const {
  const Font* f = ResolvedFont();
  TextStyle style = Style();
  if (f == _layoutFont && size == _layoutSize && style == _layoutStyle && text == _layoutText) {
    return _layout;
  }
  // Callers hold a reference to this member, so a later call with other inputs changes what they
  // see.
  _layout = f ? TextLayout::Build(*f, text, style, size) : TextLayout{};
  _layoutFont = f;
  _layoutSize = size;
  _layoutStyle = style;
  _layoutText = text;
  return _layout;
}

}  // namespace engine
