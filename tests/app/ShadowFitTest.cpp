/*
 * Checks the matrix that fits a shadow map to the camera's view, using arithmetic alone and no
 * OpenGL. Each test starts from the same room, projects chosen world points into the light's clip
 * space and looks at where they land: inside the map, within its depth range, or a whole number of
 * texels from before.
 */
#include <gtest/gtest.h>

#include "app/render/ShadowFit.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// A camera 1.6 m up in a room, looking ahead and a little down; sunlight from high up.
app::ShadowFit RoomFit() {
  app::ShadowFit f;
  f.eye = {0, 1.6f, -3};
  f.forward = glm::normalize(Vec3(0.2f, -0.3f, 1));
  f.fieldOfView = 60;
  f.aspect = 16.0f / 9;
  f.nearClip = 0.05f;
  f.distance = 12;
  f.lightDirection = glm::normalize(Vec3(0.4f, -1, 0.5f));
  f.casters = engine::Bounds::FromMinMax({-6, 0, -6}, {6, 3, 6});
  f.mapSize = 1024;
  return f;
}

Vec3 Project(const engine::Mat4& m, Vec3 p) {
  Vec4 c = m * Vec4(p, 1);
  return Vec3(c) / c.w;
}

// The slack over 1 absorbs float rounding for points right on the border.
bool InClip(Vec3 p) {
  return glm::all(glm::lessThanEqual(glm::abs(p), Vec3(1.0001f)));
}

}  // namespace

TEST(ShadowFitTest, EverythingTheCameraSeesWithinTheDistanceLandsInTheMap) {
  app::ShadowFit f = RoomFit();
  engine::Mat4 m = f.LightViewProjection();
  // Half the view's height at depth 1: tan 30° is about 0.577, so at depth 12 the view reaches 6.9
  // up and 12.3 sideways.
  float t = std::tan(glm::radians(f.fieldOfView) / 2);
  Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), f.forward));
  Vec3 up = glm::cross(f.forward, right);
  for (float depth : {f.nearClip, f.distance / 2, f.distance}) {
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        Vec3 p =
            f.eye + f.forward * depth + right * (sx * depth * t * f.aspect) + up * (sy * depth * t);
        EXPECT_TRUE(InClip(Project(m, p))) << "view corner at depth " << depth;
      }
    }
  }
}

TEST(ShadowFitTest, CastersBetweenTheLightAndTheViewAreInsideTheDepthRange) {
  app::ShadowFit f = RoomFit();
  // A shelf top far up the light's path from the view: it shades the view, so it must cast.
  Vec4 sphere = f.CoveredSphere();
  // The sphere holds its centre in xyz and its radius in w, so this point lies 4 units outside it,
  // towards the light. A depth range fitted to the sphere alone would cut it off.
  Vec3 high = Vec3(sphere) - f.lightDirection * (sphere.w + 4);
  f.casters = engine::Bounds{high, Vec3(0.2f)};
  Vec3 p = Project(f.LightViewProjection(), high);
  EXPECT_GE(p.z, -1.0001f) << "not clipped by the near plane";
  EXPECT_LT(p.z, 1);
}

TEST(ShadowFitTest, AFixedPointMovesByWholeTexelsAsTheCameraMovesAndTheMapKeepsItsSizeAsItTurns) {
  app::ShadowFit f = RoomFit();
  Vec3 mark{1, 0, 2};
  Vec3 before = Project(f.LightViewProjection(), mark);
  // Clip space is 2 wide, so one of 1024 texels spans about 0.00195.
  float texel = 2.0f / static_cast<float>(f.mapSize);
  for (float step : {0.013f, 0.21f, 0.57f}) {
    app::ShadowFit moved = f;
    moved.eye += Vec3(step, 0, step * 0.7f);
    Vec3 after = Project(moved.LightViewProjection(), mark);
    // Only x and y are held to the texel grid; depth may shift freely. Without whole steps, shadow
    // edges would shimmer as the camera moves.
    for (int axis = 0; axis < 2; ++axis) {
      float texels = (after[axis] - before[axis]) / texel;
      EXPECT_NEAR(texels, std::round(texels), 0.02f) << "step " << step << " axis " << axis;
    }
  }
  app::ShadowFit turned = f;
  turned.forward = glm::normalize(Vec3(-0.5f, -0.3f, 1));
  // A radius that changed with turning would change the texels' world size and upset the grid.
  float radius = f.CoveredSphere().w;
  EXPECT_NEAR(turned.CoveredSphere().w, radius, 1e-4f) << "the map's size ignores turning";
}
