/*
 * Runs a follow rig and a camera brain in a small world and checks where the camera stands after
 * each frame. Tests change angles, joystick, priorities or obstacles on the virtual cameras;
 * during a frame the brain picks the live one and moves the real camera to it, so a change shows
 * only after RunFrame. With the target at the origin and an arm of 3, the expected position is
 * three units back along the view direction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "kit/camera/CameraBrain.h"
#include "kit/camera/FollowCamera.h"
#include "kit/joystick/Joystick.h"

using engine::Vec3;

// A target at the origin, a follow rig on it and a camera with a brain.
class CameraRig : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // Members are initialised in the order they are declared: the world comes first because the
  // objects below are created in it.
  engine::GameObject* target = world.CreateObject("Target");
  engine::GameObject* rigObject = world.CreateObject("Rig");
  kit::FollowCamera* rig = rigObject->AddComponent<kit::FollowCamera>();
  engine::GameObject* cameraObject = world.CreateObject("Camera");
  kit::CameraBrain* brain = nullptr;

  void SetUp() override {
    cameraObject->AddComponent<engine::Camera>();
    brain = cameraObject->AddComponent<kit::CameraBrain>();
    rig->target = &target->GetTransform();
    rig->pivotOffset = Vec3(0);
    rig->distance = 3;
    rig->lookAxis.clear();
  }

  Vec3 CameraPosition() const { return cameraObject->GetTransform().Position(); }
};

TEST_F(CameraRig, TargetYawAndPitchSetByCodeAreHonoured) {
  struct Case {
    float yaw, pitch;
    float expectedPitch;
  };
  // The last case asks for a pitch of 120 and gets the upper limit of 75; the yaw of -135 passes
  // unchanged.
  std::vector<Case> cases = {{0, 0, 0}, {90, 20, 20}, {-135, -30, -30}, {10, 120, 75}};
  for (const Case& c : cases) {
    rig->SetTargetAngles(c.yaw, c.pitch);
    world.RunFrame(0.02);
    std::string what = "yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch);
    engine::Quat expected = engine::QuatFromEuler({c.expectedPitch, c.yaw, 0});
    Vec3 forward = cameraObject->GetTransform().Forward();
    Vec3 wanted = expected * engine::kForward;
    EXPECT_NEAR(glm::length(forward - wanted), 0, 1e-4f) << what;
    // The camera sits at the target minus three times its forward vector, so adding that back must
    // give the origin. For yaw 0 and pitch 0 it stands at (0, 0, -3).
    EXPECT_NEAR(glm::length(CameraPosition() + wanted * 3.0f), 0, 1e-4f) << what;
  }
}

TEST_F(CameraRig, SpringArmShortensInFrontOfAWall) {
  rig->SetTargetAngles(0, 0);
  world.RunFrame(0.02);
  EXPECT_NEAR(rig->ArmLength(), 3, 1e-5f);
  engine::GameObject* wall = world.CreateObject("Wall");
  // The wall lies between the target and the camera at z = -3. It is 0.2 thick, so its near face
  // is at -1.9 and the arm may reach 1.9 less the margin.
  wall->GetTransform().SetPosition({0, 0, -2});
  wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 0.2f};
  world.RunFrame(0.02);
  world.RunFrame(0.02);
  EXPECT_NEAR(rig->ArmLength(), 1.9f - rig->collisionMargin, 1e-3f);
  EXPECT_GT(CameraPosition().z, -1.9f) << "camera is on the target's side of the wall";
  rig->collisionMask = engine::LayerMask{1u << 3};  // the wall's layer is not in it
  world.RunFrame(0.02);
  // The arm is back at full length after a single frame.
  EXPECT_NEAR(rig->ArmLength(), 3, 1e-5f);
}

TEST_F(CameraRig, LookJoystickOrbits) {
  engine::GameObject* stickObject = world.CreateObject("Look");
  auto* stick = stickObject->AddComponent<kit::Joystick>();
  rig->lookJoystick = stick;
  stick->SetExternalAxis({1, 0});
  world.RunFrame(0.02);
  world.RunFrame(0.02);
  // Two frames of 0.02 s at full deflection turn the rig by 0.04 s times the yaw speed.
  EXPECT_NEAR(rig->targetYaw, 2 * 0.02f * rig->yawSpeed, 1e-3f);
  stick->SetExternalAxis({0, 1});
  world.RunFrame(0.02);
  // The rig starts with a pitch of ten degrees, and pushing the stick up lowers it.
  EXPECT_LT(rig->targetPitch, 10) << "stick up looks up";
}

TEST_F(CameraRig, BrainMovesInTheChosenPhase) {
  brain->SetUpdateMethod(kit::BrainUpdateMethod::FixedUpdate);
  world.RunFrame(0.01);  // no fixed step yet
  EXPECT_EQ(CameraPosition(), Vec3(0));
  world.RunFrame(0.01);  // one fixed step
  // The angles were left at their defaults, with a pitch of ten degrees, so the level part of the
  // arm is 3 · cos 10° ≈ 2.95 and the camera stands at z ≈ -2.95.
  EXPECT_NEAR(CameraPosition().z, -rig->distance * std::cos(glm::radians(10.0f)), 1e-4f);

  brain->SetUpdateMethod(kit::BrainUpdateMethod::LateUpdate);
  target->GetTransform().SetPosition({5, 0, 0});
  world.RunFrame(0.005);  // no fixed step, but a late update
  EXPECT_NEAR(CameraPosition().x, 5, 1e-4f);
}

TEST_F(CameraRig, HigherPriorityCameraTakesOverAndAGoneOneLeavesTheCamera) {
  engine::GameObject* fixedObject = world.CreateObject("Close-up");
  fixedObject->GetTransform().SetPosition({0, 5, 0});
  auto* closeUp = fixedObject->AddComponent<kit::VirtualCamera>();
  // One below the rig, so the rig stays live although this camera was added later.
  closeUp->priority = rig->priority - 1;
  brain->blendTime = 0.1f;
  world.RunFrame(0.02);
  EXPECT_EQ(brain->LiveCamera(), rig);

  closeUp->SetPriority(rig->priority + 1);
  world.RunFrame(0.02);
  EXPECT_EQ(brain->LiveCamera(), closeUp);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_LT(CameraPosition().y, 5);
  // One frame has used 0.02 s of the 0.1 s blend; six more add 0.12 s, enough to finish it.
  for (int i = 0; i < 6; ++i) world.RunFrame(0.02);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(glm::length(CameraPosition() - Vec3(0, 5, 0)), 0, 1e-4f);

  fixedObject->SetActive(false);
  rigObject->SetActive(false);
  // With no virtual camera active the brain must not write to the transform, so a position set by
  // hand has to survive the next frame.
  cameraObject->GetTransform().SetPosition({7, 7, 7});
  world.RunFrame(0.02);
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  EXPECT_EQ(CameraPosition(), Vec3(7));
}
