#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(MathHelpers, AnglesBetweenDirections) {
  struct Case {
    Vec3 from, to;
    float angle, signedAboutUp;
  } cases[] = {
      {kForward, kRight, 90, 90},       // forward to right turns clockwise seen from above...
      {kRight, kForward, 90, -90},      // ...and back the other way
      {kForward, -kForward, 180, 180},  // opposite: the full half turn
      {kForward, {0, 0, 5}, 0, 0},      // length does not matter
      {kForward, {0, 0, 0}, 0, 0},      // no direction: no angle
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(SignedAngle(c.from, c.to, kUp), c.signedAboutUp, 1e-3f);
  }
}

TEST(MathHelpers, LerpsClampAndInverseLerpUndoesThem) {
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 9), 1);
  EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0);  // an empty range
}

TEST(MathHelpers, MoveAndRotateTowardsStopAtTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 0, 1), 4), Vec3(0, 0, 1));

  Quat from = QuatFromEuler({0, 0, 0}), to = QuatFromEuler({0, 90, 0});
  Quat step = RotateTowards(from, to, 30);
  EXPECT_NEAR(EulerFromQuat(step).y, 30, 1e-3f);
  Quat done = RotateTowards(from, to, 200);
  EXPECT_NEAR(std::abs(glm::dot(done, to)), 1, 1e-6f);
  // The negated quaternion is the same rotation: still a 30 degree step.
  EXPECT_NEAR(EulerFromQuat(RotateTowards(from, -to, 30)).y, 30, 1e-3f);
}

TEST(MathHelpers, SmoothDampSettlesWithoutOvershootAndKeepsToItsSpeedLimit) {
  float x = 0, velocity = 0, highest = 0;
  for (int i = 0; i < 200; ++i) {
    x = SmoothDamp(x, 10, velocity, 0.3f, 0.02f);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(highest, 10.0f);

  float limited = 0, v = 0;
  for (int i = 0; i < 50; ++i) limited = SmoothDamp(limited, 100, v, 0.1f, 0.02f, 5);
  EXPECT_LE(limited, 5.0f + 1e-3f);  // one second at 5 m/s at most
  EXPECT_GT(limited, 4.0f);

  Vec3 p(0), pv(0);
  for (int i = 0; i < 200; ++i) p = SmoothDamp(p, Vec3(3, 0, 4), pv, 0.3f, 0.02f);
  EXPECT_NEAR(glm::distance(p, Vec3(3, 0, 4)), 0, 1e-3f);
}

TEST(MathHelpers, RandomPointsFillTheUnitBall) {
  Random random(7);
  int inner = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    Vec3 p = random.InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    inner += glm::length(p) < 0.5f;
  }
  // The inner half-radius ball holds an eighth of the volume.
  EXPECT_NEAR(inner / double(n), 0.125, 0.03);
}
