/*
 * Drives the mosquito's HUD display inside a running level and checks its bars, buttons, overlays
 * and timed effects. The fixture builds the elements the display points at and wakes it once they
 * are wired; the tests then call it directly or raise events on the level's hub, such as a strike
 * or a change of patience. Since many effects unfold over time, tests run the world to just before
 * and just after a moment and compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/levels/LevelFixture.h"
#include "game/mosquito/MosquitoArea.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "kit/locomotion/BoolVariable.h"
#include "kit/locomotion/CreatureStates.h"

namespace {

// A sequence level needing 50 ml in play, with the mosquito's display on the mosquito and
// every element it drives.
class HudFixture : public leveltest::LevelFixture {
 protected:
  HudFixture() {
    levels = Start({"SequenceBox.json"}, 0);
    levels->ClearAllObjectives();
    auto& mosquito = sucking->GetGameObject();
    // Kept asleep while the display is added and wired, so that it starts with its elements in
    // place; waking it below and running one frame completes the setup.
    mosquito.SetActive(false);
    ui = mosquito.AddComponent<game::MosquitoUIController>();
    ui->controlsCanvas = Object("Controls", true);
    ui->TutorialCanvas = Object("TutorialControls", true);
    ui->movementJoystick = Object("MoveStick", false);
    ui->ProgressBarText = world.CreateObject("BloodText")->AddComponent<engine::Text>();
    ui->progressFillBar = ImageOn(Object("BloodFill", true));
    ui->DangerIncoming = Object("Danger", false);
    danger = ImageOn(ui->DangerIncoming.Get());
    danger->SetAlpha(0);
    pulse = ui->DangerIncoming->AddComponent<engine::CanvasGroup>();
    ui->SwatIncoming = Object("SwatIcon", false);
    ui->RedDamagePanel = Object("Red", false);
    // An alpha other than 1 lets the flash tests tell restoring the panel's own colour from simply
    // making it opaque.
    ImageOn(ui->RedDamagePanel.Get())->color = {1, 0, 0, 0.6f};
    ui->swatTextureImage = ImageOn(Object("Swat", false));
    ui->SprayTexture = Object("Spray", false);
    ImageOn(ui->SprayTexture.Get());
    ui->LandButton = Object("Land", true);
    ui->focusBar = Object("FocusBar", false);
    ui->focusFillBar = ImageOn(Object("FocusFill", true));
    ui->focusImage = &Object("Reticle", true)->GetTransform();
    ui->focusButton = Object("Focus", false);
    ui->focusButtonForTutorial = Object("FocusTutorial", false);
    ui->patienceFillBar = ImageOn(Object("Patience", true));
    canLand = std::make_unique<kit::BoolVariable>();
    ui->CanLandVar = canLand.get();
    mosquito.SetActive(true);
    world.RunFrame(0.02);
  }

  engine::GameObject* Object(const char* name, bool active) {
    auto* o = world.CreateObject(name);
    o->SetActive(active);
    return o;
  }
  // A human's sight watching from `distance` away, at the given patience. Its object stays
  // asleep so that only the test moves the patience.
  game::LineOfSight* Watcher(float distance, float patience) {
    auto* o = Object("Human", false);
    o->GetTransform().SetPosition(sucking->GetTransform().Position() +
                                  engine::Vec3(distance, 0, 0));
    auto* los = o->AddComponent<game::LineOfSight>();
    los->patienceAmount = patience;
    los->ScaleFactor = 0.25f;
    return los;
  }

  // Returns the image already on the object or adds one, so tests can call it again to read the
  // image the display works on.
  static engine::Image* ImageOn(engine::GameObject* o) {
    auto* image = o->GetComponent<engine::Image>();
    return image ? image : o->AddComponent<engine::Image>();
  }

  game::LevelManager* levels = nullptr;
  game::MosquitoUIController* ui = nullptr;
  engine::Image* danger = nullptr;
  engine::CanvasGroup* pulse = nullptr;
  std::unique_ptr<kit::BoolVariable> canLand;
};

TEST_F(HudFixture, TheBloodTextShowsWholeMillilitresOfTheLevelsNeed) {
  EXPECT_EQ(ui->ProgressBarText->text, "0 / 50");
  struct Case {
    float fraction;
    const char* text;
  };
  // Fractions of the level's 50 ml: 37.9 / 50 reads as 37 because the text drops the part
  // millilitre, while the fill keeps the exact fraction.
  for (Case c : {Case{37.9f / 50, "37 / 50"}, Case{1, "50 / 50"}, Case{0.5f, "25 / 50"}}) {
    ui->SetProgressBar(c.fraction);
    EXPECT_EQ(ui->ProgressBarText->text, c.text);
    EXPECT_FLOAT_EQ(ui->progressFillBar->FillAmount(), c.fraction);
  }
}

TEST_F(HudFixture, TheJoystickGrowsInAfterOneAndAQuarterSeconds) {
  auto& stick = *ui->movementJoystick;
  EXPECT_EQ(stick.GetTransform().LocalScale(), engine::Vec3(0));
  // 1.2 s stops just short of the delay and the next 0.1 s crosses it.
  Run(1.2);
  EXPECT_FALSE(stick.ActiveSelf());
  Run(0.1);
  EXPECT_TRUE(stick.ActiveSelf());
  Run(0.6);
  EXPECT_NEAR(stick.GetTransform().LocalScale().x, 1.2f, 1e-4);
}

TEST_F(HudFixture, ARemovedWarningNeverCompletesAndTheNextStartsFromScratch) {
  int completed = 0;
  ui->ShowDangerIncomingImages(3, [&] { ++completed; });
  Run(1.5);
  EXPECT_GT(danger->Alpha(), 0.1f);
  EXPECT_LT(ui->SwatIncoming->GetTransform().LocalScale().x, 1.25f);
  EXPECT_LT(pulse->alpha, 1.0f);  // throbbing
  ui->DisableDangerIncomingImages();
  EXPECT_FALSE(ui->DangerShowing());
  EXPECT_EQ(danger->Alpha(), 0);
  EXPECT_EQ(pulse->alpha, 1);
  EXPECT_EQ(ui->SwatIncoming->GetTransform().LocalScale(), engine::Vec3(1.25f));
  // Longer than the 1.5 s the removed warning still had to go, so a timer left behind would have
  // completed here.
  Run(3);
  EXPECT_EQ(completed, 0);

  ui->ShowDangerIncomingImages(1, [&] { ++completed; });
  Run(0.02);
  // Close to 0 again, not carrying on from the alpha the first warning had reached.
  EXPECT_LT(danger->Alpha(), 0.1f);
  Run(1.1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(ui->DangerShowing());
  // The end of the warning brings up the swat overlay by itself, with no strike raised.
  EXPECT_TRUE(ui->swatTextureImage->GetGameObject().ActiveSelf());
}

TEST_F(HudFixture, AStrikeFlashesRedAndShowsItsWeaponsOverlay) {
  struct Case {
    int weapon;
    bool swat, fire;
  };
  for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{4, false, false}}) {
    SCOPED_TRACE(c.weapon);
    // Raised on the hub, not called on the display, so the link between the two is covered as
    // well.
    hub->HumanStrike(c.weapon);
    EXPECT_TRUE(ui->RedDamagePanel->ActiveSelf());
    EXPECT_EQ(ui->swatTextureImage->GetGameObject().ActiveSelf(), c.swat);
    EXPECT_EQ(ui->SprayTexture->ActiveSelf(), c.fire);
    Run(1);
    // Every flash fades out and hides, with its colour put back for the next one.
    EXPECT_FALSE(ui->RedDamagePanel->ActiveSelf());
    EXPECT_FALSE(ui->swatTextureImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->SprayTexture->ActiveSelf());
    EXPECT_FLOAT_EQ(ImageOn(ui->RedDamagePanel.Get())->Alpha(), 0.6f);
  }
}

// A second strike while the first still fades keeps the full colour for later flashes.
TEST_F(HudFixture, AStrikeDuringAFlashKeepsTheFlashColour) {
  hub->HumanStrike(0);
  // Partly faded by now: a second strike that took the current alpha as the colour to restore
  // would leave the panel below 0.6.
  Run(0.3);
  hub->HumanStrike(0);
  Run(1);
  EXPECT_FLOAT_EQ(ImageOn(ui->RedDamagePanel.Get())->Alpha(), 0.6f);
  EXPECT_FLOAT_EQ(ui->swatTextureImage->Alpha(), 1);
}

TEST_F(HudFixture, ShowControlsBringsBackOnlyTheControlGroup) {
  // Gives the joystick time to appear, so that hiding it and leaving it hidden both mean
  // something.
  Run(2);
  ui->HideControls();
  EXPECT_FALSE(ui->controlsCanvas->ActiveSelf());
  EXPECT_FALSE(ui->movementJoystick->ActiveSelf());
  EXPECT_FALSE(ui->TutorialCanvas->ActiveSelf());
  hub->Revive();
  EXPECT_TRUE(ui->controlsCanvas->ActiveSelf());
  EXPECT_FALSE(ui->movementJoystick->ActiveSelf());
  EXPECT_FALSE(ui->TutorialCanvas->ActiveSelf());
}

TEST_F(HudFixture, TheLandButtonHidesOnlyWhenFlyingInTheOpenHouse) {
  struct Case {
    game::MosquitoArea area;
    int state;
    bool shown;
  };
  using A = game::MosquitoArea;
  // Hovering first: the level puts the mosquito into flight 2 s after it starts.
  for (Case c : {Case{A::Outside, kit::CreatureStates::Idle, true},
                 Case{A::Outside, kit::CreatureStates::Fly, false},
                 Case{A::SafeArea, kit::CreatureStates::Fly, true}}) {
    SCOPED_TRACE(c.state);
    // Shown again for each case, because flying outside hides it.
    ui->LandButton->SetActive(true);
    area->SetMosquitoArea(c.area);
    locomotion->ActivateState(c.state);
    // The decision comes between 0.7 and 0.8 s after this call, and depends on the area and the
    // state together.
    ui->ToggleLandButtonAfter();
    Run(0.7);
    EXPECT_TRUE(ui->LandButton->ActiveSelf());
    Run(0.1);
    EXPECT_EQ(ui->LandButton->ActiveSelf(), c.shown) << locomotion->CurrentState();
  }
}

TEST_F(HudFixture, LandingPermissionGoesHalfASecondAfterItIsLetGo) {
  ui->ToggleCanLandVar(true);
  EXPECT_TRUE(canLand->Value());
  ui->ToggleCanLandVar(false);
  Run(0.4);
  EXPECT_TRUE(canLand->Value());
  Run(0.15);
  EXPECT_FALSE(canLand->Value());
  // Pressed again within the grace, the permission stays.
  ui->ToggleCanLandVar(true);
  ui->ToggleCanLandVar(false);
  Run(0.3);
  // Must cancel the removal still pending from the release, which would fall 0.2 s into the next
  // run.
  ui->ToggleCanLandVar(true);
  Run(0.5);
  EXPECT_TRUE(canLand->Value());
}

TEST_F(HudFixture, FocusProgressCompletesAfterTwoSecondsUnlessReset) {
  int focused = 0;
  ui->StartFocusProgress([&] { ++focused; });
  EXPECT_TRUE(ui->focusBar->ActiveSelf());
  Run(1);
  ui->ResetFocusProgress();
  EXPECT_FALSE(ui->focusBar->ActiveSelf());
  // Outlasts a full two seconds, so progress that went on after the reset would be noticed.
  Run(2.5);
  EXPECT_EQ(focused, 0);
  EXPECT_FLOAT_EQ(ui->focusFillBar->FillAmount(), 0);

  ui->StartFocusProgress([&] { ++focused; });
  Run(2.1);
  EXPECT_EQ(focused, 1);
  EXPECT_FLOAT_EQ(ui->focusFillBar->FillAmount(), 1);
  EXPECT_NEAR(ui->focusImage->LocalScale().x, 0.22f, 1e-4);
}

// The bar follows the nearest watching human; once nobody watches it drains at the rate of
// the last one who did.
TEST_F(HudFixture, ThePatienceBarFollowsTheNearestWatcherAndDrainsWhenNoneIsLeft) {
  auto* far = Watcher(5, 0.8f);
  auto* near = Watcher(1, 0.3f);
  hub->PatienceChanged(true, far);
  hub->PatienceChanged(true, near);
  // A watcher already listed is not entered again, so this repeated report leaves the list at 2,
  // not 3.
  hub->PatienceChanged(true, near);
  ASSERT_EQ(ui->nearestHumans.size(), 2u);
  // Ordered by distance, not by arrival: the far human came first but the one 1 unit away leads.
  EXPECT_EQ(ui->nearestHumans.front().Get(), near);
  Run(1);  // each step eases the bar a fifth of the way on
  EXPECT_NEAR(ui->patienceFillBar->FillAmount(), 0.3f, 1e-3);

  hub->PatienceChanged(false, near);
  Run(1);
  // The gap from 0.3 to 0.8 is 0.5; with a fifth of what is left taken each step, less than 0.001
  // remains after 28 steps.
  EXPECT_NEAR(ui->patienceFillBar->FillAmount(), 0.8f, 1e-3);

  hub->PatienceChanged(false, far);
  EXPECT_TRUE(ui->nearestHumans.empty());
  Run(1);
  EXPECT_NEAR(ui->patienceFillBar->FillAmount(), 0.8f - 0.25f, 0.02f);
  // The remaining 0.55 needs about 2.2 s at 0.25 a second; the rest of the run shows that the bar
  // stops at 0.
  Run(4);
  EXPECT_EQ(ui->patienceFillBar->FillAmount(), 0);
}

TEST_F(HudFixture, TheTutorialFocusButtonFollowsOnlyWhenAllowed) {
  ui->ToggleFocusButton(true);
  EXPECT_TRUE(ui->focusButton->ActiveSelf());
  EXPECT_FALSE(ui->focusButtonForTutorial->ActiveSelf());
  // Permission alone is not relied on to show the button; the focus button is toggled again to
  // carry it along.
  ui->ToggleShowTutorialButton(true);
  ui->ToggleFocusButton(true);
  EXPECT_TRUE(ui->focusButtonForTutorial->ActiveSelf());
}

}  // namespace
