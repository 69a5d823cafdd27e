// The player and dummy mosquito templates as the house level places them: the real mosquito's
// model is culled with it, and sitting on a human hands the view to the dummy's close-up
// camera until the mosquito flies off.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/mosquito/DummyMosquitoStatic.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/camera/VirtualCameraRegistry.h"
#include "kit/locomotion/CreatureStates.h"
#include "support/LogCapture.h"
#include "support/ShippedGameWorld.h"

namespace {

// Runs on the real MosquitoLevel scene instead of hand-built objects, so a change to a template, a
// layer or an object name in the data can fail these tests as well as a change in code.
class PlayerTemplate : public testing_support::ShippedGameWorld {
 protected:
  PlayerTemplate() : ShippedGameWorld("nav-player-template") {
    world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
    Run(2.5);  // the level is built and the mosquito set flying
  }
  kit::VirtualCamera* Live() { return world.GetSystem<kit::VirtualCameraRegistry>().Live(); }
  // Searches below the point's own dummy anchor and returns null when no dummy is there. The
  // sitting test uses it both ways: to find the dummy after landing and to prove that it is gone
  // after leaving.
  engine::GameObject* DummyAt(game::BloodSuckingPoint& point) {
    auto* dummy = point.bloodSuckingPointForDummyMosquito->GetGameObject()
                      .GetComponentInChildren<game::DummyMosquitoStatic>(true);
    return dummy ? &dummy->GetGameObject() : nullptr;
  }
};

TEST_F(PlayerTemplate, TheModelSharesTheMosquitosLayerAndFollowsItsFlight) {
  engine::GameObject* mosquito = world.Find("Player/Mosquito");
  ASSERT_NE(mosquito, nullptr);
  // The path is spelled out from the mosquito's root, so renaming or regrouping a model part
  // breaks the lookup here.
  engine::Transform* abdomen = mosquito->GetTransform().Find("Mosquito/Mosquito/Thorax/Abdomen");
  ASSERT_NE(abdomen, nullptr);
  EXPECT_EQ(abdomen->GetGameObject().Layer(), mosquito->Layer());
  EXPECT_FALSE(log.Contains("will not swell"));
  // The flight controller drives the model's animator, one object below it.
  auto* animator = mosquito->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The integer is what the controller wrote; the state name below shows that the animator acted
  // on it. Checking just one would miss a broken transition.
  EXPECT_EQ(animator->GetInteger("State"), kit::CreatureStates::Fly);
  EXPECT_EQ(animator->CurrentStateName(0), "Flight");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

TEST_F(PlayerTemplate, SittingOnAHumanShowsTheDummysCloseUpUntilTheMosquitoLeaves) {
  auto* sucking = world.FindFirstObjectOfType<game::MosquitoBloodSuckingController>();
  auto points = world.FindObjectsOfType<game::BloodSuckingPoint>();
  // Stops here if the level has no sucking controller or no points, since the next line takes the
  // first point.
  ASSERT_TRUE(sucking && !points.empty());
  game::BloodSuckingPoint& point = *points.front();
  // Remembered before landing, so that the later checks can tell a switch to the close-up from a
  // return to this same camera.
  kit::VirtualCamera* flying = Live();
  ASSERT_NE(flying, nullptr);

  // Raises the game event directly instead of flying the mosquito to the point; the 0.6 s that
  // follow give the dummy and its camera time to appear.
  game::GameEventHandler::Instance->BloodSuckingPointReached(&point, point.HumanTransform.Get());
  Run(0.6);
  engine::GameObject* dummy = DummyAt(point);
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->Name(), "DummyMosquito");
  engine::Transform* sting = dummy->GetTransform().Find("Model/Mosquito/Thorax/Head/Proboscis");
  ASSERT_NE(sting, nullptr);
  EXPECT_EQ(sting->GetGameObject().Layer(), dummy->Layer()) << "the dummy is seen on its own layer";
  // The dummy and the real mosquito need different layers, so that a camera can show one without
  // the other.
  EXPECT_NE(dummy->Layer(), sucking->GetGameObject().Layer());
  ASSERT_NE(Live(), flying);
  EXPECT_EQ(Live()->GetGameObject().Name(), "CloseUpCam");

  sucking->ExitFromSuckingBlood();
  // The view must be back within 0.1 s, while the dummy has until 1.3 s after the exit to
  // disappear.
  Run(0.1);
  EXPECT_EQ(Live(), flying);
  Run(1.2);
  EXPECT_EQ(DummyAt(point), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
