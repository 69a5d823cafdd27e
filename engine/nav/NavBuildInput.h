#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Area indices run from 0 to kNavMaxAreas - 1; area i answers to bit 1 << i of an area mask.
inline constexpr int kNavMaxAreas = 16;
inline constexpr int kNavWalkableArea = 0;
inline constexpr int kNavAllAreas = -1;

// Each baked poly carries the flag bit of its area, so a mask filters polys directly.
inline constexpr uint16_t NavPolyFlagsForMask(int areaMask) {
  return static_cast<uint16_t>(static_cast<unsigned>(areaMask) & 0xffffu);
}

// A box by its centre and full size, turned by yawDegrees about the up axis.
struct NavBox {
  Vec3 center{0.0f};
  Vec3 size{0.0f};
  float yawDegrees = 0.0f;
  int area = kNavWalkableArea;  // floors only; obstacles block whatever their area
};

// Floor triangles (three indices each); the ones steeper than the slope limit are left out.
struct NavTriangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  int area = kNavWalkableArea;
};

// Plain geometry and agent settings that a navigation mesh is baked from.
struct NavBuildInput {
  std::vector<NavBox> floorBoxes;  // their tops are walked on
  std::vector<NavTriangles> floorMeshes;
  std::vector<NavBox> obstacles;  // solid: nothing inside or on top of them is walkable

  float agentRadius = 0.4f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.1f;        // across, in metres
  float cellHeight = 0.1f;      // up, in metres

  // Changes whenever anything that shapes the baked mesh changes; keys the bake cache.
  uint64_t Hash() const;
};

}  // namespace engine
