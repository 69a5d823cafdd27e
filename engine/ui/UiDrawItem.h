#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

enum class UiDrawKind { Image, Text };

// One element to draw, as the UI system lists them in drawing order (later items on top).
struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  Ref<Graphic> graphic;
  UiFrame frame;                  // the element's space and rectangle
  Rect drawRect;                  // the part drawn, in the element's space (an aspect-kept sprite)
  std::array<Vec2, 4> corners{};  // of drawRect in screen pixels: bl, br, tr, tl
  Rect bounds;                    // the corners' axis-aligned bounds
  Color color;                    // the graphic's colour, alpha multiplied by its canvas groups
  int sortingOrder = 0;           // of its canvas
  bool raycastable = false;

  // Images (a null sprite draws a flat colour).
  Ref<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;

  // Null when the item is not of that kind (other graphics draw as flat-colour images).
  Image* AsImage() const { return dynamic_cast<Image*>(graphic.Get()); }
  Text* AsText() const { return dynamic_cast<Text*>(graphic.Get()); }
};

}  // namespace engine
