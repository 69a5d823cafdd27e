/*
 * Checks box culling against a fixed camera and the moving of a box by a matrix. The first test
 * asks one frustum about a table of boxes, and the second compares a transformed box with the
 * corners it must contain.
 */
#include <gtest/gtest.h>

#include "app/render/ViewFrustum.h"

namespace {

using engine::Bounds;
using engine::Vec3;

// A camera at the origin looking down +z (the engine's forward), 90 degrees high, square,
// clipping at 1 and 10 m.
app::ViewFrustum Frustum() {
  engine::Mat4 view = glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  // The view matrix applies first, so the product takes world points straight to clip space.
  return app::ViewFrustum(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f) * view);
}

}  // namespace

TEST(ViewFrustumTest, KeepsBoxesThatReachInsideAndDropsThoseWhollyOutside) {
  struct Case {
    const char* what;
    Bounds box;
    bool inside;
  };
  // At 90 degrees the half-width equals the depth: at z = 5 the edge is x = 5, so the box spanning
  // x 4.5 to 6.5 straddles it.
  const Case cases[] = {
      {"straight ahead", {{0, 0, 5}, Vec3(0.5f)}, true},
      {"behind", {{0, 0, -5}, Vec3(0.5f)}, false},
      {"beyond the far plane", {{0, 0, 12}, Vec3(0.5f)}, false},
      {"across the far plane", {{0, 0, 10.3f}, Vec3(0.5f)}, true},
      {"nearer than the near plane", {{0, 0, 0.2f}, Vec3(0.1f)}, false},
      {"off to the right", {{8, 0, 5}, Vec3(1)}, false},
      {"straddling the right edge", {{5.5f, 0, 5}, Vec3(1)}, true},
      {"above", {{0, 9, 5}, Vec3(1)}, false},
      {"enclosing the camera", {{0, 0, 0}, Vec3(20)}, true},
  };
  app::ViewFrustum f = Frustum();
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.inside) << c.what;
}

TEST(ViewFrustumTest, APlacedBoxHoldsEveryCornerOfTheMovedOne) {
  Bounds local{{1, 0, 0}, {1, 2, 0.5f}};
  engine::Mat4 model = glm::translate(engine::Mat4(1), Vec3(3, 0, 0)) *
                       glm::rotate(engine::Mat4(1), glm::radians(30.0f), Vec3(0, 1, 0)) *
                       glm::scale(engine::Mat4(1), Vec3(2, 1, 1));
  Bounds placed = app::TransformBounds(local, model);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the signs, so i = 5 gives (+x, -y, +z).
    Vec3 corner =
        local.center + local.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vec3 moved(model * engine::Vec4(corner, 1));
    // The small margin absorbs float rounding for corners lying exactly on a face.
    Bounds grown{placed.center, placed.extents + Vec3(1e-4f)};
    EXPECT_TRUE(grown.Contains(moved)) << "corner " << i;
  }
  EXPECT_NEAR(placed.extents.y, 2, 1e-5f) << "a turn about y leaves the height alone";
}
