/*
 * Checks the pose an animator writes to its object and the parts below it: interpolation between
 * keys, blending of layers, the return to rest and curves whose target is absent. Controllers are
 * built in code and run on a rig, and the transforms are read after whole frames of 0.125 s.
 * Changes to weights or triggers show up in the pose only once a frame has run, so the tests set
 * them first and then advance.
 */
#include <gtest/gtest.h>

#include "AnimRig.h"

using engine::AnimationClipBuilder;
using engine::AnimatorControllerBuilder;
using engine::LogLevel;
using engine::Vec3;

namespace anim_test {
namespace {

// The turn about y in degrees, the unit in which the rotation keys are written.
float YawOf(const engine::Transform& t) {
  return engine::EulerFromQuat(t.LocalRotation()).y;
}

TEST(AnimatorPose, CurvesInterpolateLinearlyBetweenKeys) {
  Rig rig;
  auto clip = AnimationClipBuilder("move")
                  .Length(1)
                  .Position("Arm", {{0, {0, 0, 0}}, {1, {2, 4, 0}}})
                  .Rotation("Arm", {{0, {0, 0, 0}}, {0.5f, {0, 180, 0}}})
                  .Scale("", {{0, {1, 1, 1}}, {1, {3, 3, 3}}})
                  .Build();
  rig.Use(AnimatorControllerBuilder("move").State("Move", clip).Build());
  // A quarter of the way along, x is 0.5 and y is 1. The rotation ends at 0.5 s, so it is already
  // halfway, at 90 degrees. The scale curve has an empty path and so drives the body itself: 1 + 2
  // x 0.25 = 1.5.
  rig.Frames(2);  // 0.25 s
  EXPECT_NEAR(rig.ArmPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(rig.ArmPosition().y, 1.0f, 1e-5);
  EXPECT_NEAR(YawOf(rig.arm->GetTransform()), 90.0f, 1e-3);
  EXPECT_NEAR(rig.body->GetTransform().LocalScale().x, 1.5f, 1e-5);
  rig.Frames(2);  // after the last rotation key the curve holds it
  EXPECT_NEAR(YawOf(rig.arm->GetTransform()), 180.0f, 1e-3);
}

TEST(AnimatorPose, UpperLayerBlendsByTheWeightSetThroughItsName) {
  Rig rig;
  // Walk has no rotation curve, so the upper layer's yaw blends against the arm's unrotated rest
  // pose: weight 0.5 gives 45 degrees, and x goes halfway from 0 to 10.
  rig.Use(AnimatorControllerBuilder("layers")
              .Layer("Base")
              .State("Walk", ArmAt(0))
              .Layer("UpperBody", 0)
              .State("Chase", engine::AnimationClipBuilder("chase")
                                  .Length(1)
                                  .Position("Arm", {{0, {10, 0, 0}}})
                                  .Rotation("Arm", {{0, {0, 90, 0}}})
                                  .Build())
              .Build());
  int upper = rig.animator->GetLayerIndex("UpperBody");
  ASSERT_EQ(upper, 1);
  // An unknown layer name yields -1 and not some valid index.
  EXPECT_EQ(rig.animator->GetLayerIndex("Legs"), -1);

  struct Case {
    float weight, x, yaw;
  };
  // The weight of 3 is clamped to 1, so it gives the same pose as the case before it, and the
  // getter below returns 1.
  for (Case c : {Case{0, 0, 0}, Case{0.5f, 5, 45}, Case{1, 10, 90}, Case{3, 10, 90}}) {
    rig.animator->SetLayerWeight(upper, c.weight);
    rig.Frames(1);
    EXPECT_NEAR(rig.ArmPosition().x, c.x, 1e-4) << "weight " << c.weight;
    EXPECT_NEAR(YawOf(rig.arm->GetTransform()), c.yaw, 1e-2) << "weight " << c.weight;
  }
  EXPECT_FLOAT_EQ(rig.animator->GetLayerWeight(upper), 1.0f);

  // The first layer counts in full whatever its weight says.
  rig.animator->SetLayerWeight(upper, 0);
  rig.animator->SetLayerWeight(0, 0);
  rig.Frames(1);
  EXPECT_NEAR(rig.ArmPosition().x, 0, 1e-5);
}

TEST(AnimatorPose, LayerStateWithoutTheCurveLeavesTheLayersBelow) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("empty upper")
              .Layer("Base")
              .State("Walk", ArmAt(4))
              .Layer("UpperBody", 1)
              .State("Empty")
              .Build());
  rig.Frames(1);
  // Even at full weight, a state without a clip contributes nothing, so the arm keeps the 4 from
  // the base layer.
  EXPECT_NEAR(rig.ArmPosition().x, 4, 1e-5);
}

TEST(AnimatorPose, PartsNoStateDrivesReturnToTheirRestPose) {
  Rig rig;
  // Set before the controller and the first frame, so this becomes the rest pose. It differs from
  // zero so that a reset to the origin would be noticed.
  rig.arm->GetTransform().SetLocalPosition({0, 7, 0});
  auto raise = AnimationClipBuilder("raise").Length(1).Position("Arm", {{0, {1, 1, 1}}}).Build();
  rig.Use(AnimatorControllerBuilder("rest")
              .Trigger("Stop")
              .State("Raise", raise)
              .State("Still")
              .Transition("Raise", "Still")
              .When("Stop")
              .Build());
  rig.Frames(1);
  EXPECT_EQ(rig.ArmPosition(), Vec3(1, 1, 1));
  rig.animator->SetTrigger("Stop");
  rig.Frames(1);
  // Still has no clip to move the arm, so the position goes back to rest instead of keeping the
  // last value Raise wrote.
  EXPECT_EQ(rig.ArmPosition(), Vec3(0, 7, 0));
}

TEST(AnimatorPose, CurveOnAMissingPartIsLoggedOnceAndSkipped) {
  Rig rig;
  auto clip = AnimationClipBuilder("clips/wave")
                  .Length(1)
                  .Position("Tail", {{0, {1, 0, 0}}})
                  .Position("Arm", {{0, {2, 0, 0}}})
                  .Build();
  auto controller = AnimatorControllerBuilder("wave").State("Wave", clip).Build();
  rig.Use(controller);
  rig.Frames(3);
  // Three frames ran but the missing part is reported once, and the clip's other curve still moves
  // the arm.
  EXPECT_EQ(rig.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(rig.log.Contains("clip 'clips/wave' animates 'Tail', which is not below 'Body'"));
  EXPECT_NEAR(rig.ArmPosition().x, 2, 1e-5);

  // A tail grown later moves once the animator looks again.
  auto* tail = rig.world.CreateObject("Tail", &rig.body->GetTransform());
  rig.Frames(1);
  // The animator does not search for parts anew in a frame, so a child created after binding stays
  // still.
  EXPECT_EQ(tail->GetTransform().LocalPosition().x, 0);
  // Repeats the search for the curves' targets, which now finds the tail.
  rig.animator->Rebind();
  rig.Frames(1);
  EXPECT_NEAR(tail->GetTransform().LocalPosition().x, 1, 1e-5);
}

}  // namespace
}  // namespace anim_test
