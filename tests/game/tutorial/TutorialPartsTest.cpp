/*
 * Checks the pieces around the tutorial manager: checkpoint rings, step texts with key names, step
 * lists built from JSON, the shipped tutorial template, the status switch and the player controls.
 * Tests on the fixture share its scene, manager and hub, while the plain ones make a world of
 * their own and need no level. Trigger entries and input are fed in by hand, and input needs a
 * frame to run before its events can be counted.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/data/Instantiate.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/tutorial/TutorialCheckPointsTrigger.h"
#include "game/tutorial/TutorialControls.h"
#include "game/tutorial/TutorialStatusHandler.h"
#include "game/tutorial/TutorialStepList.h"

using namespace tutorialtest;

namespace {

// Makes a body for the ring trigger to judge by its tag. The test passes the collider straight to
// OnTriggerEnter, so no physical overlap is needed to set off a ring.
engine::Collider* ColliderTagged(engine::World& world, const std::string& tag) {
  auto* o = world.CreateObject(tag + "Body");
  o->SetTag(tag);
  return o->AddComponent<engine::BoxCollider>();
}

}  // namespace

TEST_F(TutorialFixture, OnlyTheLastCheckPointEndsTheStepAndEachCountsOnceForTheMosquito) {
  std::vector<game::TutorialCheckPointsTrigger*> rings;
  for (int i = 0; i < 3; ++i) {
    auto* ring = world.CreateObject("Ring" + std::to_string(i));
    // Puts the rings at x = 3, 5 and 7, which gives the player a definite direction to be turned
    // towards.
    ring->GetTransform().SetPosition({static_cast<float>(i) * 2 + 3, 1.5f, 0});
    ring->AddComponent<engine::ParticleSystem>()->startColor = {1, 0, 0, 1};
    rings.push_back(ring->AddComponent<game::TutorialCheckPointsTrigger>());
    manager->CheckPoints.push_back(ring);
  }
  auto* effectObject = world.CreateObject("CheckpointEffect");
  // Starts switched off, so that finding it active later shows that passing a ring turned it on.
  effectObject->SetActive(false);
  manager->PlayerCheckpointEffect = effectObject->AddComponent<engine::ParticleSystem>();
  manager->TutorialSteps = {Step("Fly through the rings", "BindCheckPoint"), Step("Done")};
  Play("TutorialBox.json", 0);
  Run(0.5);
  // Turned to face the first ring.
  engine::Vec3 toRing =
      glm::normalize(rings[0]->GetTransform().Position() - area->GetTransform().Position());
  // For unit vectors, a dot product above 0.99 means the two directions are less than about 8
  // degrees apart.
  EXPECT_GT(glm::dot(area->GetTransform().Forward(), toRing), 0.99f);

  auto* mosquito = ColliderTagged(world, "Animal");
  auto* other = ColliderTagged(world, "Untagged");
  rings[0]->OnTriggerEnter(*other);
  EXPECT_EQ(manager->CheckPointIndex(), 0);
  rings[0]->OnTriggerEnter(*mosquito);
  // Entering the same ring again must leave the index at 1; otherwise going in and out of one ring
  // could use up the whole course.
  rings[0]->OnTriggerEnter(*mosquito);
  EXPECT_EQ(manager->CheckPointIndex(), 1);
  EXPECT_EQ(rings[0]->GetComponent<engine::ParticleSystem>()->startColor,
            (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(effectObject->ActiveSelf());
  rings[1]->OnTriggerEnter(*mosquito);
  // Two of three rings are passed. The half second gives a wrongly started step end time to show
  // itself.
  Run(0.5);
  EXPECT_EQ(manager->CurrentStep(), 0);
  rings[2]->OnTriggerEnter(*mosquito);
  Run(0.5);
  EXPECT_EQ(manager->CurrentStep(), 1);
  EXPECT_EQ(text->text, "Done");
}

TEST_F(TutorialFixture, StepTextsNameTheBoundKeysMouseAndPad) {
  auto& bindings = world.GetSystem<engine::ControlBindings>();
  // A binding has three parts: keys, a mouse phrase and pad buttons. Keys appear in square
  // brackets, pad buttons follow the word "pad" joined by "or", and an empty part drops out, so
  // Move reads "[W/A/S/D] or pad left stick".
  bindings.Set("Sprint", {{"Left Shift"}, "click its button on screen", {"RB", "RT"}});
  bindings.Set("Move", {{"W/A/S/D"}, "", {"left stick"}});
  struct Case {
    std::string written, shown;
  };
  // The last two cases cover text that cannot be resolved: an unknown name loses its braces but
  // stays, and a brace that is never closed is left as written.
  for (const Case& c : {
           Case{"Hold {Sprint} to sprint",
                "Hold [Left Shift], click its button on screen or pad RB or RT to sprint"},
           Case{"Fly with {Move}.", "Fly with [W/A/S/D] or pad left stick."},
           Case{"{Nope} stays a name", "Nope stays a name"},
           Case{"an open { brace", "an open { brace"},
       }) {
    ui->SetTutorialText(c.written);
    EXPECT_EQ(text->text, c.shown);
  }
  // A remapped key shows at once.
  bindings.Set("Sprint", {{"Right Ctrl"}, "", {}});
  ui->SetTutorialText("{Sprint}");
  EXPECT_EQ(text->text, "[Right Ctrl]");
}

TEST_F(TutorialFixture, TheBoxShowsOnlyWhileThereIsATextToRead) {
  auto* box = world.CreateObject("Box");
  // The box begins hidden, so the first text has to show it and the empty one has to hide it
  // again.
  box->SetActive(false);
  ui->textBox = box;
  ui->SetTutorialText("Fly with {Move}.");
  EXPECT_TRUE(box->ActiveSelf());
  ui->SetTutorialText("");
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(text->text, "");
}

TEST_F(TutorialFixture, AStepListFileBindsItsActionsInTheSceneAndNamesWhatDoesNotResolve) {
  game::TutorialStepList list;
  // This path prefixes the logged error, which lets a bad entry be traced to its file.
  list.SetAssetPath("data/tutorial/Test.json");
  // Both actions name the same method, but only the first target exists. The step is still built
  // with the good action, and the error gives the place of the bad one: step 0, action 1, field
  // target.
  list.Steps.steps = engine::Json::parse(R"([
    { "StepDescription": "Fly off",
      "EOnStepStart": [{ "target": "Tutorial", "method": "BindFlyAway", "arg": true },
                       { "target": "Nowhere", "method": "BindFlyAway", "arg": true }] }
  ])");
  auto steps = list.Build(world);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].StepDescription, "Fly off");
  EXPECT_TRUE(
      log.Contains("data/tutorial/Test.json: /Steps/0/EOnStepStart/1/target: no object 'Nowhere'"));
  // Running the step's start actions by hand reaches the fixture's Tutorial object even though it
  // is switched off, and leaves one subscription on the hub.
  steps[0].StartStep();
  EXPECT_EQ(events->EOnFlyAway.Count(), 1u);
}

TEST(TutorialTemplate, ItsStepListsBuildAgainstItsOwnObjectsWithoutErrors) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  auto& assets = world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  auto tutorial = assets.Load<engine::Template>("templates/ui/Tutorial.json");
  ASSERT_TRUE(tutorial);
  auto* root = engine::Instantiate(*tutorial);
  auto* managerTransform = root->GetTransform().Find("TutorialManager");
  ASSERT_NE(managerTransform, nullptr);
  auto* managerObject = &managerTransform->GetGameObject();
  // Switched on before the log is checked, so errors raised by activation count as well as those
  // from loading and instantiating.
  managerObject->SetActive(true);
  auto* manager = managerObject->GetComponent<game::TutorialManager>();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines[0].text);
  for (auto* list :
       {&manager->TutorialSteps, &manager->TutorialStepsLvl1, &manager->TutorialStepsLvl11,
        &manager->TutorialStepsLvl12, &manager->TutorialStepsLvl3}) {
    // Stops the test on an empty list, which the loop below would otherwise pass without checking
    // anything.
    ASSERT_FALSE(list->empty());
    for (const auto& step : *list) {
      EXPECT_FALSE(step.StepDescription.empty());
      // Every step waits for something it bound at its start.
      EXPECT_FALSE(step.EOnStepStart.Persistent().empty()) << step.StepDescription;
    }
  }
  EXPECT_NE(root->GetComponent<game::TutorialStatusHandler>()->tutorialManager.Get(), nullptr);
}

TEST(TutorialStatusHandler, SwitchesBothListsSkippingEmptyEntries) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  auto* handler = world.CreateObject("Status")->AddComponent<game::TutorialStatusHandler>();
  auto* tutorialOnly = world.CreateObject("TutorialOnly");
  auto* gone = world.CreateObject("Gone");
  auto* other = world.CreateObject("Other");
  handler->tutorialObjects = {tutorialOnly, gone, nullptr};
  handler->otherObjects = {nullptr, other};
  world.Destroy(gone);
  // The frame lets the destruction take effect. The first list then holds a live object, a
  // destroyed one and a null, and switching has to get past the last two.
  world.RunFrame(0.02);
  handler->EnableTutorial();
  EXPECT_TRUE(tutorialOnly->ActiveSelf());
  EXPECT_FALSE(other->ActiveSelf());
  handler->DisableTutorial();
  EXPECT_FALSE(tutorialOnly->ActiveSelf());
  EXPECT_TRUE(other->ActiveSelf());
}

TEST(TutorialControls, TheControlsRaiseTheirEventsOnlyWhileUsed) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  auto* hub = world.CreateObject("Hub")->AddComponent<game::TutorialEventHandler>();
  world.CreateObject("Controls")->AddComponent<game::TutorialControls>();
  int moved = 0, looked = 0, flew = 0, sprinted = 0;
  hub->EOnJoystickMoved.Add([&] { ++moved; });
  hub->EOnCameraMoved.Add([&] { ++looked; });
  hub->EOnFlyButtonPressed.Add([&] { ++flew; });
  hub->EOnSprintButtonPressed.Add([&] { ++sprinted; });
  auto& input = world.GetSystem<engine::InputSystem>();
  world.RunFrame(0.02);
  EXPECT_EQ(moved + looked + flew + sprinted, 0) << "nothing used, nothing raised";
  // A stick and a button count differently: the pushed stick raises its event on both frames,
  // giving 2, while the held sprint and the tapped "Land" give 1 each.
  input.SetAxis("Move", {0, 1});
  input.PressButton("Sprint");
  input.TapButton("Land");
  world.RunFrame(0.02);
  world.RunFrame(0.02);  // the stick still pushed, the sprint still held
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(looked, 0);
  EXPECT_EQ(flew, 1);
  EXPECT_EQ(sprinted, 1) << "a held button is pressed once";
  // The camera event depends on its own axis: it stayed at 0 while only "Move" was pushed and is
  // raised on the first frame with "Look" set.
  input.SetAxis("Look", {0.5f, 0});
  world.RunFrame(0.02);
  EXPECT_EQ(looked, 1);
}
