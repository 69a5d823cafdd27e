#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned boxes that never move (walls, floors, furniture), with exact ray casts and
// upright capsule and sphere sweeps against them, kept in a small bounding-volume tree. The
// general narrowphase is far slower for these shapes. Keys are the owner's own numbers.
class BoxObstacleIndex {
 public:
  struct Hit {
    float distance = 0;
    Vec3 point{0.0f};  // where the shapes touch
    Vec3 normal{0.0f};
    uint32_t key = 0;
  };

  void Add(uint32_t key, int layer, Vec3 min, Vec3 max);
  void Remove(uint32_t key);
  bool Contains(uint32_t key) const;
  bool Empty() const { return _boxes.empty(); }

  // The nearest box the ray enters within maxDistance; boxes the ray starts inside are not
  // hit. `unit` is a unit vector.
  std::optional<Hit> Raycast(Vec3 origin, Vec3 unit, float maxDistance, uint32_t layerMask) const;
  // Every box the ray enters, in no particular order.
  void RaycastAll(Vec3 origin, Vec3 unit, float maxDistance, uint32_t layerMask,
                  std::vector<Hit>& hits) const;
  // The first box an upright capsule touches moving along `unit`: its centre, the half length
  // of its core segment (0 for a sphere) and its radius. A box it already overlaps counts at
  // distance 0 when the move goes further in, and not at all when the move leaves it.
  std::optional<Hit> SweepUprightCapsule(Vec3 center, float halfSegment, float radius, Vec3 unit,
                                         float maxDistance, uint32_t layerMask) const;

 private:
  struct Box {
    Vec3 min, max;
    uint32_t key;
    int layer;
  };
  struct Node {
    Vec3 min, max;
    int first = 0;  // a leaf's first box, or an inner node's right child (its left is next)
    int count = 0;  // boxes in a leaf; 0 for an inner node
  };

  void RebuildIfChanged() const;
  int Build(int first, int count) const;
  void BuildGrid() const;
  int CellOf(float at, int axis) const;  // clamped to the grid
  // The box lists of the grid cells the box from reachMin to reachMax touches; false when it
  // covers too many cells for the grid to pay.
  bool GridCells(Vec3 reachMin, Vec3 reachMax, const int** begins, const int** ends,
                 int& count) const;
  // Calls visit(box, ray) for each box whose bounds, grown by `grow`, the ray meets before `limit`;
  // visit returns the new limit.
  template <typename Visit>
  void Walk(Vec3 origin, Vec3 unit, float limit, Vec3 grow, Visit visit) const;

  mutable std::vector<Box> _boxes;  // in tree order once built
  mutable std::vector<Node> _nodes;
  mutable std::vector<int> _stack;
  mutable int _wideCount = 0;  // boxes before this are outside the tree
  mutable bool _changed = false;
  // A grid over x and z of the tree's boxes for short queries (a character's step), where
  // walking the tree costs more than the few boxes near it: cell (x, z) lists its boxes in
  // _cellBoxes from _cellStart[z * _cellsX + x].
  mutable Vec3 _gridMin{0.0f};
  mutable float _cellInverse = 0;
  mutable int _cellsX = 0, _cellsZ = 0;
  mutable std::vector<int> _cellStart;
  mutable std::vector<int> _cellBoxes;  // each cell's in tree order
};

}  // namespace engine
