/*
 * Covers how hazards turn their markers, report contact and push the mosquito. Make builds any
 * hazard type together with a marker child, and the tests send trigger calls directly instead of
 * waiting for physics. Results are read from the hub's raises and from the "hazard" records in the
 * journal. The fan tests use a fixture of their own, in which the stream alone moves the mosquito,
 * so positions can be calculated beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/norm.hpp>

#include "engine/physics/BoxCollider.h"
#include "game/hazards/Coil.h"
#include "game/hazards/ElectricCoil.h"
#include "game/hazards/Fan.h"
#include "game/hazards/HazardWorld.h"
#include "game/hazards/LookAtPlayer.h"
#include "game/mosquito/MosquitoHealthManager.h"

namespace {

using hazardtest::HazardWorld;

class Hazards : public HazardWorld {
 protected:
  template <class T>
  T* Make(const char* name, engine::Vec3 at = {0, 0, 0}) {
    auto* o = world.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* marker = world.CreateObject("Marker", &o->GetTransform());
    marker->GetTransform().SetLocalPosition({0, 0.5f, 0});
    T* hazard = o->template AddComponent<T>();
    // Set before any frame runs, so the hazard has its marker when it starts.
    hazard->attentionImage = &marker->GetTransform();
    return hazard;
  }
};

struct FacingCase {
  engine::Vec3 mosquito;
  engine::Vec3 forward;  // the marker's forward afterwards; zero: unchanged
};

// Joins the hazard fixture with a FacingCase parameter, so each case runs in a new world.
class MarkerFacing : public Hazards, public testing::WithParamInterface<FacingCase> {};

TEST_P(MarkerFacing, TurnsOnlyAboutTheVerticalAndKeepsItsRotationStraightAboveOrBelow) {
  auto* coil = Make<game::Coil>("Coil");
  engine::Transform& marker = *coil->attentionImage;
  // A starting yaw of 30 degrees makes "unchanged" different from an identity rotation.
  marker.SetEulerAngles({0, 30, 0});
  engine::Quat before = marker.Rotation();
  mosquito->GetTransform().SetPosition(GetParam().mosquito);
  // Stops 0.1 s short of the 2 s mark; the next Run passes it by the same amount.
  Run(1.9);
  EXPECT_EQ(marker.Rotation(), before) << "the mosquito is not known before 2 s";
  Run(0.2);
  engine::Vec3 forward = GetParam().forward;
  // Straight above or below, the direction has no horizontal part to turn towards, so the rotation
  // must stay as it was. Otherwise height is ignored: {0, 4, -2} counts as {0, 0, -2} and gives
  // forward {0, 0, -1}.
  if (forward == engine::Vec3(0)) {
    EXPECT_EQ(marker.Rotation(), before);
  } else {
    EXPECT_LT(glm::distance(marker.Forward(), forward), 1e-4f) << marker.Forward().x;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerFacing,
                         testing::Values(FacingCase{{3, 0.5f, 0}, {1, 0, 0}},  // level with it
                                         FacingCase{{0, 4, -2}, {0, 0, -1}},   // high above, behind
                                         FacingCase{{0, 3, 0}, {0, 0, 0}},     // straight above
                                         FacingCase{{0, -2, 0}, {0, 0, 0}}));  // straight below

TEST_F(Hazards, LookAtPlayerTurnsItsOwnObjectAndShowsItsIndicatorAfterASecondAndAHalf) {
  auto* o = world.CreateObject("Sign");
  auto* look = o->AddComponent<game::LookAtPlayer>();
  look->indicator = world.CreateObject("Icon");
  look->indicator->SetActive(false);
  mosquito->GetTransform().SetPosition({-2, 1, 0});
  // 1.4 s and then 0.2 s more put the two checks on either side of 1.5 s.
  Run(1.4);
  EXPECT_FALSE(look->indicator->ActiveInHierarchy());
  Run(0.2);
  EXPECT_TRUE(look->indicator->ActiveInHierarchy());
  EXPECT_LT(glm::distance(o->GetTransform().Forward(), engine::Vec3(-1, 0, 0)), 1e-4f);
}

TEST_F(Hazards, ACoilReportsEveryTouchAndItsEndEvenWhileSucking) {
  auto* coil = Make<game::Coil>("Coil");
  world.RunFrame(0.02);
  sucking->CurrentState = game::MosquitoState::SuckingBlood;
  coil->OnTriggerEnter(*collider);
  // OnTriggerEnter takes the collider itself, while OnTriggerExit takes something that may already
  // be gone, as the destroyed-mosquito test below relies on.
  coil->OnTriggerExit(collider);
  sucking->CurrentState = game::MosquitoState::DoingOtherStuff;
  coil->OnTriggerEnter(*collider);
  // The first pair happens while sucking and the last entry does not; a plain coil treats them
  // alike.
  EXPECT_EQ(Raises("EOnCoilTriggered"), (std::vector<std::string>{"true", "false", "true"}));
}

TEST_F(Hazards, AnElectricCoilLeavesASuckingMosquitoAloneOnTheWayInAndOut) {
  auto* coil = Make<game::ElectricCoil>("Wire");
  world.RunFrame(0.02);
  sucking->CurrentState = game::MosquitoState::SuckingBlood;
  coil->OnTriggerEnter(*collider);
  coil->OnTriggerExit(collider);
  EXPECT_TRUE(Raises("EOnElectricCoilTriggered").empty());
  sucking->CurrentState = game::MosquitoState::DoingOtherStuff;
  coil->OnTriggerEnter(*collider);
  coil->OnTriggerExit(collider);
  EXPECT_EQ(Raises("EOnElectricCoilTriggered"), (std::vector<std::string>{"true", "false"}));
  // Four contacts are recorded, an entry and an exit for each of the two passes, although the
  // sucking pass raised nothing on the hub.
  EXPECT_EQ(Names("hazard"), (std::vector<std::string>(4, "contact")));
}

TEST_F(Hazards, OnlyTheMosquitoTouchesAndAMosquitoDestroyedOnTheCoilStillEndsTheBurn) {
  auto* coil = Make<game::Coil>("Coil");
  auto* health = mosquito->AddComponent<game::MosquitoHealthManager>();
  auto* cup = world.CreateObject("Cup")->AddComponent<engine::BoxCollider>();
  world.RunFrame(0.02);
  coil->OnTriggerEnter(*cup);
  EXPECT_TRUE(Raises("EOnCoilTriggered").empty());
  coil->OnTriggerEnter(*collider);
  // Taken before the mosquito is destroyed. The raw collider pointer must not be used after that,
  // and the exit still has to raise false so that the burn ends.
  engine::Ref<engine::Collider> gone = collider;
  world.Destroy(mosquito);
  world.RunFrame(0.02);
  coil->OnTriggerExit(gone);
  EXPECT_EQ(Raises("EOnCoilTriggered"), (std::vector<std::string>{"true", "false"}));
  (void)health;
}

class FanStream : public Hazards {
 protected:
  FanStream() {
    fan = Make<game::Fan>("Fan");  // at the origin, blowing along +z
    fan->pushSpeed = 2;
    fan->streamLength = 2;
    auto* blades = world.CreateObject("Blades", &fan->GetTransform());
    fan->blades = &blades->GetTransform();
    // The radius enters the wall test, where it decides how close the centre can get.
    animal->radius = 0.04f;
    animal->LockMovement(true);  // only the stream moves it
  }
  game::Fan* fan = nullptr;
};

TEST_F(FanStream, BlowsTheMosquitoDownstreamHarderNearTheFan) {
  // Speed falls evenly from 2 at the fan to 30 % of that at the stream's end: at z = 0.5 it is 2 *
  // (1 - 0.35 * 0.5) = 1.65. Only the distance along the stream counts, so x and y change nothing.
  // Beyond either end the value is held, giving 0.6 at z = 3 and 2 at z = -1.
  EXPECT_FLOAT_EQ(fan->PushSpeedAt({0, 0, 0.5f}), 1.65f);
  EXPECT_FLOAT_EQ(fan->PushSpeedAt({0.3f, 1, 1.5f}), 0.95f);
  EXPECT_FLOAT_EQ(fan->PushSpeedAt({0, 0, 3}), 0.6f) << "a breeze carries it out at the end";
  EXPECT_FLOAT_EQ(fan->PushSpeedAt({0, 0, -1}), 2);
  mosquito->GetTransform().SetPosition({0, 0, 0.5f});
  // Besides starting the fan, this frame sets the 0.02 s step that the hand-made stay calls below
  // use.
  world.RunFrame(0.02);
  fan->OnTriggerEnter(*collider);
  for (int i = 0; i < 10; ++i) fan->OnTriggerStay(*collider);
  engine::Vec3 p = mosquito->GetTransform().Position();
  // Each step: z += 0.02 * 2 * (1 - 0.35 z), so the gap to z = 0.04 / 0.014 shrinks by 1.4 %.
  const double end = 0.04 / 0.014;
  // Ten steps shrink the gap from 2.357 to about 2.047, so the mosquito ends near z = 0.81.
  EXPECT_NEAR(p.z, end - (end - 0.5) * std::pow(0.986, 10), 1e-3);
  EXPECT_FLOAT_EQ(p.x, 0);
  fan->OnTriggerExit(collider);
  // One raise for the whole visit, not one for each stay call.
  EXPECT_EQ(Raises("EOnFanPushed").size(), 1u);
  EXPECT_EQ(Names("hazard"), (std::vector<std::string>{"fan-entered", "fan-left"}));
  // The exit record must come last, as it carries the distance blown, here about 0.31.
  EXPECT_NEAR(journal.back().event.args.at("pushed").get<float>(), p.z - 0.5f, 1e-4f);
}

TEST_F(FanStream, AWallStopsTheBlownMosquito) {
  auto* wall = world.CreateObject("Wall");
  wall->GetTransform().SetPosition({0, 0, 1});
  wall->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.1f};
  mosquito->GetTransform().SetPosition({0, 0, 0.5f});
  world.RunFrame(0.02);
  fan->OnTriggerEnter(*collider);
  // 100 steps would carry the mosquito past z = 2 if nothing stood in the way.
  for (int i = 0; i < 100; ++i) fan->OnTriggerStay(*collider);
  // The wall is 0.1 thick around z = 1, so its near face is at 0.95. The centre stops one radius
  // before it, at 0.91, with 0.01 of slack.
  EXPECT_LT(mosquito->GetTransform().Position().z, 0.95f - 0.04f + 0.01f);
}

TEST_F(FanStream, TheBladesTurnAboutTheirAxis) {
  fan->bladeSpeed = 90;
  Run(1);
  engine::Vec3 up = fan->blades->Up();
  // 90 degrees per second for 1 s is a quarter turn about z, taking up from +y to -x. The
  // tolerance of 0.05 covers one frame more or less, since a frame turns the blades 1.8 degrees,
  // or about 0.031.
  EXPECT_LT(glm::distance(up, engine::Vec3(-1, 0, 0)), 0.05f) << up.x << "," << up.y;
}

}  // namespace
