/*
 * Drives an Animator frame by frame through small controllers and checks which state each layer is
 * in, which parameters remain set and what is logged. Each test creates its own Rig, hands it a
 * controller, changes parameters or calls the animator directly, then runs frames and reads the
 * result back. Parameter changes take effect in a later frame, while Play shows its new state at
 * once. The expected numbers rest on a rig frame of 0.125 s, so eight frames play one second at
 * speed 1. Within a frame a layer tests its transitions before its time moves on, which decides
 * the exact frame counts used here.
 */
#include <gtest/gtest.h>

#include "AnimRig.h"

using engine::AnimatorConditionMode;
using engine::AnimatorControllerBuilder;
using engine::LogLevel;

namespace anim_test {
namespace {

// Three transitions on two layers wait for the same trigger, so a single SetTrigger must move just
// one of them. Layer 0 gets the trigger first and clears it, and by the time layer 1 is looked at
// nothing is left to fire on.
TEST(AnimatorStateMachine, TriggerIsConsumedByTheOneTransitionItFires) {
  Rig rig;
  // Idle -> Swing -> Recover all on "Attack"; a second layer also listens to it.
  rig.Use(AnimatorControllerBuilder("human")
              .Trigger("Attack")
              .Layer("Base")
              .State("Idle")
              .State("Swing")
              .State("Recover")
              .Transition("Idle", "Swing")
              .When("Attack")
              .Transition("Swing", "Recover")
              .When("Attack")
              .Layer("UpperBody")
              .State("Rest")
              .State("Strike")
              .Transition("Rest", "Strike")
              .When("Attack", AnimatorConditionMode::Trigger)
              .Build());

  rig.animator->SetTrigger("Attack");
  // GetBool also reads triggers: true from SetTrigger until a transition consumes it or
  // ResetTrigger clears it.
  EXPECT_TRUE(rig.animator->GetBool("Attack"));
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Swing");
  EXPECT_EQ(rig.animator->CurrentStateName(1), "Rest");
  EXPECT_FALSE(rig.animator->GetBool("Attack"));
  // Swing leaves on the same trigger, so if the first transition had left it set, these extra
  // frames would carry the layer on to Recover.
  rig.Frames(5);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Swing");

  // A second trigger moves on by exactly one more step.
  rig.animator->SetTrigger("Attack");
  // Recover has no way out, so running more than one frame here does no harm. It gives the upper
  // layer the chance to strike late if the trigger had survived the base layer.
  rig.Frames(3);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Recover");
  EXPECT_EQ(rig.animator->CurrentStateName(1), "Rest");
}

// The transition has two conditions and both must hold in the same frame. A trigger whose partner
// condition fails is kept, not spent, so it could still fire many frames later unless it is reset.
TEST(AnimatorStateMachine, TriggerWaitsUntilATransitionTakesItOrItIsReset) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("waits")
              .Trigger("Go")
              .Bool("Ready")
              .State("A")
              .State("B")
              .Transition("A", "B")
              .When("Go")
              .When("Ready")
              .Build());
  rig.animator->SetTrigger("Go");
  rig.Frames(3);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "A");
  EXPECT_TRUE(rig.animator->GetBool("Go"));  // not consumed: the transition did not fire

  // The reset has to come before Ready turns true. In the other order the trigger still pending
  // from above would meet its missing condition and fire in the next frame.
  rig.animator->ResetTrigger("Go");
  rig.animator->SetBool("Ready", true);
  rig.Frames(3);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "A");

  // Ready is still true from before, so the trigger alone completes the pair and one frame is
  // enough.
  rig.animator->SetTrigger("Go");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "B");
}

// One row of the condition table: a parameter of the given kind, the mode and threshold to compare
// it by, and the result after one frame. Threshold and value are floats for all kinds; an Int
// value is cast back, and for Bool and Trigger anything but 0 means set.
struct ConditionCase {
  const char* name;
  engine::AnimatorParameterKind kind;
  AnimatorConditionMode mode;
  float threshold;
  float value;  // set before the frame
  bool fires;
};

class AnimatorCondition : public testing::TestWithParam<ConditionCase> {};

// Builds a two-state controller with the single parameter "p" from the row, sets it and runs one
// frame. The layer starts in From, the state added first, so ending in To proves that the
// condition held.
TEST_P(AnimatorCondition, DecidesTheTransition) {
  const ConditionCase& c = GetParam();
  Rig rig;
  AnimatorControllerBuilder b("conditions");
  switch (c.kind) {
    case engine::AnimatorParameterKind::Float:
      b.Float("p");
      break;
    case engine::AnimatorParameterKind::Int:
      b.Int("p");
      break;
    case engine::AnimatorParameterKind::Bool:
      b.Bool("p");
      break;
    case engine::AnimatorParameterKind::Trigger:
      b.Trigger("p");
      break;
  }
  // The parameter has to be declared with the row's kind before this point, because Build checks
  // conditions against the known parameters and a missing one becomes a problem of the controller.
  rig.Use(
      b.State("From").State("To").Transition("From", "To").When("p", c.mode, c.threshold).Build());
  switch (c.kind) {
    case engine::AnimatorParameterKind::Float:
      rig.animator->SetFloat("p", c.value);
      break;
    case engine::AnimatorParameterKind::Int:
      rig.animator->SetInteger("p", static_cast<int>(c.value));
      break;
    case engine::AnimatorParameterKind::Bool:
      rig.animator->SetBool("p", c.value != 0);
      break;
    case engine::AnimatorParameterKind::Trigger:
      // A trigger has no setter for false, so the unset case leaves it untouched.
      if (c.value != 0) rig.animator->SetTrigger("p");
      break;
  }
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), c.fires ? "To" : "From");
  // A setter of the wrong kind or a broken condition logs an error and leaves the state at From.
  // Without this check such a mistake would pass unnoticed in the rows that expect no transition.
  EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
}

using K = engine::AnimatorParameterKind;
using M = AnimatorConditionMode;
// The rows pair a firing value with a near miss for most modes. Greater is strict: 0.5 against a
// threshold of 0.5 stays in From. For If, IfNot and Trigger the threshold is just filled with 0.
// The first field becomes the test's name suffix, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorCondition,
    testing::Values(ConditionCase{"FloatGreater", K::Float, M::Greater, 0.1f, 0.5f, true},
                    ConditionCase{"FloatGreaterAtThreshold", K::Float, M::Greater, 0.5f, 0.5f,
                                  false},
                    ConditionCase{"FloatLess", K::Float, M::Less, 0.1f, 0.05f, true},
                    ConditionCase{"FloatLessAbove", K::Float, M::Less, 0.1f, 0.2f, false},
                    ConditionCase{"IntEquals", K::Int, M::Equals, 3, 3, true},
                    ConditionCase{"IntEqualsOther", K::Int, M::Equals, 3, 2, false},
                    ConditionCase{"IntNotEquals", K::Int, M::NotEquals, -1, 2, true},
                    ConditionCase{"IntNotEqualsSame", K::Int, M::NotEquals, -1, -1, false},
                    ConditionCase{"IntGreater", K::Int, M::Greater, 1, 2, true},
                    ConditionCase{"BoolIf", K::Bool, M::If, 0, 1, true},
                    ConditionCase{"BoolIfFalse", K::Bool, M::If, 0, 0, false},
                    ConditionCase{"BoolIfNot", K::Bool, M::IfNot, 0, 0, true},
                    ConditionCase{"BoolIfNotTrue", K::Bool, M::IfNot, 0, 1, false},
                    ConditionCase{"TriggerSet", K::Trigger, M::Trigger, 0, 1, true},
                    ConditionCase{"TriggerUnset", K::Trigger, M::Trigger, 0, 0, false},
                    ConditionCase{"TriggerAsIf", K::Trigger, M::If, 0, 1, true}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

// Both ways out of Idle are open in the same frame: xSpeed 1 is above 0.1 and Fall is set. Fallen
// wins although its transition was added last, so the order of the builder calls does not decide
// between the two groups.
TEST(AnimatorStateMachine, AnyStateTransitionsComeFirstAndSkipTheirOwnState) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("any")
              .Trigger("Fall")
              .Float("xSpeed")
              .State("Idle")
              .State("Walk")
              .State("Fallen")
              .Transition("Idle", "Walk")
              .When("xSpeed", M::Greater, 0.1f)
              .AnyState("Fallen")
              .When("Fall")
              .Build());
  rig.animator->SetFloat("xSpeed", 1);
  rig.animator->SetTrigger("Fall");
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Fallen");
  // Already there: a new trigger finds no transition and stays set.
  rig.animator->SetTrigger("Fall");
  // If the any-state transition could enter its own state, it would restart Fallen and use up the
  // trigger. The trigger still being set afterwards shows that it was passed over.
  rig.Frames(2);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Fallen");
  EXPECT_TRUE(rig.animator->GetBool("Fall"));
}

// The transition has no condition, only an exit time. Six frames bring the play head to exactly
// 0.75, but the sixth frame tested the transition at 0.625, before moving on. The seventh frame
// sees 0.75 and leaves.
TEST(AnimatorStateMachine, ExitTimeWaitsForThePlayHead) {
  Rig rig;
  // A one-second sting that plays once, then hands over at three quarters.
  rig.Use(AnimatorControllerBuilder("sting")
              .State("Sting", ArmAt(1, 1))
              .Once()
              .State("Idle")
              .Transition("Sting", "Idle")
              .ExitTime(0.75f)
              .Build());
  rig.Frames(6);  // 0.75 s played
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Sting");
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.75f);
  rig.Frames(1);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Idle");
}

// For a looping state the exit time is a mark that comes round once per pass, at 0.5, 1.5 and so
// on, not a threshold that stays passed. With a condition added, the condition must hold when the
// play head reaches a mark.
TEST(AnimatorStateMachine, LoopingExitTimeWithAConditionWaitsForTheNextPass) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("loop exit")
              .Bool("Stop")
              .State("Walk", ArmAt(1, 1))
              .State("Idle")
              .Transition("Walk", "Idle")
              .ExitTime(0.5f)
              .When("Stop")
              .Build());
  rig.Frames(6);  // 0.75 into the first pass: its 0.5 mark is behind
  rig.animator->SetBool("Stop", true);
  rig.Frames(5);  // up to 1.375: the next 0.5 mark is at 1.5
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Walk");
  // The first of these frames brings the time from 1.375 to 1.5, and the second finds the mark
  // reached and fires.
  rig.Frames(2);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Idle");
}

// While a fade runs, the current state is still the one being left and the target is reported as
// the next state. The names change over only when the fade is complete.
TEST(AnimatorStateMachine, CrossFadeBlendsAndReportsBothStates) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("fade")
              .Trigger("Go")
              .State("Left", ArmAt(0))
              .State("Right", ArmAt(10))
              .Transition("Left", "Right", 0.5f)
              .When("Go")
              .Build());
  rig.Frames(1);
  rig.animator->SetTrigger("Go");
  // The trigger is taken at the start of the first frame, and that frame already counts towards
  // the fade. Two frames are therefore 0.25 s of 0.5 s, half weight, and the arm stands midway
  // between 0 and 10.
  rig.Frames(2);  // a quarter second into the half-second fade
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Left");
  EXPECT_EQ(rig.animator->GetNextStateInfo(0).name, "Right");
  EXPECT_NEAR(rig.ArmPosition().x, 5.0f, 1e-4);
  rig.Frames(2);
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Right");
  EXPECT_NEAR(rig.ArmPosition().x, 10.0f, 1e-4);
}

// Locomotion lasts two seconds, so four frames, or 0.5 s, give a normalized time of 0.25. The
// state name Attack exists on both layers, which makes the choice of layer visible.
TEST(AnimatorStateMachine, PlayJumpsButLeavesAPlayingStateAlone) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("play")
              .State("Locomotion", ArmAt(0, 2))
              .State("Attack", ArmAt(1, 1))
              .Layer("UpperBody", 0)
              .State("Empty")
              .State("Attack", ArmAt(2, 1))
              .Build());
  rig.Frames(4);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.25f);
  rig.animator->Play("Locomotion");  // already playing: keeps its time
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.25f);
  rig.animator->Play("Locomotion", 0, 0);  // an explicit time restarts it
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.0f);

  rig.animator->Play("Attack");  // layer -1: the first layer that has it
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Attack");
  EXPECT_EQ(rig.animator->CurrentStateName(1), "Empty");
  // Naming the layer reaches the second Attack, which the search from the first layer would not
  // find.
  rig.animator->Play("Attack", 1);
  EXPECT_EQ(rig.animator->CurrentStateName(1), "Attack");
}

// The clip lasts one second and has its event in the middle, so the time, the trigger and the
// event can be checked against the same play head.
TEST(AnimatorStateMachine, SpeedZeroFreezesTimeTransitionsAndEvents) {
  Rig rig;
  auto clip = engine::AnimationClipBuilder("step").Length(1).Event(0.5f, "OnStep").Build();
  rig.Use(AnimatorControllerBuilder("freeze")
              .Trigger("Go")
              .State("Walk", clip)
              .State("Other")
              .Transition("Walk", "Other")
              .When("Go")
              .Build());
  rig.Frames(2);
  rig.animator->speed = 0;
  rig.animator->SetTrigger("Go");
  // Forty frames would be five seconds at normal speed, enough to pass the event several times and
  // to take the pending trigger.
  rig.Frames(40);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.25f);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Walk");
  EXPECT_EQ(rig.journal->Count("OnStep"), 0);

  rig.animator->speed = 1;
  // The trigger set during the freeze is still pending. Left alone it would move the layer to
  // Other in the next frame, and the play head of Walk could no longer be followed.
  rig.animator->ResetTrigger("Go");
  // Two frames go from 0.25 to exactly 0.5, so an event is raised when the play head lands on it,
  // not only when it is passed.
  rig.Frames(2);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.5f);
  EXPECT_EQ(rig.journal->Count("OnStep"), 1);

  rig.animator->speed = 2;  // speed scales time
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.75f);
}

// Unlike speed zero, this switches the component off. Setters still work meanwhile, and the time
// resumes from where it stopped: 0.25 plus one frame is 0.375, with the four disabled frames not
// made up.
TEST(AnimatorStateMachine, DisabledAnimatorHoldsAndKeepsItsParameters) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("hold").Int("TaskNo", -1).State("A", ArmAt(1, 1)).Build());
  EXPECT_EQ(rig.animator->GetInteger("TaskNo"), -1);
  rig.Frames(2);
  rig.animator->SetEnabled(false);
  rig.animator->SetInteger("TaskNo", 4);
  rig.Frames(4);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.25f);
  rig.animator->SetEnabled(true);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.375f);
  EXPECT_EQ(rig.animator->GetInteger("TaskNo"), 4);
}

// Twelve bad calls, four kinds in three rounds, may log only four errors, so a script that repeats
// a wrong name in every frame does not flood the log.
TEST(AnimatorStateMachine, UnknownNamesAreLoggedOnceAndIgnored) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("human.controller").Float("xSpeed").State("Idle").Build());
  for (int i = 0; i < 3; ++i) {
    rig.animator->SetFloat("Speed", 1);
    rig.animator->Play("Run");
    // The layer does not exist, so GetLayerIndex gives -1 and that index is passed straight on.
    // SetLayerWeight has to cope with it and name it in the log.
    rig.animator->SetLayerWeight(rig.animator->GetLayerIndex("UpperBody"), 1);
    rig.animator->SetInteger("xSpeed", 1);  // wrong kind
  }
  rig.Frames(2);
  EXPECT_EQ(rig.log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(rig.log.Contains("human.controller' has no parameter 'Speed'"));
  EXPECT_TRUE(rig.log.Contains("has no state 'Run'"));
  EXPECT_TRUE(rig.log.Contains("has no layer -1"));
  EXPECT_TRUE(rig.log.Contains("'xSpeed' of animator controller 'human.controller' is a Float"));
  EXPECT_EQ(rig.animator->GetFloat("xSpeed"), 0);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Idle");
}

// Build does not fail on bad references; it collects them in Problems. There are three here: an
// unknown target, an unknown parameter and an unknown source.
TEST(AnimatorStateMachine, ProblemsOfTheControllerAreLoggedOncePerWorld) {
  Rig rig;
  auto controller = AnimatorControllerBuilder("broken")
                        .Float("x")
                        .State("A")
                        .Transition("A", "Nowhere")
                        .Transition("A", "A")
                        .When("missing")
                        .Transition("Ghost", "A")
                        .Build();
  EXPECT_EQ(controller->Problems().size(), 3u);
  rig.Use(controller);
  // A second animator in the same world shares the controller. If problems were logged per
  // animator, the count below would be six.
  auto* other = rig.world.CreateObject("Other")->AddComponent<engine::Animator>();
  other->SetController(controller);
  rig.Frames(2);
  EXPECT_EQ(rig.log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(rig.log.Contains("no state 'Nowhere'"));
  EXPECT_TRUE(rig.log.Contains("no parameter 'missing'"));
  EXPECT_TRUE(rig.log.Contains("no state 'Ghost'"));
  EXPECT_EQ(rig.animator->CurrentStateName(0), "A");  // the broken transitions never fire
}

// The animation system keeps count of the animators in the world. Destroying the object that
// carries one must take it off that count, or the system would go on updating a component that is
// gone.
TEST(AnimatorStateMachine, DestroyedAnimatorLeavesTheSystem) {
  Rig rig;
  rig.Use(AnimatorControllerBuilder("gone").State("A", ArmAt(1)).Build());
  rig.Frames(1);
  auto& system = rig.world.GetSystem<engine::AnimationSystem>();
  EXPECT_EQ(system.AnimatorCount(), 1u);
  rig.world.Destroy(rig.body);
  // The count is read only after frames have run, so the test does not demand that removal happens
  // inside Destroy itself.
  rig.Frames(2);
  EXPECT_EQ(system.AnimatorCount(), 0u);
}

}  // namespace
}  // namespace anim_test
