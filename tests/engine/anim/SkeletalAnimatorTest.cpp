#include <gtest/gtest.h>

#include "AnimRig.h"
#include "engine/anim/QuatBlend.h"

using engine::AnimationClipBuilder;
using engine::AnimatorControllerBuilder;
using engine::Quat;
using engine::Vec3;

namespace anim_test {
namespace {

Quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

float YawDegrees(const engine::Transform& t) {
  Quat q = t.LocalRotation();
  return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

// A clip of `length` seconds that holds `path` at x and turned `yaw` degrees, keyed with
// quaternions as model clips are.
std::shared_ptr<engine::AnimationClip> Hold(const std::string& path, float x, float yaw,
                                            float length = 1) {
  return AnimationClipBuilder(path + " at " + std::to_string(x))
      .Length(length)
      .Position(path, {{0, {x, 0, 0}}, {length, {x, 0, 0}}})
      .Quaternion(path, {{0, Yaw(yaw)}, {length, Yaw(yaw)}})
      .Build();
}

// Idle, walk and run on "xSpeed" at 0, 0.5 and 1: the arm at x 0, 1, 2 and turned 0, 40, 80.
std::shared_ptr<engine::AnimatorController> Locomotion() {
  return AnimatorControllerBuilder("locomotion")
      .Float("xSpeed")
      .Layer("Base")
      .BlendTree(
          "Locomotion", "xSpeed",
          {{Hold("Arm", 2, 80, 0.5f), 1}, {Hold("Arm", 0, 0), 0}, {Hold("Arm", 1, 40), 0.5f}})
      .Build();
}

TEST(BlendTree, MixesTheTwoMotionsAroundTheParameter) {
  struct Case {
    float xSpeed;
    float x;
    float yaw;
  };
  for (Case c : {Case{0, 0, 0}, Case{0.25f, 0.5f, 20}, Case{0.5f, 1, 40}, Case{0.75f, 1.5f, 60},
                 Case{1, 2, 80}, Case{-1, 0, 0}, Case{3, 2, 80}}) {
    SCOPED_TRACE(c.xSpeed);
    Rig rig;
    rig.Use(Locomotion());
    rig.animator->SetFloat("xSpeed", c.xSpeed);
    rig.Frames(1);
    EXPECT_NEAR(rig.ArmPosition().x, c.x, 1e-4f);
    EXPECT_NEAR(YawDegrees(rig.arm->GetTransform()), c.yaw, 1e-2f);
  }
  EXPECT_TRUE(Locomotion()->Problems().empty());
}

TEST(BlendTree, AMixedPassLastsTheMixedLength) {
  Rig rig;
  rig.Use(Locomotion());
  // Half way between a 1 s walk and a 0.5 s run a pass takes 0.75 s.
  rig.animator->SetFloat("xSpeed", 0.75f);
  rig.Frames(3);  // 0.375 s
  EXPECT_NEAR(rig.animator->NormalizedTime(0), 0.5f, 1e-4f);
}

TEST(BlendTree, ABlendByAMissingParameterIsAProblem) {
  auto c = AnimatorControllerBuilder("broken")
               .Bool("Running")
               .BlendTree("Move", "Running", {{Hold("Arm", 0, 0), 0}})
               .BlendTree("Fly", "Altitude", {{Hold("Arm", 0, 0), 0}})
               .Build();
  ASSERT_EQ(c->Problems().size(), 2u);
  EXPECT_NE(c->Problems()[0].find("'Running', which is no float parameter"), std::string::npos)
      << c->Problems()[0];
}

TEST(LayerMask, TheUpperBodyLayerLeavesTheLegsAlone) {
  Rig rig;
  auto* hips = rig.world.CreateObject("Hips", &rig.body->GetTransform());
  auto* spine = rig.world.CreateObject("Spine", &hips->GetTransform());
  auto* head = rig.world.CreateObject("Head", &spine->GetTransform());
  auto* leg = rig.world.CreateObject("Leg", &hips->GetTransform());
  auto pose = [](float at) {
    return AnimationClipBuilder("pose")
        .Length(1)
        .Quaternion("Hips/Spine", {{0, Yaw(at)}})
        .Quaternion("Hips/Spine/Head", {{0, Yaw(at)}})
        .Quaternion("Hips/Leg", {{0, Yaw(at)}})
        .Build();
  };
  rig.Use(AnimatorControllerBuilder("human")
              .Layer("Base")
              .State("Walk", pose(10))
              .Layer("UpperBody")
              .Mask({"Hips/Spine"})
              .State("Swat", pose(70))
              .Build());
  rig.Frames(1);
  EXPECT_NEAR(YawDegrees(spine->GetTransform()), 70, 1e-2f);
  EXPECT_NEAR(YawDegrees(head->GetTransform()), 70, 1e-2f);
  EXPECT_NEAR(YawDegrees(leg->GetTransform()), 10, 1e-2f);
  // At half weight the upper body is half way; the legs still only walk.
  rig.animator->SetLayerWeight(1, 0.5f);
  rig.Frames(1);
  EXPECT_NEAR(YawDegrees(spine->GetTransform()), 40, 1e-2f);
  EXPECT_NEAR(YawDegrees(leg->GetTransform()), 10, 1e-2f);
}

// A layer at full weight spares the layers under it the bones it sets outright, but not a
// bone that one of its motions leaves alone: mid-fade into a nod that moves only the head, the
// spine is half the swat and half what the base layer gives it.
TEST(LayerMask, AFullWeightLayerHidesOnlyWhatEveryMotionItPlaysDrives) {
  Rig rig;
  auto* hips = rig.world.CreateObject("Hips", &rig.body->GetTransform());
  auto* spine = rig.world.CreateObject("Spine", &hips->GetTransform());
  auto* head = rig.world.CreateObject("Head", &spine->GetTransform());
  auto pose = [](const std::string& name, float at, bool withSpine) {
    AnimationClipBuilder b(name);
    b.Length(1).Quaternion("Hips/Spine/Head", {{0, Yaw(at)}});
    if (withSpine) b.Quaternion("Hips/Spine", {{0, Yaw(at)}});
    return b.Build();
  };
  rig.Use(AnimatorControllerBuilder("human")
              .Layer("Base")
              .State("Walk", pose("walk", 10, true))
              .Layer("UpperBody")
              .Mask({"Hips/Spine"})
              .State("Swat", pose("swat", 70, true))
              .State("Nod", pose("nod", 30, false))
              .Build());
  rig.Frames(1);
  EXPECT_NEAR(YawDegrees(spine->GetTransform()), 70, 1e-2f);
  rig.animator->CrossFade("Nod", 1.0f, 1);
  rig.Frames(4);  // half way
  ASSERT_TRUE(rig.animator->IsInTransition(1));
  EXPECT_NEAR(YawDegrees(spine->GetTransform()), 40, 1e-2f);
  EXPECT_NEAR(YawDegrees(head->GetTransform()), 50, 1e-2f);
  rig.Frames(8);  // the nod alone: the spine walks again
  EXPECT_NEAR(YawDegrees(spine->GetTransform()), 10, 1e-2f);
  EXPECT_NEAR(YawDegrees(head->GetTransform()), 30, 1e-2f);
}

TEST(SkeletalCrossFade, HalfWayThroughTheFadeThePoseIsHalfWay) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("fade")
              .State("Look", Hold("Arm", 0, 0))
              .State("Turn", Hold("Arm", 4, 90))
              .Build());
  rig.Frames(1);
  rig.animator->CrossFade("Turn", 1.0f);
  rig.Frames(4);  // 0.5 s of a 1 s fade
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  EXPECT_NEAR(rig.ArmPosition().x, 2, 1e-4f);
  EXPECT_NEAR(YawDegrees(rig.arm->GetTransform()), 45, 1e-2f);  // slerp, not a mix of eulers
  rig.Frames(4);
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_NEAR(YawDegrees(rig.arm->GetTransform()), 90, 1e-2f);
}

TEST(SkeletalClip, QuaternionKeysTakeTheShortWayRound) {
  // 170 to -170 degrees is 20 degrees through 180, not 340 back through 0.
  auto clip = AnimationClipBuilder("wrap")
                  .Length(1)
                  .Quaternion("Arm", {{0, Yaw(170)}, {1, Yaw(-170)}})
                  .Build();
  Quat half = clip->curves[0].SampleRotation(0.5f);
  EXPECT_NEAR(std::abs(glm::dot(half, Yaw(180))), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace anim_test

namespace anim_test {
namespace {

TEST(BlendRotation, StaysOnTheSlerpCurveAtEveryAngle) {
  for (float degrees : {1.0f, 30.0f, 90.0f, 150.0f, 179.0f}) {
    Quat a = glm::angleAxis(glm::radians(10.0f), glm::normalize(Vec3(1, 2, 3)));
    Quat b = a * glm::angleAxis(glm::radians(degrees), glm::normalize(Vec3(-2, 1, 0.5f)));
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
      Quat fast = engine::BlendRotation(a, b, t);
      Quat exact = glm::slerp(a, b, t);
      // Half the angle between them, as both lie on the same side.
      EXPECT_LT(glm::length(fast - exact), 5e-4f) << degrees << " at " << t;
      EXPECT_NEAR(glm::length(fast), 1.0f, 1e-6f);
    }
  }
}

}  // namespace
}  // namespace anim_test
