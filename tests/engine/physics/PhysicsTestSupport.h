#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "support/LogCapture.h"

namespace engine::testing {

using CapturedLog = testing_support::CapturedLog;

inline ColliderDesc BoxDesc(Vec3 position, Vec3 halfExtents, uint64_t userData = 0) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Box(halfExtents);
  desc.pose.position = position;
  desc.userData = userData;
  return desc;
}

inline ColliderDesc SphereDesc(Vec3 position, float radius, uint64_t userData = 0) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Sphere(radius);
  desc.pose.position = position;
  desc.userData = userData;
  return desc;
}

// A tiny world: a scene whose log lines are kept for the test to look at.
class PhysicsTest : public ::testing::Test {
 protected:
  ColliderId Add(ColliderDesc desc) {
    ColliderId id = scene.CreateCollider(desc);
    EXPECT_FALSE(id.IsNull()) << "collider with userData " << desc.userData << " was rejected";
    return id;
  }

  ColliderId AddStatic(ColliderDesc desc) {
    desc.isStatic = true;
    return Add(desc);
  }

  // A 20 x 1 x 20 floor whose top is at y = 0.
  ColliderId AddFloor(uint64_t userData = 1) {
    return AddStatic(BoxDesc({0, -0.5f, 0}, {10, 0.5f, 10}, userData));
  }

  CapturedLog captured;
  PhysicsScene scene{captured.log};
};

}  // namespace engine::testing
