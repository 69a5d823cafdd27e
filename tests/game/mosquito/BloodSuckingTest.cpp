/*
 * Drives the mosquito's sucking controller frame by frame through landing, drinking, leaving,
 * filling a bag and being swatted. Tests build a level with the fixture, land through the hub,
 * hold or release the suck and fill controls, and then check the amounts, the states and the rows
 * kept in the run log. Expected amounts come from the rates the fixture sets: 10 ml a second for
 * drinking and 20 ml a second for filling. Build has to come first, since it creates the point,
 * the health and the controls that the tests use.
 */
#include <gtest/gtest.h>

#include "MosquitoFixture.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/levels/props/BloodBag.h"
#include "game/mosquito/MosquitoAbdomen.h"
#include "game/sound/SoundManager.h"
#include "game/ui/hud/MosquitoUIController.h"

using game::MosquitoArea;
using game::MosquitoState;
using mosquitotest::MosquitoFixture;

namespace {

// Adds a blood bag to the built level. The parameterised suites below derive from it, so they
// share the same helpers.
class BloodSucking : public MosquitoFixture {
 protected:
  // The collider is added before the bag component and made a trigger; EnterBag later looks it up
  // on the same object.
  game::BloodBag* AddBag() {
    auto* bagObject = world.CreateObject("Bag");
    bagObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return bagObject->AddComponent<game::BloodBag>();
  }

  // Calls the trigger handler directly, so the mosquito counts as being at the bag without having
  // to be moved into it. The bag must have a box collider, because the result of the lookup is
  // dereferenced.
  void EnterBag(game::BloodBag* bag) {
    sucking->OnTriggerEnter(*bag->GetComponent<engine::BoxCollider>());
  }
};

TEST_F(BloodSucking, LandingSettlesThenDrinksFromThePointWhileSuckIsHeld) {
  Build(4);
  Land();
  EXPECT_EQ(sucking->CurrentState, MosquitoState::SuckingBlood);
  EXPECT_TRUE(sucking->IsSettled());
  EXPECT_EQ(sucking->GetTransform().Parent(), &humanObject->GetTransform());
  sucking->TogglePressingSuckBloodButton(true);
  Hold(1.0);
  // One second at 10 ml a second moves 10 ml from the point, 80 to 70. The tolerance of 0.3 covers
  // one frame more or less, which is 0.2 ml.
  EXPECT_NEAR(sucking->_bloodCollected, 10, 0.3);
  EXPECT_NEAR(point->BloodAvailableInPoint, 70, 0.3);
  sucking->TogglePressingSuckBloodButton(false);
  Hold(0.5);
  // Half a second with the control released would have added 5 ml if drinking had gone on.
  EXPECT_NEAR(sucking->_bloodCollected, 10, 0.3);
  EXPECT_GE(Count("mosquito", "blood"), 9);
  EXPECT_EQ(Count("hub", "EOnMosquitoStartedBloodSucking"), 1);
}

TEST_F(BloodSucking, SuckingIsRefusedUntilTheMosquitoHasSettled) {
  Build(4);
  sucking->TogglePressingSuckBloodButton(true);  // a key held in flight
  Hold(0.5);
  EXPECT_EQ(sucking->_bloodCollected, 0);
}

// One level with the amount at which drinking jumps to the need, and whether the mosquito then
// leaves by itself.
struct StopCase {
  int level;
  float stop;
  bool leaves;
};

class LevelStops : public BloodSucking, public testing::WithParamInterface<StopCase> {};

TEST_P(LevelStops, DrinkingAtTheLessonLevelsJumpsToTheNeedAtTheirMark) {
  const StopCase c = GetParam();
  Build(c.level);
  Land();
  sucking->TogglePressingSuckBloodButton(true);
  // The need of 50 ml takes at most 250 frames at 0.2 ml a frame, so 1000 frames only keep a
  // failing run from going on forever.
  for (int i = 0; i < 1000 && sucking->_bloodCollected < 50; ++i) {
    // Checked before each frame, so an amount between the mark and 50 fails the test: at level 2
    // the bar may read about 35, and the next value has to be 50. The extra 0.5 leaves room for
    // the last frame's 0.2 ml.
    ASSERT_LT(sucking->_bloodCollected, c.stop + 0.5f) << "drank past the mark";
    world.RunFrame(0.02f);
  }
  EXPECT_EQ(sucking->_bloodCollected, 50);
  EXPECT_EQ(sucking->IsExiting(), c.leaves);
  if (c.leaves) {
    // The stop reports the need, and the full-need rule reports it again in the same frame.
    auto drained = Drained();
    // An assertion that ends the test, because the indices below would wrap around on a shorter
    // list.
    ASSERT_GE(drained.size(), 2u);
    EXPECT_EQ(drained[drained.size() - 1], 50);
    EXPECT_EQ(drained[drained.size() - 2], 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStops,
                         testing::Values(StopCase{2, 35, true}, StopCase{6, 40, false}));

TEST_F(BloodSucking, HoldingSuckAtTheNeedReportsItEveryFrameAndClosesThePoints) {
  Build(4);
  Land();
  sucking->TogglePressingSuckBloodButton(true);
  while (!sucking->CanFillBloodInBag()) world.RunFrame(0.02f);
  // The count is taken once the need is reached, so the three frames that follow must add exactly
  // one report each.
  size_t reported = Drained().size();
  for (int i = 0; i < 3; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(Drained().size(), reported + 3);
  EXPECT_EQ(sucking->_bloodCollected, 50);
  EXPECT_FALSE(point->CanSitOnPoint());
  EXPECT_FALSE(sucking->IsExiting());  // it stays until the player leaves
}

TEST_F(BloodSucking, APointRunningDryIsEmptiedTheMosquitoLeavesAndTheRashShowsTwoSecondsLater) {
  // The point holds 5 ml, which is gone after 0.5 s at 10 ml a second, so the hold of 0.7 s below
  // runs past the end.
  Build(4, 5);
  point->Rash = world.CreateObject("Rash");
  point->Rash->SetActive(false);
  Land();
  sucking->TogglePressingSuckBloodButton(true);
  Hold(0.7);
  EXPECT_EQ(point->BloodAvailableInPoint, 0);
  EXPECT_TRUE(sucking->IsExiting());
  EXPECT_FALSE(point->Rash->ActiveSelf());
  // The point ran dry about 0.2 s before this hold, so 2.2 s more carries the test past the
  // two-second delay of the rash.
  Hold(2.2);
  EXPECT_TRUE(point->Rash->ActiveSelf());
  EXPECT_EQ(sucking->CurrentState, MosquitoState::DoingOtherStuff);
  EXPECT_EQ(sucking->GetTransform().Parent(), nullptr);
}

TEST_F(BloodSucking, NoLandingWithinTwoSecondsOfLeaving) {
  Build(4);
  Land();
  sucking->ExitFromSuckingBlood();
  // The second landing is tried 1.5 s after leaving and must be refused, so the count stays at the
  // one from Land. After another second, 2.5 s in all, the same call is accepted.
  Hold(1.5);
  hub->BloodSuckingPointReached(point, point->HumanTransform.Get());
  EXPECT_EQ(Count("mosquito", "landed"), 1);
  Hold(1.0);
  hub->BloodSuckingPointReached(point, point->HumanTransform.Get());
  EXPECT_EQ(Count("mosquito", "landed"), 2);
}

TEST_F(BloodSucking, TheNearestVisibleHumanIsTrackedOnlyOutsideSafeAreas) {
  Build(4);
  sucking->GetTransform().SetPosition({2, 1.5f, 0});
  area->SetMosquitoArea(MosquitoArea::SafeArea);
  world.RunFrame(0.02f);
  EXPECT_FALSE(sucking->IsFocusingOnHuman());
  area->SetMosquitoArea(MosquitoArea::Outside);
  world.RunFrame(0.02f);
  EXPECT_TRUE(sucking->IsFocusingOnHuman());
  EXPECT_EQ(sucking->selectedHumanTransform, &humanObject->GetTransform());
  // The mosquito moves 20 units along z, while Build sets distanceToFocus to 5.
  sucking->GetTransform().SetPosition({2, 1.5f, -20});  // out of reach
  world.RunFrame(0.02f);
  EXPECT_FALSE(sucking->IsFocusingOnHuman());
}

// One visit to the bag: the level, the blood carried on arrival, whether the need was drunk first,
// and whether the fill control must then show.
struct BagCase {
  int level;
  float blood;
  bool drankTheNeed;
  bool fillShown;
};

class BagRule : public BloodSucking, public testing::WithParamInterface<BagCase> {};

TEST_P(BagRule, TheFillControlShowsAtTheBagByTheLevelsRule) {
  const BagCase c = GetParam();
  Build(c.level);
  auto* bag = AddBag();
  world.RunFrame(0.02f);
  if (c.drankTheNeed) {
    Land();
    sucking->TogglePressingSuckBloodButton(true);
    while (!sucking->CanFillBloodInBag()) world.RunFrame(0.02f);
    sucking->TogglePressingSuckBloodButton(false);
    sucking->ExitFromSuckingBlood();
    Hold(0.1);
  }
  // Set after any drinking, so the amount carried and the fact of having drunk the need are chosen
  // separately for each case.
  sucking->_bloodCollected = c.blood;
  EnterBag(bag);
  EXPECT_EQ(ui->FillBloodButton->ActiveSelf(), c.fillShown);
}

// The same 5 ml shows the control at level 2 but not at level 3, where the case that shows it has
// drunk the need of 50 first.
INSTANTIATE_TEST_SUITE_P(Levels, BagRule,
                         testing::Values(BagCase{2, 0, false, false}, BagCase{2, 5, false, true},
                                         BagCase{3, 5, false, false}, BagCase{3, 50, true, true},
                                         BagCase{7, 20, false, false}));

TEST_F(BloodSucking, FillingPoursIntoTheBagAndAnEmptyBarEndsTheDelivery) {
  Build(2);
  auto* bag = AddBag();
  world.RunFrame(0.02f);
  // The bag has room for more than the 10 ml carried, so it is the bar that runs out first.
  bag->maxAmountInBag = 50;
  sucking->_bloodCollected = 10;
  EnterBag(bag);
  sucking->TogglePressingFillButton(true);
  Hold(0.4);
  // At 20 ml a second, 0.4 s pours 8 ml. The remaining 2 ml need 0.1 s, well inside the next hold.
  EXPECT_NEAR(bag->BloodAmountInBag(), 8, 0.3);
  Hold(0.3);
  EXPECT_EQ(sucking->_bloodCollected, 0);
  EXPECT_GE(Count("hub", "EOnBloodCollectedFinished"), 1);
}

// The last pour of a frame is often more than the bar still holds (0.4 ml a frame here), and
// the level can end in that very frame: what the mosquito reports when it leaves is never
// below empty nor above what it carried.
class LastPour : public BloodSucking, public testing::WithParamInterface<float> {};

TEST_P(LastPour, TheBarStopsAtEmptyAndTheLeftRowSaysSo) {
  const float carried = GetParam();
  Build(2);
  auto* bag = AddBag();
  world.RunFrame(0.02f);
  bag->maxAmountInBag = 50;
  sucking->_bloodCollected = carried;
  EnterBag(bag);
  sucking->TogglePressingFillButton(true);
  // 200 frames could pour 80 ml, more than the largest amount tested, so the limit is met only if
  // pouring stalls.
  for (int frame = 0; frame < 200 && sucking->_bloodCollected > 0; ++frame) world.RunFrame(0.02f);
  EXPECT_EQ(sucking->_bloodCollected, 0);
  sucking->TogglePressingFillButton(false);
  sucking->ExitFromSuckingBlood();  // as the level manager does when the bag ends the level
  Hold(0.2);
  // Makes sure there is one row to check; with none, the loop below would pass without testing
  // anything.
  ASSERT_EQ(Count("mosquito", "left"), 1);
  for (const auto& e : events) {
    if (e.kind == "mosquito" && e.name == "left") {
      EXPECT_GE(e.args.at("blood").get<float>(), 0);
      EXPECT_LE(e.args.at("blood").get<float>(), carried);
    }
    if (e.kind == "mosquito" && e.name == "blood") {
      EXPECT_GE(e.args.at("amount").get<int>(), 0);
    }
  }
}

// At 0.4 ml a frame, 0.3 is less than a single pour, 9.9 leaves 0.3 after 24 pours, 10.05 leaves
// 0.05 after 25, and 50 comes out at 125 whole pours.
INSTANTIATE_TEST_SUITE_P(Amounts, LastPour, testing::Values(0.3f, 9.9f, 10.05f, 50.0f));

TEST_F(BloodSucking, DeductingMoreThanIsCarriedEmptiesTheBar) {
  Build(2);
  sucking->_bloodCollected = 5;
  sucking->DeductBlood(2);
  EXPECT_FLOAT_EQ(sucking->_bloodCollected, 3);
  sucking->DeductBlood(7);
  EXPECT_EQ(sucking->_bloodCollected, 0);
}

TEST_F(BloodSucking, AFillKeyAwayFromTheBagPoursNothing) {
  Build(2);
  sucking->_bloodCollected = 10;
  // EnterBag is not called, so the key is the only thing that could start a pour.
  sucking->TogglePressingFillButton(true);
  Hold(0.2);
  EXPECT_EQ(sucking->_bloodCollected, 10);
  EXPECT_EQ(Count("hub", "EOnBloodCollectedFinished"), 0);
}

struct DangerCase {
  int level;
  bool swatted;
};

class Danger : public BloodSucking, public testing::WithParamInterface<DangerCase> {};

TEST_P(Danger, TheSwatComesAfterTheWarningFromLevelSevenUnlessTheMosquitoLeaves) {
  const DangerCase c = GetParam();
  Build(c.level);
  world.RunFrame(0.02f);
  // Fixes the length of the warning, so that the moment of the swat can be worked out below.
  sucking->timeToAttackWhileSuckingBlood = 2;
  Land();               // settled 0.5 s after landing
  // Land runs 0.6 s, so 0.1 s has passed since settling. The swat is due 0.9 + 2 = 2.9 s from
  // here; this hold stops at 2.7 s and the next one ends at 3.2 s.
  Hold(0.9 + 2 - 0.2);  // just before the swat (1 s after settling, then 2 s)
  EXPECT_EQ(health->CurrentHealth, 100);
  Hold(0.5);
  EXPECT_EQ(health->CurrentHealth, c.swatted ? 65 : 100);
}

INSTANTIATE_TEST_SUITE_P(Levels, Danger,
                         testing::Values(DangerCase{5, false}, DangerCase{6, false},
                                         DangerCase{7, true}, DangerCase{10, true}));

TEST_F(BloodSucking, LeavingBeforeTheWarningEndsAvoidsTheSwat) {
  Build(8);
  world.RunFrame(0.02f);
  sucking->timeToAttackWhileSuckingBlood = 2;
  Land();
  Hold(1.5);
  // About 2.1 s after landing, and so 0.6 s into a warning that began at 1.5 s. The swat would
  // have come at 3.5 s, which the next hold passes by far.
  sucking->ExitFromSuckingBlood();
  Hold(3);
  EXPECT_EQ(health->CurrentHealth, 100);
}

TEST_F(BloodSucking, FromLevelElevenTheWarningLastsThreeOrFourSeconds) {
  Build(11);
  world.RunFrame(0.02f);
  // Repeated because either length is accepted on each call; the test does not ask that both turn
  // up.
  for (int i = 0; i < 20; ++i) {
    sucking->ShowDangerScreen();
    float t = sucking->timeToAttackWhileSuckingBlood;
    EXPECT_TRUE(t == 3 || t == 4) << t;
  }
}

TEST_F(BloodSucking, HapticTicksComeEveryThirtyFiveHundredthsWhileHeldTheFirstAtOnce) {
  Build(4);
  world.CreateObject("Sound")->AddComponent<game::SoundManager>();
  int haptics = 0;
  world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) { haptics += e.kind == "haptic"; });
  Land();
  // Counted after landing, so that only ticks from holding the control are measured.
  int before = haptics;
  sucking->TogglePressingSuckBloodButton(true);
  Hold(0.02);
  EXPECT_EQ(haptics, before + 1);
  // Frames of 0.02 s do not divide 0.35 evenly, so a tick falls on the 18th frame, at 0.36 s. The
  // one after 0.72 would come at 1.08, past this hold.
  Hold(0.98);  // ticks at 0, 0.36 and 0.72
  EXPECT_EQ(haptics, before + 3);
}

}  // namespace

namespace {

TEST_F(BloodSucking, TheAbdomenReddensAndSwellsAsTheBarFills) {
  Build(4);
  auto belly = std::make_shared<engine::Material>();
  belly->SetAssetPath("material/Abdomen");
  auto* model = world.CreateObject("Model", &sucking->GetTransform());
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->materials.push_back(belly.get());
  auto* bone = world.CreateObject("Bone", &model->GetTransform());
  auto* abdomen = sucking->GetGameObject().AddComponent<game::MosquitoAbdomen>();
  abdomen->abdomenBonePath = "Model/Bone";
  world.RunFrame(0.02f);
  // The renderer's own material, which carries the tint; the shared one is compared at the end to
  // show that it was left alone.
  engine::Material* own = renderer->GetMaterial(0);
  EXPECT_EQ(own->color, abdomen->emptyColor);
  sucking->_bloodCollected = 25;  // half the need
  world.RunFrame(0.02f);
  EXPECT_NEAR(own->color.g, (abdomen->emptyColor.g + abdomen->fullColor.g) / 2, 1e-4);
  // Half full means half of the swelling above the normal size of 1, so a fullSwell of 1.5 would
  // give a scale of 1.25.
  EXPECT_NEAR(bone->GetTransform().LocalScale().x, 1 + (abdomen->fullSwell - 1) / 2, 1e-4);
  EXPECT_EQ(belly->color, engine::Color{});  // the shared model material stays as it was
}

}  // namespace
