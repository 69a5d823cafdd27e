#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace testing_support {

// Each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
