#pragma once

#include <memory>

#include "engine/core/Log.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Bakes a navigation mesh (one Recast tile) from floors and obstacles.
class NavMeshBaker {
 public:
  // Null, with an error in the log naming the bad item, when nothing can be baked.
  static std::unique_ptr<NavMesh> Bake(const NavBuildInput& input, Log& log);

  static constexpr int kMaxGridCells = 2048;
};

}  // namespace engine

// Notes
//
// Recast rasterises surfaces, not solids, so an obstacle box alone would leave walkable
// floor inside it and walkable ground on top of it. Each obstacle is therefore rasterised
// as blocking and its footprint, from its bottom to its top, is marked unwalkable before the
// walkable area is shrunk by the agent radius; the mesh then keeps a radius of clearance
// around every obstacle and never has islands in or on furniture.
//
// Bad input never crashes: a non-finite number, an index out of range or a setting out of
// range fails the bake with an error that names the item; a box of zero size is skipped with
// a warning. Floor triangles count whichever way they are wound.
//
// The grid is limited to kMaxGridCells cells a side (about 200 m at 0.1 m cells); larger
// floors need a larger cell size.
