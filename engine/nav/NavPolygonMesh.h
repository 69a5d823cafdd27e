#pragma once

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// A walkable surface given directly as convex polygons over shared vertices (a mesh made by
// another tool, or a hand-made one), instead of one baked from level geometry. Neighbouring
// polygons share an edge: the same two vertex indices.
struct NavPolygonSoup {
  std::vector<Vec3> vertices;
  std::vector<std::vector<int>> polygons;
};

class NavPolygonMesh {
 public:
  // Null, with an error naming the polygon, when a polygon is too small, indexes outside the
  // vertices or the vertices do not fit Detour's grid. Large polygons are split.
  static std::unique_ptr<NavMesh> Build(const NavPolygonSoup& soup, const NavAgentShape& shape,
                                        Log& log);
};

}  // namespace engine
