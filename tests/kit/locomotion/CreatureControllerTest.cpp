/*
 * Flies a creature through small scenes and checks its motion, its animator values and the events
 * it raises. State, input, speed set and lock are settings that stay in force until changed, so a
 * test sets them, lets Run advance time and compares the distance covered with speed times time.
 * Landing, wall and shoving tests put boxes in the flight path and depend on the body being held a
 * fixed distance off a surface. The long wall test builds a world of its own for each case.
 */
#include <string>
#include <vector>

#include "CreatureWorld.h"
#include "support/LogCapture.h"

using engine::Vec2;
using engine::Vec3;
using kit::CreatureModes;
using kit::CreatureStates;

// ---- Speeds

TEST_F(CreatureWorld, DistancePerSecondIsTheSpeedInUse) {
  struct Case {
    std::string what;
    int set;
    bool sprintHeld;
    bool sprintAllowed;
    bool custom;
    float expected;
  };
  // Set 0 flies at 2 and set 1 at 4. Sprinting raises set 1 to 8, but only when it is both held
  // and allowed, and custom mode overrides all of this with 5, even while sprint is held.
  std::vector<Case> cases = {
      {"set 0, speed 0", 0, false, true, false, 2},
      {"set 1, speed 0", 1, false, true, false, 4},
      {"set 1, sprint held and allowed", 1, true, true, false, 8},
      {"set 1, sprint held but forbidden", 1, true, false, false, 4},
      {"set 0 has no sprint speed", 0, true, true, false, 2},
      {"custom speed mode on", 1, true, true, true, 5},
  };
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({0, 1});
  creature->SetCustomSpeed({"Boost", 5, 360});
  for (const Case& c : cases) {
    creature->SetCurrentSpeedIndex(c.set);
    creature->SetSprint(c.sprintHeld);
    creature->SetSprintAllowed(c.sprintAllowed);
    creature->SetCustomSpeedMode(c.custom);
    // The creature flies on from where the previous case left it, so the distance is measured from
    // a new start each time.
    Vec3 from = Position();
    Run(1);
    // Run lasts one second, so the distance equals the speed; the animator gets the same figure,
    // unscaled.
    EXPECT_NEAR(glm::length(Position() - from), c.expected, 1e-3f) << c.what;
    EXPECT_NEAR(animator->GetFloat("Vertical"), c.expected, 1e-4f) << c.what;
  }
}

TEST_F(CreatureWorld, SpeedValuesSetByCodeAreUsedAndBadIndexIsRefused) {
  testing_support::LogCapture log(world.GetLog());
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({0, 1});
  creature->SetCurrentSpeedIndex(1);
  // The table is edited after the set was chosen, so the controller has to read the speed while it
  // flies. The refused index leaves set 1 in force, and 6 m/s for 0.5 s gives the 3 m expected
  // below.
  creature->speedSets[1].speeds[0].position = 6;
  creature->SetCurrentSpeedIndex(7);
  EXPECT_EQ(creature->CurrentSpeedIndex(), 1);
  EXPECT_TRUE(log.Contains("speed set 7 does not exist"));
  Vec3 from = Position();
  Run(0.5f);
  EXPECT_NEAR(glm::length(Position() - from), 3.0f, 1e-3f);
}

TEST_F(CreatureWorld, InputIsRelativeToTheCamera) {
  view->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({0, 1});
  Run(1);
  EXPECT_NEAR(Position().x, 2, 1e-3f);
  EXPECT_NEAR(Position().z, 0, 1e-3f);
  // The creature turned to face where it flies.
  EXPECT_NEAR(body->GetTransform().Forward().x, 1, 1e-3f);
}

// ---- Lock, stop, reset

TEST_F(CreatureWorld, LockedMovementDoesNotMoveOrTakeOff) {
  creature->SetMovementInput({0, 1});
  // Input alone makes an idle creature take off, so the lock has to hold back the change of state
  // as well as the motion.
  creature->LockMovement(true);
  Run(1);
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Idle) << "input took off while locked";
  creature->ActivateState(CreatureStates::Fly);
  Run(1);
  EXPECT_NEAR(glm::length(Position()), 0, 1e-6f);
  EXPECT_FALSE(creature->IsMoving());
  // The input given before the lock is still held: unlocking is enough to set the creature going,
  // and one second at 2 m/s brings it to z = 2.
  creature->LockMovement(false);
  Run(1);
  EXPECT_NEAR(Position().z, 2, 1e-3f);
}

TEST_F(CreatureWorld, MovementReportRaisesOnChangesOnly) {
  std::vector<bool> reports;
  creature->movementReport.Add([&](bool moving) { reports.push_back(moving); });
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({1, 0});
  Run(0.5f);
  creature->SetMovementInput({0, 0});
  Run(0.5f);
  creature->SetMovementInput({0, 1});
  Run(0.1f);
  creature->StopMoving();
  creature->LockMovement(true);
  Run(0.2f);
  // Start, release, start, stop. StopMoving and the lock both end the last movement, yet they give
  // one false between them.
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

// ---- States and modes

TEST_F(CreatureWorld, StatesAndModesShowInTheAnimator) {
  int flightStarts = 0;
  creature->onFlightStart.AddListener([&] { ++flightStarts; });
  Run(0.02f);
  EXPECT_EQ(animator->GetInteger("State"), CreatureStates::Idle);
  creature->ActivateState(CreatureStates::Fly);
  creature->ActivateState(CreatureStates::Fly);
  // No frame has run since ActivateState, so the animator value is written within the call; the
  // same holds for the mode below.
  EXPECT_EQ(animator->GetInteger("State"), 6);
  EXPECT_EQ(flightStarts, 1) << "flying again is no new start";

  creature->ActivateMode(CreatureModes::HitReaction);
  EXPECT_EQ(animator->GetInteger("Mode"), 3001);
  creature->SetMovementInput({0, 1});
  Run(0.2f);
  EXPECT_LT(Position().z, 0) << "the hit knocks back and takes control away";
  // 0.2 s of the reaction have already passed, so a further full reaction time is sure to go
  // beyond its end, where the mode clears by itself.
  Run(creature->hitReactionTime);
  EXPECT_EQ(animator->GetInteger("Mode"), 0);
  EXPECT_EQ(creature->CurrentMode(), CreatureModes::None);

  testing_support::LogCapture log(world.GetLog());
  // Unknown numbers are logged and change nothing: the animator still shows flight.
  creature->ActivateState(42);
  creature->ActivateMode(7);
  EXPECT_EQ(animator->GetInteger("State"), 6);
  EXPECT_TRUE(log.Contains("state 42 is unknown"));
  EXPECT_TRUE(log.Contains("mode 7 is unknown"));
}

TEST_F(CreatureWorld, IdleTakesOffOnInputAndResetForgetsInputAndMode) {
  int flightStarts = 0;
  creature->onFlightStart.AddListener([&] { ++flightStarts; });
  creature->SetMovementInput({0, 1});
  Run(0.1f);
  EXPECT_TRUE(creature->IsFlying());
  EXPECT_EQ(flightStarts, 1);
  creature->ActivateMode(CreatureModes::HitReaction);
  creature->ResetMovement();
  EXPECT_EQ(creature->CurrentMode(), CreatureModes::None);
  // Taken right after the reset and compared exactly, so neither the old input nor what is left of
  // the knock-back may move the creature.
  Vec3 at = Position();
  Run(0.5f);
  EXPECT_EQ(Position(), at) << "reset dropped the code input";
}

// ---- Landing

TEST_F(CreatureWorld, LandsOnASurfaceOnlyWhileTheFlagAllows) {
  Box("Wall", {0, 0, 2.1f}, {4, 4, 0.2f});  // face at z = 2
  int landings = 0;
  creature->onLanded.AddListener([&] { ++landings; });
  Run(0.02f);
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({0, 1});
  Run(2);
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Fly) << "landed while refused";
  EXPECT_EQ(landings, 0);
  // The centre is held 0.15 short of the face, at z = 1.85. At 2 m/s that takes under a second, so
  // the rest of the run is spent pushing at the wall.
  EXPECT_NEAR(Position().z, 2 - 0.15f, 0.01f) << "held at the wall";

  canLand->SetValue(true);
  Run(0.2f);  // still pushing at the wall: it stays on it
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Landed);
  EXPECT_EQ(animator->GetInteger("State"), CreatureStates::Landed);
  EXPECT_EQ(landings, 1);
  // The normal points out of the wall towards the creature, which is -z here, and the body's up
  // axis is turned to match it.
  EXPECT_NEAR(creature->LandedNormal().z, -1, 1e-4f);
  EXPECT_NEAR(body->GetTransform().Up().z, -1, 1e-4f) << "sits with its back off the wall";

  // A push held since before the landing does not take off. Letting go first is what makes the
  // later push count as a fresh one.
  creature->SetMovementInput({0, 0});
  Vec3 at = Position();
  Run(1);
  EXPECT_EQ(Position(), at);
  EXPECT_FALSE(creature->IsMoving());

  int flightStarts = 0;
  // Added only now, so the first take-off is not in the count.
  creature->onFlightStart.AddListener([&] { ++flightStarts; });
  creature->SetMovementInput({0, -1});  // a fresh push takes off
  Run(0.5f);
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Fly);
  EXPECT_EQ(flightStarts, 1);
  EXPECT_LT(Position().z, 1.5f);
  EXPECT_NEAR(body->GetTransform().Up().y, 1, 1e-4f) << "upright again";
}

TEST_F(CreatureWorld, LandingIsRefusedWithoutAFlagOrOutsideTheLandingMask) {
  engine::BoxCollider* wall = Box("Wall", {0, 0, 2.1f}, {4, 4, 0.2f});
  wall->GetGameObject().SetLayer(9);
  canLand->SetValue(true);
  creature->landingMask = engine::LayerMask{1u};  // Default only
  Run(0.02f);
  creature->ActivateState(CreatureStates::Fly);
  creature->SetMovementInput({0, 1});
  // 1.5 s at 2 m/s would cover 3 m, so the creature is at the wall well before the end and the
  // refusal is really put to the test.
  Run(1.5f);
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Fly);
  creature->landingMask = engine::LayerMask{0xFFFFFFFFu};
  // Now the mask admits the wall but there is no flag to ask, and that counts as a refusal too.
  creature->canLand = nullptr;
  Run(0.5f);
  EXPECT_EQ(creature->CurrentState(), CreatureStates::Fly);
}

// ---- Walls

TEST_F(CreatureWorld, NeverPassesThroughWallsWhenPushedAtThemForSeconds) {
  struct Case {
    std::string what;
    Vec3 center, size, euler;
    Vec2 input;
    float speed;
    bool wide;  // too wide to slide round in the time
  };
  // At 40 m/s a frame covers 0.8 m, 400 times the thin wall's depth, so checking end positions
  // alone would miss it. The turned wall is 80 long because sliding at about 10 · sin 35° ≈ 5.7
  // m/s for five seconds covers some 29 m, less than its half length of 40.
  std::vector<Case> cases = {
      {"thick wall", {0, 0, 2}, {6, 6, 1}, {0, 0, 0}, {0, 1}, 4, true},
      {"paper-thin wall at speed", {0, 0, 2}, {6, 6, 0.002f}, {0, 0, 0}, {0, 1}, 40, true},
      {"turned wall, sliding along it", {0, 0, 2}, {80, 6, 0.05f}, {0, 35, 0}, {0, 1}, 10, true},
      {"corner of a tilted box", {0, 0.3f, 2}, {1, 1, 1}, {30, 45, 10}, {0.2f, 1}, 12, false},
  };
  for (const Case& c : cases) {
    engine::World fresh{engine::WorldOptions{.echoLogToStderr = false}};
    engine::GameObject* wallObject = fresh.CreateObject("Wall");
    wallObject->GetTransform().SetPosition(c.center);
    wallObject->GetTransform().SetEulerAngles(c.euler);
    auto* wall = wallObject->AddComponent<engine::BoxCollider>();
    wall->size = c.size;
    engine::GameObject* o = fresh.CreateObject("Creature");
    auto* ctl = o->AddComponent<kit::CreatureController>();
    ctl->speedSets = {{"Only", {{"Fly", c.speed, 720}}}};
    ctl->ActivateState(CreatureStates::Fly);
    ctl->SetMovementInput(c.input);
    fresh.RunFrame(0.02);
    float worst = 1e9f;
    // 250 frames of 0.02 s make five seconds. The gap is measured after each one and the smallest
    // is kept, so a brief dip into the wall fails the case even if the creature comes out again.
    for (int frame = 0; frame < 250; ++frame) {
      fresh.RunFrame(0.02);
      Vec3 closest, outward;
      bool inside = false;
      kit::SphereMover::ClosestPoint(*wall, o->GetTransform().Position(), closest, outward, inside);
      // Inside the box the distance to its surface could pass for a proper gap, so -1 stands in
      // and is sure to fail the check.
      float gap = inside ? -1 : glm::length(o->GetTransform().Position() - closest);
      worst = std::min(worst, gap);
    }
    EXPECT_GE(worst, ctl->radius - 1e-3f) << c.what;
    if (c.wide) {
      // A creature that jumped through between two frames would still keep its gap, so the side is
      // checked too. The front is the wall's own -z side, turned with it, which faces the start; a
      // positive dot product means the creature is still there. The tilted box is left out, as it
      // can be flown round.
      Vec3 front = wallObject->GetTransform().Rotation() * Vec3(0, 0, -1);
      EXPECT_GT(glm::dot(o->GetTransform().Position() - c.center, front), 0)
          << c.what << ": ended behind it";
    }
  }
}

TEST_F(CreatureWorld, SlidesAlongAWallItFliesAtSlantwise) {
  Box("Wall", {0, 0, 2.1f}, {20, 4, 0.2f});
  Run(0.02f);
  creature->ActivateState(CreatureStates::Fly);
  creature->SetCurrentSpeedIndex(1);
  // This input has length 1, so 3.2 m/s go towards the wall, reaching z = 1.85 after about 0.6 s.
  // Sideways, 2.4 m/s for two seconds would give 4.8 m; the bound of 3.5 leaves room for some loss
  // on contact.
  creature->SetMovementInput({0.6f, 0.8f});
  Run(2);
  // 4 m/s, 0.6 of it sideways: about 2.4 m/s along the wall after reaching it.
  EXPECT_GT(Position().x, 3.5f);
  EXPECT_NEAR(Position().z, 2 - 0.15f, 0.01f);
}

// ---- Loose objects

// Flying into a small box standing free (no gravity): a loose body is pushed away along the
// flight, a kinematic one or a creature with no push mass leaves it where it stands. The
// creature's own kinematic body is taken out, so only the shove can move the box.
TEST_F(CreatureWorld, ShovesLooseBodiesItFliesInto) {
  world.Destroy(body->GetComponent<engine::Rigidbody>());
  struct Case {
    const char* what;
    bool kinematic;
    float pushMass;
    bool moves;
  };
  for (const Case& c : {Case{"loose", false, 0.1f, true}, Case{"kinematic", true, 0.1f, false},
                        Case{"no push mass", false, 0.0f, false}}) {
    SCOPED_TRACE(c.what);
    engine::BoxCollider* cup = Box(c.what, {0, 0, 1}, {0.2f, 0.2f, 0.2f});
    auto* rb = cup->GetGameObject().AddComponent<engine::Rigidbody>();
    rb->mass = 0.25f;
    rb->useGravity = false;
    rb->isKinematic = c.kinematic;
    creature->pushMass = c.pushMass;
    // The previous case left the creature further along the path, so it is put back to approach
    // the box from the same distance.
    body->GetTransform().SetPosition({0, 0, 0});
    Run(0.02f);
    creature->ActivateState(CreatureStates::Fly);
    creature->SetMovementInput({0, 1});
    // At 2 m/s this is a flight of 1.6 m, while the near face of the box is 0.9 m away, so contact
    // comes with time left to push.
    Run(0.8f);
    // Input stays in force, so it is cleared here; otherwise the creature would already be flying
    // in the first frame of the next case.
    creature->SetMovementInput({0, 0});
    float z = cup->GetTransform().Position().z;
    if (c.moves) {
      EXPECT_GT(z, 1.1f) << "pushed along the flight";
      EXPECT_GT(rb->Velocity().z, 0);
    } else {
      EXPECT_NEAR(z, 1, 1e-3f);
    }
    world.Destroy(&cup->GetGameObject());
    // The next box is made in the same place, so a frame runs after the old one is destroyed.
    Run(0.02f);
  }
}
