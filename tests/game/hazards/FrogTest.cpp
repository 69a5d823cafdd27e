/*
 * Follows the frog from noticing the mosquito to swallowing it. The fixture wires a frog to a
 * mouth, a tongue line and a body transform, and tests then move the mosquito and call the trigger
 * methods by hand. A catch needs both conditions: the mosquito has entered the frog's volume, and
 * its angle lies within the detection band. The catch then runs on game time, so tests advance
 * frames and compare the times kept in the journal.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/render/LineRenderer.h"
#include "game/hazards/Frog.h"
#include "game/hazards/HazardWorld.h"
#include "game/mosquito/MosquitoHealthManager.h"

namespace {

// A frog at the origin facing +z with its mouth 0.1 m up and ahead, and the mosquito's body
// (the transform the frog watches) under the flying object, as in the game.
class FrogFixture : public hazardtest::HazardWorld {
 protected:
  FrogFixture() {
    frogObject = world.CreateObject("Frog");
    auto* mouth = world.CreateObject("Mouth", &frogObject->GetTransform());
    mouth->GetTransform().SetLocalPosition({0, 0.1f, 0.1f});
    auto* tongue = world.CreateObject("Tongue", &frogObject->GetTransform());
    line = tongue->AddComponent<engine::LineRenderer>();
    // The line starts hidden, so finding it enabled later proves that the catch switched it on.
    line->SetEnabled(false);
    body = &world.CreateObject("Body", &mosquito->GetTransform())->GetTransform();
    frog = frogObject->AddComponent<game::Frog>();
    frog->mosquitoTransform = body;
    frog->frogMouthPosition = &mouth->GetTransform();
    frog->distanceToSeePlayer = 2;
    frog->lowerBoundAngleForDetection = 20;
    frog->upperBoundAngleForDetection = 60;
    Place({0, 0.1f, 1});
    // One frame with everything wired lets the frog start up before a test moves the mosquito.
    world.RunFrame(0.02);
  }
  void Place(engine::Vec3 p) { mosquito->GetTransform().SetPosition(p); }
  // The mosquito in front of the mouth, `degrees` above its line of sight.
  void PlaceAtAngle(float degrees, float distance = 1) {
    float r = glm::radians(degrees);
    // The offset starts at the mouth, {0, 0.1, 0.1}, and not at the frog's origin. For 40 degrees
    // at 1 m this gives y = 0.1 + 0.643 and z = 0.1 + 0.766.
    Place({0, 0.1f + distance * std::sin(r), 0.1f + distance * std::cos(r)});
  }

  engine::GameObject* frogObject = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::Transform* body = nullptr;
  game::Frog* frog = nullptr;
};

TEST_F(FrogFixture, StrikesAtEitherBoundOfTheBandButNotJustOutside) {
  struct Case {
    float degrees;
    bool struck;
  };
  // The band is 20 to 60 degrees: 40 is inside, 10 below and 75 above.
  for (Case c : {Case{40, true}, Case{10, false}, Case{75, false}}) {
    SCOPED_TRACE(c.degrees);
    PlaceAtAngle(c.degrees);
    frog->OnTriggerEnter(*collider);
    EXPECT_EQ(frog->CanAttackPlayer(), c.struck);
  }
  // The bounds set to the measured angle itself: both ends belong to the band.
  PlaceAtAngle(33);
  // Uses the angle the frog measures, which may differ from 33 by rounding; the exact bound checks
  // need the same float.
  float angle = frog->StrikeAngle();
  EXPECT_NEAR(angle, 33, 1e-3);
  frog->lowerBoundAngleForDetection = angle;
  EXPECT_TRUE(frog->CanAttackPlayer());
  // nextafter gives the closest float above the angle, the smallest step that must shut it out.
  frog->lowerBoundAngleForDetection = std::nextafter(angle, 90.0f);
  EXPECT_FALSE(frog->CanAttackPlayer());
  // The lower bound is dropped to 0 so that only the upper one decides.
  frog->lowerBoundAngleForDetection = 0;
  frog->upperBoundAngleForDetection = angle;
  EXPECT_TRUE(frog->CanAttackPlayer());
  frog->upperBoundAngleForDetection = std::nextafter(angle, 0.0f);
  EXPECT_FALSE(frog->CanAttackPlayer());
}

TEST_F(FrogFixture, OutsideItsVolumeOrGoneBeforeTheAngleFitsTheMosquitoIsSafe) {
  PlaceAtAngle(40);
  // No OnTriggerEnter has been sent yet, so a fitting angle alone must not catch.
  world.RunFrame(0.02);
  EXPECT_FALSE(frog->CaughtPlayer()) << "the angle fits, but the mosquito is not in reach";
  // 5 degrees is below the band, so entering does not catch at once. The exit comes before the
  // angle fits, and the frog has to forget the mosquito by then.
  PlaceAtAngle(5);
  frog->OnTriggerEnter(*collider);
  world.RunFrame(0.02);
  frog->OnTriggerExit(collider);
  PlaceAtAngle(40);
  Run(0.5);
  EXPECT_FALSE(frog->CaughtPlayer());
  EXPECT_TRUE(Raises("EOnFrogCaughtMosquito").empty());
}

TEST_F(FrogFixture, TurnsAboutTheVerticalOnlyWithinSight) {
  // A pitch of 10 degrees is set so that a turn which overwrites the other axes would show.
  frogObject->GetTransform().SetEulerAngles({10, 0, 0});
  // About 1.8 m away, inside the sight distance of 2, and towards +x, which is a yaw of 90. The
  // height of 1 must not tilt the frog.
  Place({1.5f, 1, 0});
  world.RunFrame(0.02);
  engine::Vec3 euler = frogObject->GetTransform().EulerAngles();
  EXPECT_NEAR(euler.y, 90, 1e-3);
  EXPECT_NEAR(euler.x, 10, 1e-3);
  Place({0, 0, -2.5f});  // farther than distanceToSeePlayer
  world.RunFrame(0.02);
  EXPECT_NEAR(frogObject->GetTransform().EulerAngles().y, 90, 1e-3);
}

TEST_F(FrogFixture, TheCatchShootsPullsAndSwallowsOnTheClock) {
  auto* health = mosquito->AddComponent<game::MosquitoHealthManager>();
  PlaceAtAngle(40);
  frog->OnTriggerEnter(*collider);
  world.RunFrame(0.02);
  double caught = TimeOf("frog", "caught");
  ASSERT_GE(caught, 0);
  EXPECT_EQ(Raises("EOnFrogCaughtMosquito").size(), 1u);
  EXPECT_TRUE(line->Enabled());
  ASSERT_EQ(line->PositionCount(), 2);

  Run(0.5);  // the tongue reaches the mosquito
  EXPECT_NEAR(TimeOf("frog", "tongue-out") - caught, 0.5, 0.03);
  EXPECT_LT(glm::distance(line->GetPosition(1), body->Position()), 1e-4f);
  engine::Vec3 start = mosquito->GetTransform().Position();

  // Stops halfway through the 0.5 s pull, while the tip is between the starting point and the
  // mouth.
  Run(0.75 + 0.25);  // holds 0.75 s, then pulls for a while
  EXPECT_EQ(Raises("EOnLookAtTransform"), (std::vector<std::string>{"Frog"}));
  EXPECT_NEAR(TimeOf("hub", "EOnLookAtTransform"), TimeOf("frog", "tongue-out"), 0.03);
  engine::Vec3 tip = line->GetPosition(1);
  EXPECT_LT(glm::distance(mosquito->GetTransform().Position(), tip), 1e-4f)
      << "the flying object, not the body, follows the tongue's tip";
  EXPECT_LT(glm::distance(tip, frog->frogMouthPosition->Position()),
            glm::distance(start, frog->frogMouthPosition->Position()));

  // Brings the total to about 1.8 s, just past the end of the pull, with the mosquito at the mouth
  // but still alive.
  Run(0.3);
  EXPECT_NEAR(TimeOf("frog", "pulled") - caught, 0.5 + 0.75 + 0.5, 0.06);
  EXPECT_LT(glm::distance(mosquito->GetTransform().Position(), frog->frogMouthPosition->Position()),
            1e-4f);
  EXPECT_FALSE(line->Enabled());
  EXPECT_EQ(line->PositionCount(), 0);
  EXPECT_FALSE(health->isDead);

  Run(1.1);
  EXPECT_TRUE(health->isDead) << "the mosquito dies 2 s after the catch";
  EXPECT_NEAR(TimeOf("frog", "swallowed") - TimeOf("frog", "pulled"), 1, 0.03);
  // A second entry after the swallow must not start another catch.
  frog->OnTriggerEnter(*collider);
  Run(0.5);
  EXPECT_EQ(Raises("EOnFrogCaughtMosquito").size(), 1u) << "a frog catches once";
}

TEST_F(FrogFixture, AFrogWithoutItsMosquitoOrMouthSaysSoAndNeverStrikes) {
  // Neither mosquitoTransform nor the mouth is set, so the frog has to report it and ignore the
  // entry below.
  auto* lame = world.CreateObject("LameFrog")->AddComponent<game::Frog>();
  world.RunFrame(0.02);
  EXPECT_TRUE(log.Contains("LameFrog: the frog needs its mosquitoTransform"));
  lame->OnTriggerEnter(*collider);
  world.RunFrame(0.02);
  EXPECT_FALSE(lame->CaughtPlayer());
}

}  // namespace
