#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {

struct UiDrawItem;

struct UiVertex {
  Vec2 position{0};  // screen pixels
  Vec2 uv{0};
};

// The triangles of an image item, fill included, ready for the renderer.
class ImageGeometry {
 public:
  // Appends three vertices per triangle; nothing for a fill of 0.
  static void Build(const UiDrawItem& item, std::vector<UiVertex>& out);
  // The filled part of the unit square (x right, y up) as a polygon that fans out from its
  // first vertex; empty when nothing is filled.
  static void FillPolygon(FillMethod method, int origin, bool clockwise, float amount,
                          std::vector<Vec2>& out);
};

}  // namespace engine
