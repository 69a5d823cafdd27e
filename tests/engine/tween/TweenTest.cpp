/*
 * Runs tweens inside a real world and checks the values they write, the callbacks they make and
 * the moment they end. A Do... call registers a tween with the world's TweenSystem and returns a
 * handle, options are chained onto that handle before the next frame, and RunFrame then advances
 * the tween. Expected values follow from frame count times frame length, mostly with a linear ease
 * so that they can be read off directly. Later tests cover what ends a tween early: a kill, a
 * destroyed target or a destroyed owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// World, object and t depend on each other in this order, so they must be declared in it. t is a
// reference into object and must not be used once a test has destroyed that object.
class TweenTest : public ::testing::Test {
 protected:
  World world{WorldOptions{.echoLogToStderr = false}};
  GameObject* object = world.CreateObject("target");
  Transform& t = object->GetTransform();

  // At the default step, 50 frames make one second and 25 make half a second.
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  TweenSystem& System() { return world.GetSystem<TweenSystem>(); }
};

}  // namespace

TEST_F(TweenTest, MovesOverItsDurationWithTheDefaultOutQuad) {
  int completed = 0;
  Tween tween = DoMove(t, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
  Frames(25);  // half the time: out-quad is at 0.75
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-3f);
  EXPECT_TRUE(tween.IsActive());
  Frames(25);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
  // Frames past the end show that completion is not reported twice.
  Frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(System().ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoForeverPulsesBackAndForth) {
  int steps = 0;
  // A loop count of -1 repeats without end, and each leg, up or down, takes 0.25 s.
  DoScale(t, 1.1f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
    ++steps;
  });
  struct Expect {
    // Counted from the previous check, not from the start.
    int frames;  // to run before the check
    float scale;
  };
  // 0.1 s, 0.25 s (top), 0.35 s (on the way down), 0.5 s (back), 0.6 s (up again).
  for (Expect e : {Expect{2, 1.04f}, {3, 1.1f}, {2, 1.06f}, {3, 1.0f}, {2, 1.04f}}) {
    // After 0.1 s the leg is 0.1 / 0.25 = 0.4 done, giving 1 + 0.1 * 0.4 = 1.04. At 0.35 s it is
    // 0.4 of the way back down, giving 1.06.
    Frames(e.frames, 0.05);
    EXPECT_NEAR(t.LocalScale().x, e.scale, 1e-4f) << "at " << world.GetTime().GameTime();
  }
  // A step is one leg, not a full there and back: they ended at 0.25 s and 0.5 s.
  EXPECT_EQ(steps, 2);
  // Ten more seconds are 40 more legs, and the tween must still be running.
  Frames(500);
  EXPECT_TRUE(System().IsTweening(t));
}

TEST_F(TweenTest, FiniteLoopsRestartOrYoyoThenComplete) {
  struct Case {
    LoopType type;
    // 0.26 s into a loop of 0.5 s is 0.52 of the way: 5.2 when the loop restarts, 10 - 5.2 = 4.8
    // when it runs back.
    float intoSecondLoop;  // at 0.76 s
    float atEnd;
  };
  for (Case c : {Case{LoopType::Restart, 5.2f, 10}, Case{LoopType::Yoyo, 4.8f, 0}}) {
    // The Restart case leaves x at 10, so the next case needs its start put back.
    t.SetPosition({0, 0, 0});
    int steps = 0, completed = 0;
    DoMove(t, {10, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    Frames(38);
    EXPECT_NEAR(t.Position().x, c.intoSecondLoop, 1e-3f);
    EXPECT_EQ(steps, 1);
    // This completes 50 frames, or two loops. The last loop counts as a step as well as a
    // completion. The tween is over before steps and completed, which its callbacks hold by
    // reference, go out of scope.
    Frames(12);
    EXPECT_NEAR(t.Position().x, c.atEnd, 1e-4f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadAfterIt) {
  bool started = false;
  DoMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  // 0.4 s in, still inside the delay of 0.5 s.
  Frames(20);
  EXPECT_FALSE(started);
  EXPECT_FLOAT_EQ(t.Position().x, 0);
  t.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Frames(5);
  EXPECT_TRUE(started);
  // Halfway from 4 to 10 is 7; a start value read when the tween was created would give 5.
  Frames(25);
  EXPECT_NEAR(t.Position().x, 7, 1e-3f);
  Frames(25);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
}

TEST_F(TweenTest, RealTimeRunsWhileTheGameIsPausedAndGameTimeHolds) {
  GameObject* other = world.CreateObject("other");
  // SetUpdate(true) puts this tween on real time; the other one stays on game time.
  DoMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
  DoMove(other->GetTransform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
  world.GetTime().SetTimeScale(0);
  Frames(25);
  EXPECT_NEAR(t.Position().x, 5, 1e-3f);
  EXPECT_FLOAT_EQ(other->GetTransform().Position().x, 0);
  world.GetTime().SetTimeScale(0.5f);
  // 0.5 s of real time finishes the first tween, but at half speed it is only 0.25 s of game time,
  // so the other reaches 2.5.
  Frames(25);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
  EXPECT_NEAR(other->GetTransform().Position().x, 2.5f, 1e-3f);
}

TEST_F(TweenTest, KillRunsCompletionOnlyWhenCompleting) {
  std::vector<std::string> calls;
  auto* image = object->AddComponent<Image>();
  DoMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("move"); });
  // The fade's target is the image, not the transform, although both belong to the same object.
  DoFade(*image, 0, 1).OnComplete([&] { calls.push_back("fade"); });
  Frames(10);

  EXPECT_EQ(KillTweens(t), 1);  // only the transform's tween, without completing
  EXPECT_TRUE(calls.empty());
  Frames(10);
  EXPECT_NEAR(t.Position().x, 2, 1e-3f);  // stopped where it was

  DoMove(t, {10, 0, 0}, 1).OnComplete([&] { calls.push_back("move again"); });
  // By object: its components' tweens too; completing jumps to the end first.
  EXPECT_EQ(KillTweens(*object, true), 2);
  // The two complete in the order they were made. The first move is missing because it was killed
  // without completing.
  EXPECT_EQ(calls, (std::vector<std::string>{"fade", "move again"}));
  EXPECT_FLOAT_EQ(t.Position().x, 10);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(System().IsTweening(*object));
  // Longer than either duration, so a tween that had survived the kill would have completed again
  // by now.
  Frames(60);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, CompletingAWaitingOrLoopingTweenLandsOnItsEnd) {
  // Completing while still in the delay must land on 10, whatever x was set to in the meantime.
  DoMove(t, {10, 0, 0}, 1).SetDelay(5);  // not started yet: reads its start, then ends
  t.SetPosition({3, 0, 0});
  KillTweens(t, true);
  EXPECT_FLOAT_EQ(t.Position().x, 10);

  DoMove(t, {0, 0, 0}, 1).SetLoops(4, LoopType::Yoyo);  // an even yoyo ends where it began
  Frames(10);
  // Killed 0.2 s into the first leg. The end is that of the last leg (10, 0, 10, 0, 10), not of
  // the current one, which would leave x at 0.
  KillTweens(t, true);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenQuietly) {
  bool called = false;
  auto* image = object->AddComponent<Image>();
  // The empty update callback gives the fade one more thing that could be called after its target
  // is gone.
  Tween fade = DoFade(*image, 0, 1).OnComplete([&] { called = true; }).OnUpdate([] {});
  Tween move = DoMove(t, {1, 1, 1}, 1).OnComplete([&] { called = true; });
  // Both tweens are under way before the object goes, so this is not the case of a target lost
  // before the start.
  Frames(5);
  world.Destroy(object);
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(System().ActiveCount(), 0);
  fade.Kill(true);  // a handle to an ended tween does nothing
  EXPECT_FALSE(called);
}

TEST_F(TweenTest, RotationsTurnTheShortWay) {
  t.SetEulerAngles({0, 350, 0});
  DoRotate(t, Vec3{0, 10, 0}, 1).SetEase(Ease::Linear);
  Frames(25);
  // Halfway from 350 to 10 the short way is 0 degrees, facing +z; the long way would be at 180,
  // facing -z.
  Vec3 f = t.Forward();
  EXPECT_NEAR(f.x, 0, 1e-3f);  // through 0 degrees, not 180
  EXPECT_NEAR(f.z, 1, 1e-3f);
  Frames(25);
  EXPECT_NEAR(t.EulerAngles().y, 10, 1e-2f);

  // A local rotation given as a quaternion on the far hemisphere is the same turn.
  t.SetLocalRotation(Quat(1, 0, 0, 0));
  // A quaternion and its negative are the same rotation, but blending from the identity towards
  // the negative without flipping its sign would go the long way round. Halfway must be 10
  // degrees.
  Quat target = -QuatFromEuler({0, 20, 0});
  DoLocalRotate(t, target, 1).SetEase(Ease::Linear);
  Frames(25);
  EXPECT_NEAR(t.LocalEulerAngles().y, 10, 1e-2f);
}

TEST_F(TweenTest, LookAtTurnsToFaceThePoint) {
  t.SetPosition({1, 0, 1});
  DoLookAt(t, {1, 0, -5}, 0.5f);
  // The full 0.5 s, so the result doesn't depend on the ease. The point lies straight along -z
  // from the position.
  Frames(25);
  EXPECT_NEAR(t.Forward().z, -1, 1e-4f);
}

TEST_F(TweenTest, OvershootingScaleAndClampedFill) {
  auto* image = object->AddComponent<Image>();
  image->SetFillAmount(0.5f);
  t.SetLocalScale(Vec3(0));
  float peak = 0, fillPeak = 0;
  // The peak has to be sampled while the tween runs, as the final value no longer shows the
  // overshoot. Out-back goes about 10% past the end, so a scale from 0 to 1.2 peaks near 1.32.
  DoScale(t, 1.2f, 0.5f).SetEase(Ease::OutBack).OnUpdate([&] {
    peak = std::max(peak, t.LocalScale().x);
  });
  DoFillAmount(*image, 1, 0.5f).SetEase(Ease::OutBack).OnUpdate([&] {
    fillPeak = std::max(fillPeak, image->FillAmount());
  });
  Frames(25);
  EXPECT_GT(peak, 1.25f);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.2f);
  EXPECT_FLOAT_EQ(fillPeak, 1);  // the image clamps what the ease overshoots
}

TEST_F(TweenTest, FadesReachGraphicsAndGroups) {
  auto* image = object->AddComponent<Image>();
  auto* group = object->AddComponent<CanvasGroup>();
  image->color = {1, 0.5f, 0.25f, 0};
  DoFade(*image, 0.55f, 0.5f).SetEase(Ease::OutSine);
  DoFade(*group, 0, 0.5f).SetEase(Ease::Linear);
  Frames(25);
  EXPECT_FLOAT_EQ(image->color.a, 0.55f);
  EXPECT_FLOAT_EQ(image->color.g, 0.5f);  // fading leaves the colour alone
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Unlike a fade, this drives the colour channels as well as alpha.
  DoColor(*image, {0, 0, 0, 1}, 0.5f);
  Frames(25);
  EXPECT_EQ(image->color, (Color{0, 0, 0, 1}));
}

TEST_F(TweenTest, ValueTweensReportEveryStepAndEndExactly) {
  std::vector<int> counts;
  std::vector<float> values;
  DoInt(world, 100, 150, 1, [&](int v) { counts.push_back(v); }).SetUpdate(true);
  DoValue(world, 0, 1, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  world.GetTime().SetTimeScale(0);  // the counter runs on real time
  Frames(50);
  // One call per frame, not one per new number: out-quad slows down so much near 150 that the same
  // integer is reported more than once. The sorted check below allows such repeats.
  ASSERT_EQ(counts.size(), 50u);
  EXPECT_EQ(counts.back(), 150);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_GE(counts.front(), 100);
  EXPECT_EQ(values.size(), 1u);  // game time is paused: it started and holds at 0
  EXPECT_FLOAT_EQ(values.back(), 0);
}

TEST_F(TweenTest, AValueTweenTiedToATargetEndsWithIt) {
  int updates = 0;
  auto* image = object->AddComponent<Image>();
  // A value tween has no object of its own to be found by; tied to the image, it is found when
  // tweens are killed by object.
  DoValue(world, 0, 1, 1, [&](float) { ++updates; }).SetTarget(*image);
  Frames(2);
  EXPECT_EQ(KillTweens(*object), 1);
  Frames(2);
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, TweensStartedInACallbackBeginTheNextFrame) {
  std::vector<float> seen;
  // Lasts exactly one frame, so its completion starts the second tween in the middle of the
  // system's update.
  DoMove(t, {1, 0, 0}, 0.02f).SetEase(Ease::Linear).OnComplete([&] {
    DoMove(t, {2, 0, 0}, 0.04f).SetEase(Ease::Linear).OnUpdate([&] {
      seen.push_back(t.Position().x);
    });
  });
  // The new tween must not advance in the frame that created it. It then needs two frames for its
  // 0.04 s, passing 1.5 on the way from 1 to 2.
  Frames(1);
  EXPECT_FLOAT_EQ(t.Position().x, 1);
  EXPECT_TRUE(seen.empty());
  Frames(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(seen[1], 2);
}

TEST_F(TweenTest, PauseHoldsAndHandlesOutliveTheirTweens) {
  Tween tween = DoMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear);
  Frames(10);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Frames(10);
  EXPECT_NEAR(t.Position().x, 2, 1e-3f);
  tween.Play();
  // The paused frames don't count: 0.2 s were played before, and these 0.8 s finish the move.
  Frames(40);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
  // The slot is reused; the old handle must not reach the new tween.
  Tween next = DoMove(t, {0, 0, 0}, 1);
  tween.Kill();
  EXPECT_TRUE(next.IsActive());
  EXPECT_FALSE(tween == next);
}

TEST_F(TweenTest, ANegativeDurationIsReportedAndRunsInstantly) {
  testing_support::LogCapture log(world.GetLog());
  int completed = 0;
  DoMove(t, {3, 0, 0}, -1).OnComplete([&] { ++completed; });
  // Reported by the call itself, before a frame has run.
  EXPECT_TRUE(log.Contains("duration -1"));
  // The tween is not dropped: the next frame puts it on its end value and reports completion as
  // usual.
  Frames(1);
  EXPECT_FLOAT_EQ(t.Position().x, 3);
  EXPECT_EQ(completed, 1);
}

namespace {
// A panel-like owner whose callbacks write into itself.
struct Owner : Component {
  int completions = 0;
};
}  // namespace

TEST_F(TweenTest, TyingAMoveToAnOwnerKeepsMovingItsTransform) {
  auto* ownerObject = world.CreateObject("owner");
  auto* owner = ownerObject->AddComponent<Owner>();
  // SetTarget adds a tie to the owner without changing what is written, so the tween can be found
  // and killed through the owner as well as the transform.
  Tween tween = DoMove(t, {4, 0, 0}, 1).SetEase(Ease::Linear).SetTarget(*owner);
  Frames(25);
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-3f);  // the transform moves, not the owner
  EXPECT_TRUE(System().IsTweening(*owner));
  EXPECT_TRUE(System().IsTweening(t));
  EXPECT_EQ(System().Kill(*owner), 1);
  EXPECT_FALSE(tween.IsActive());

  Tween again = DoScale(t, 2.0f, 1).SetTarget(*owner);
  // The scaled transform lives on; losing the owner alone must end the tween.
  world.Destroy(ownerObject);
  Frames(2);
  EXPECT_FALSE(again.IsActive());  // ends with what it is tied to
}

TEST_F(TweenTest, CallbacksFallSilentWithTheirOwner) {
  struct Case {
    const char* name;
    bool viaValueOwner;
  } cases[] = {{"value tween made by its owner", true}, {"callback given an owner", false}};
  for (const Case& c : cases) {
    auto* panel = world.CreateObject("panel");
    auto* owner = panel->AddComponent<Owner>();
    // Two ways to name an owner: as the first argument of DoValue, for the whole tween, or passed
    // to OnComplete together with the callback.
    Tween tween = c.viaValueOwner ? DoValue(*owner, 0, 1, 0.1f, [](float) {}).OnComplete([owner] {
      ++owner->completions;
    })
                                  : DoValue(world, 0, 1, 0.1f, [](float) {
                                    }).OnComplete(*owner, [owner] { ++owner->completions; });
    world.Destroy(panel);
    // 0.2 s, twice the duration of 0.1 s, so completion would certainly fall due in this time.
    Frames(10);  // completing would write into the freed panel (ASan watches)
    EXPECT_FALSE(tween.IsActive()) << c.name;
  }
}
