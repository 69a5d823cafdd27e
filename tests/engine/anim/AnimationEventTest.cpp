/*
 * Checks when animation events fire, who receives them and what happens when a receiver changes
 * the animator in the middle of a step. Clips with events are played on a rig whose journal
 * records the calls it gets, while its reactor runs a callback chosen by the test. Time advances
 * either through direct animator steps of a chosen size or through whole world frames of 0.125 s.
 */
#include <gtest/gtest.h>

#include "AnimRig.h"

using engine::AnimationClipBuilder;
using engine::AnimatorControllerBuilder;
using engine::LogLevel;

namespace anim_test {
namespace {

struct PassCase {
  const char* name;
  bool loop;
  std::vector<float> steps;  // seconds handed to Animator::Step
  int starts, mids, ends;    // events at 0, 0.5 and 1.0 of a one-second clip
};

class AnimationEventPasses : public testing::TestWithParam<PassCase> {};

TEST_P(AnimationEventPasses, FireOncePerPass) {
  const PassCase& c = GetParam();
  Rig rig;
  auto clip = AnimationClipBuilder("passes")
                  .Length(1)
                  .Loop(c.loop)
                  .Event(0, "OnStart")
                  .Event(0.5f, "OnStep")
                  .Event(1, "OnEnd")
                  .Build();
  rig.Use(AnimatorControllerBuilder("passes").State("Play", clip).Build());
  // Stepping the animator directly hands it these exact sizes, including steps longer than the
  // clip.
  for (float s : c.steps) rig.animator->Step(s);
  EXPECT_EQ(rig.journal->Count("OnStart"), c.starts);
  EXPECT_EQ(rig.journal->Count("OnStep"), c.mids);
  EXPECT_EQ(rig.journal->Count("OnEnd"), c.ends);
}

// The 0.125 s steps used below are exact in binary, so eight of them land precisely on the
// one-second loop point.
std::vector<float> Repeat(float step, int n) {
  return std::vector<float>(static_cast<size_t>(n), step);
}

// Landing exactly on the loop point fires the end of one pass and the start of the next: 16 steps
// reach 2.0 s, giving starts at 0, 1 and 2 but ends at 1 and 2. One step of 2.75 s must still fire
// what it crosses: starts at 0, 1, 2, middles at 0.5, 1.5, 2.5 and ends at 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Steps, AnimationEventPasses,
    testing::Values(PassCase{"SmallStepsOnePass", true, Repeat(0.125f, 7), 1, 1, 0},
                    PassCase{"SmallStepsTwoPasses", true, Repeat(0.125f, 16), 3, 2, 2},
                    PassCase{"OneLargeStepOverThreeLoops", true, {2.75f}, 3, 3, 2},
                    PassCase{"LargeStepsEndingOnTheLoop", true, {1.0f, 1.0f}, 3, 2, 2},
                    PassCase{"OnceClipNeverRepeats", false, Repeat(0.125f, 40), 1, 1, 1},
                    PassCase{"OnceClipOneHugeStep", false, {5.0f}, 1, 1, 1}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST(AnimationEvent, EveryReceiverOnTheObjectGetsTheCallWithItsArgument) {
  Rig rig;
  // Two components of the same type share the object, so a lookup that stopped at the first would
  // leave this one empty.
  auto* second = rig.body->AddComponent<EventJournal>();
  auto clip = AnimationClipBuilder("strike")
                  .Length(1)
                  .Event(0.25f, "OnHit", 35)
                  .Event(0.5f, "Say", std::string("ouch"))
                  .Event(0.75f, "OnHit", 2.0f)  // a number for an int method
                  .Build();
  rig.Use(AnimatorControllerBuilder("strike").State("Strike", clip).Build());
  rig.Frames(8);
  std::vector<std::string> expected{"OnHit:35", "Say:ouch", "OnHit:2"};
  EXPECT_EQ(rig.journal->calls, expected);
  EXPECT_EQ(second->calls, expected);
}

TEST(AnimationEvent, WithoutAReceiverIsLoggedOnce) {
  Rig rig;
  auto clip = AnimationClipBuilder("clips/swat").Length(0.5f).Event(0.25f, "OnHitByHuman").Build();
  rig.Use(AnimatorControllerBuilder("swat").State("Swat", clip).Build());
  rig.Frames(12);  // three passes
  // The event comes up in three passes, yet the missing receiver is reported a single time.
  EXPECT_EQ(rig.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(rig.log.Contains("'OnHitByHuman' of clip 'clips/swat' has no receiver on 'Body'"));
}

TEST(AnimationEvent, ThatSwitchesTheAnimatorOffEndsItsStep) {
  Rig rig;
  auto clip =
      AnimationClipBuilder("stop").Length(1).Event(0.25f, "Cue").Event(0.5f, "OnEnd").Build();
  rig.Use(AnimatorControllerBuilder("stop").State("A", clip).Build());
  rig.reactor->onCue = [&] { rig.animator->SetEnabled(false); };
  // The step spans both events. Cue at 0.25 s disables the animator, so the event at 0.5 s must
  // not follow although its time was already covered.
  rig.animator->Step(1.0f);
  EXPECT_EQ(rig.journal->Count("OnEnd"), 0);
}

TEST(AnimationEvent, ThatPlaysAnotherStateWinsOverTheStepInProgress) {
  Rig rig;
  auto first = AnimationClipBuilder("first").Length(1).Event(0.25f, "Cue").Build();
  rig.Use(
      AnimatorControllerBuilder("jump").State("First", first).State("Second", ArmAt(3)).Build());
  rig.reactor->onCue = [&] { rig.animator->Play("Second"); };
  // Play is called from the event at 0.25 s. The remaining 0.25 s of the step is not spent on the
  // new state, which stays at time 0, but its pose is already applied when the step returns.
  rig.animator->Step(0.5f);
  EXPECT_EQ(rig.animator->CurrentStateName(0), "Second");
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.0f);
  EXPECT_NEAR(rig.ArmPosition().x, 3.0f, 1e-5);
  rig.animator->Step(0.25f);
  EXPECT_FLOAT_EQ(rig.animator->NormalizedTime(0), 0.25f);
}

}  // namespace
}  // namespace anim_test
