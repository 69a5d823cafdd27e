#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "support/LogCapture.h"

namespace engine::testing {

using CapturedLog = testing_support::CapturedLog;

// A 10 x 10 m room (floor top at y = 0) with a 2.5 m tall box in the middle (taller than the
// agent, so the floor inside it would stay walkable were it not cut out), a table, and a
// separate 4 x 4 m island of area 1 at x = 20 that cannot be walked to.
struct TestRoom {
  static constexpr Vec3 kBoxCenter{0.0f, 1.25f, 0.0f};
  static constexpr Vec3 kBoxSize{2.0f, 2.5f, 4.0f};
  static constexpr Vec3 kTableCenter{3.0f, 0.375f, 3.0f};
  static constexpr Vec3 kTableSize{1.6f, 0.75f, 1.2f};
  static constexpr Vec3 kIslandCenter{20.0f, 0.0f, 0.0f};

  static NavBuildInput Input() {
    NavBuildInput input;
    input.floorBoxes.push_back({{0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}});
    NavBox island{{20.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}};
    island.area = 1;
    input.floorBoxes.push_back(island);
    input.obstacles.push_back({kBoxCenter, kBoxSize});
    input.obstacles.push_back({kTableCenter, kTableSize});
    return input;
  }

  static std::unique_ptr<NavMesh> Bake() {
    CapturedLog captured;
    auto mesh = NavMeshBaker::Bake(Input(), captured.log);
    EXPECT_NE(mesh, nullptr) << captured.Text(LogLevel::Error);
    return mesh;
  }
};

// How far a point is, across the floor, from the footprint of a box (0 inside it).
inline float FootprintDistance(Vec3 p, Vec3 center, Vec3 size) {
  Vec2 outside = glm::max(
      glm::abs(Vec2(p.x - center.x, p.z - center.z)) - Vec2(size.x, size.z) * 0.5f, Vec2(0.0f));
  return glm::length(outside);
}

}  // namespace engine::testing
