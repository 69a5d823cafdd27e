/*
 * Drives a cut-scene player through real world frames and checks what its tracks, timed calls,
 * animator cues and stop events do to a prop and a stage component. Tests build a Scene, set the
 * player up and step the world in fixed slices, so the play head after a number of frames can be
 * worked out by hand. The expected values rest on Play applying the start at once, on a frame
 * moving the head by its game time, and on the wrap mode deciding what happens at the end. The
 * last tests cover the components that skip a cut-scene on a button and turn a camera towards its
 * targets.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"
#include "engine/cutscene/CutsceneAim.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/cutscene/CutsceneSkipper.h"
#include "engine/input/InputSystem.h"
#include "support/LogCapture.h"

using engine::CutscenePlayer;
using engine::CutsceneWrapMode;
using engine::PostPlayback;

namespace cutscene_test {

// Counts the calls a cut-scene makes on it.
class Stage : public engine::Component {
  SKEETER_TYPE(Stage, engine::Component)
 public:
  std::vector<std::string> calls;
  void Cheer() { calls.push_back("Cheer"); }
  void Shout(const std::string& what) { calls.push_back("Shout:" + what); }
};
// Persistent calls give their method as text, so a stage method must have its name in this table
// before Bind can attach it.
SKEETER_REGISTER(Stage) {
  t.Method("Cheer", &Stage::Cheer).Method("Shout", &Stage::Shout);
}

namespace {

// A cut-scene object (inactive until played, as a level keeps its end scene) and a prop.
struct Scene {
  // Declared first because members are built in this order: the log capture, both objects and the
  // stage are all made from the world.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  engine::GameObject* host = world.CreateObject("Intro");
  engine::GameObject* prop = world.CreateObject("Prop");
  Stage* stage = prop->AddComponent<Stage>();
  CutscenePlayer* player = nullptr;
  // Stops heard since the scene was built. It is not reset between plays, so a test that plays
  // twice sees the sum.
  int stopped = 0;

  Scene() {
    // Activation starts playback when playOnAwake is set, so the host is switched off until that
    // flag is cleared. The player is then active but idle, and a test decides when Play runs.
    host->SetActive(false);
    player = host->AddComponent<CutscenePlayer>();
    player->playOnAwake = false;
    player->onStopped.Add([this](CutscenePlayer&) { ++stopped; });
    host->SetActive(true);
  }
  // A designer's call on the stage at a time.
  void Bind(float time, const char* method, engine::CallArg arg = {}) {
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on without
    // the call bound.
    ASSERT_TRUE(player->CallsAt(time).AddPersistent(engine::Ref<engine::Object>(stage), method,
                                                    std::move(arg)));
  }
  // A step of 0.25 has an exact binary value, so sums such as 7 * 0.25 = 1.75 carry no rounding
  // and can be compared as doubles.
  void Frames(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
};

TEST(CutscenePlayer, PlaysForItsDurationThenStopsOnce) {
  Scene s;
  s.player->duration = 2;
  s.player->Play();
  EXPECT_TRUE(s.player->IsPlaying());
  EXPECT_DOUBLE_EQ(s.player->Time(), 0.0);
  // Seven frames bring the head to 1.75, one short of the end; the eighth reaches 2.0 and stops
  // the player within that same frame.
  s.Frames(7);
  EXPECT_DOUBLE_EQ(s.player->Time(), 1.75);
  EXPECT_TRUE(s.player->IsPlaying());
  s.Frames(1);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_EQ(s.stopped, 1);
  // Frames after the end must not report the stop again.
  s.Frames(4);
  EXPECT_EQ(s.stopped, 1);
}

TEST(CutscenePlayer, DurationFollowsTheTracksWhenNotSet) {
  Scene s;
  s.player->activationTracks.push_back({s.prop, 0.5f, 3.0f, PostPlayback::Revert});
  // Asking for the calls at 4.5 is enough to put a mark there, even with nothing bound. The latest
  // of the track's end (3.0) and this mark gives the length, 4.5.
  s.player->CallsAt(4.5f);
  EXPECT_DOUBLE_EQ(s.player->Duration(), 4.5);
  // A duration set by hand wins over the one worked out from the tracks.
  s.player->duration = 6;
  EXPECT_DOUBLE_EQ(s.player->Duration(), 6.0);
}

TEST(CutscenePlayer, ActivationTrackSwitchesItsObjectAtItsTimes) {
  Scene s;
  s.player->duration = 3;
  // The track covers its start but not its end: the prop is on at exactly 1.0 (fourth frame) and
  // off at exactly 2.0 (eighth frame).
  s.player->activationTracks.push_back({s.prop, 1.0f, 2.0f, PostPlayback::Revert});
  s.Frames(1);
  s.player->Play();
  // No frame has run since Play, so Play itself must apply the tracks at time 0.
  EXPECT_FALSE(s.prop->ActiveSelf());  // before its start, inside the cut-scene
  // After each frame of 0.25 s: off until 1.0, on from 1.0 to 2.0, off again after, and
  // back as it was before playing once the end (3.0) is reached.
  std::vector<bool> seen;
  for (int i = 0; i < 12; ++i) {
    s.Frames(1);
    seen.push_back(s.prop->ActiveSelf());
  }
  // Entry i is the state at (i + 1) * 0.25 s. The last entry is at 3.0, where the stop reverts the
  // prop to the active state it had before Play.
  std::vector<bool> expected{false, false, false, true,  true,  true,
                             true,  false, false, false, false, true};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(s.player->IsPlaying());
}

// Each case stops half way, at 0.5 s of 1, while the track holds the prop on, so the result comes
// from the post-playback rule alone. Revert gives back the false from before, Inactive turns it
// off, and LeaveAsIs keeps the true that the track had set.
TEST(CutscenePlayer, PostPlaybackStates) {
  struct Case {
    PostPlayback post;
    bool before, after;
  };
  for (Case c :
       {Case{PostPlayback::Revert, false, false}, Case{PostPlayback::Active, false, true},
        Case{PostPlayback::Inactive, true, false}, Case{PostPlayback::LeaveAsIs, false, true}}) {
    Scene s;
    s.prop->SetActive(c.before);
    s.player->duration = 1;
    s.player->activationTracks.push_back({s.prop, 0, 1, c.post});
    s.player->Play();
    s.Frames(2);
    s.player->Stop();
    EXPECT_EQ(s.prop->ActiveSelf(), c.after) << static_cast<int>(c.post);
  }
}

// Uneven steps must neither miss a mark nor fire it twice. The mark at 1.0 carries both a
// persistent call and a run-time listener, and each has to run once.
TEST(CutscenePlayer, CallsFireOnceAtTheirTimesEvenInLongFrames) {
  Scene s;
  s.player->duration = 3;
  s.Bind(0, "Shout", std::string("go"));
  s.Bind(1.0f, "Cheer");
  int runTime = 0;
  s.player->CallsAt(1.0f).AddListener([&] { ++runTime; });
  s.player->Play();
  // The call at time 0 belongs to Play itself and is heard before the first frame.
  EXPECT_EQ(s.stage->calls, std::vector<std::string>{"Shout:go"});
  s.world.RunFrame(0.3);
  s.world.RunFrame(0.3);  // the time cap makes this 1/3 s: 0.33
  s.world.RunFrame(0.3);  // 0.67
  s.world.RunFrame(0.3);  // 1.0
  // Ten frames add 2.5 s, which carries the head past the end at 3, so a repeat on stopping would
  // show up here too.
  s.Frames(10);
  EXPECT_EQ(s.stage->calls, (std::vector<std::string>{"Shout:go", "Cheer"}));
  EXPECT_EQ(runTime, 1);
}

TEST(CutscenePlayer, StopEndsCallsAndPauseHoldsTime) {
  Scene s;
  s.player->duration = 4;
  s.Bind(2.0f, "Cheer");
  s.player->Play();
  s.Frames(2);  // 0.5 s
  s.player->Pause();
  EXPECT_FALSE(s.player->IsPlaying());
  // Five seconds pass in the world while the head stays at 0.5; a player that followed world time
  // would have passed the call at 2.0.
  s.Frames(20);
  EXPECT_DOUBLE_EQ(s.player->Time(), 0.5);
  s.player->Play();  // resumes
  s.Frames(2);
  EXPECT_DOUBLE_EQ(s.player->Time(), 1.0);
  s.player->Stop();
  EXPECT_EQ(s.stopped, 1);
  // Without the stop, the head would go from 1.0 past the mark at 2.0 and Cheer would be recorded.
  s.Frames(20);
  EXPECT_TRUE(s.stage->calls.empty());
  // Game time: a time scale of 0 holds a playing cut-scene.
  s.player->Play();
  // After a Stop, Play begins again from 0, unlike the resume after Pause. With the scale at 0
  // each frame adds no game time, so the head stays there.
  s.world.GetTime().SetTimeScale(0);
  s.Frames(20);
  EXPECT_DOUBLE_EQ(s.player->Time(), 0.0);
}

TEST(CutscenePlayer, HoldKeepsTheEndAndLoopRepeatsItsCalls) {
  Scene s;
  s.player->duration = 1;
  s.player->wrapMode = CutsceneWrapMode::Hold;
  s.player->activationTracks.push_back({s.prop, 0.5f, 1.0f, PostPlayback::Revert});
  s.player->Play();
  // Three seconds on a one-second cut-scene: Hold clamps the head to 1.0 and goes on playing,
  // without a stop event.
  s.Frames(12);
  EXPECT_TRUE(s.player->IsPlaying());
  EXPECT_DOUBLE_EQ(s.player->Time(), 1.0);
  // The track ends at 1.0 together with the cut-scene. There its end counts as inside, otherwise
  // the prop would go off on the very picture that Hold keeps.
  EXPECT_TRUE(s.prop->ActiveSelf());
  s.player->Stop();

  s.player->wrapMode = CutsceneWrapMode::Loop;
  s.Bind(0.5f, "Cheer");
  s.player->Play();
  s.Frames(11);  // 2.75 s: three passes of the 0.5 mark
  EXPECT_TRUE(s.player->IsPlaying());
  // 2.75 s over a length of 1 is two full passes and 0.75 of a third. The mark at 0.5 was crossed
  // at 0.5, 1.5 and 2.5 s.
  EXPECT_DOUBLE_EQ(s.player->Time(), 0.75);
  EXPECT_EQ(s.stage->calls.size(), 3u);
  // The one stop comes from the Stop call that ended the Hold part; wrapping round in a loop does
  // not count as a stop.
  EXPECT_EQ(s.stopped, 1);
}

TEST(CutscenePlayer, TransformTrackMovesBetweenKeys) {
  Scene s;
  s.player->duration = 2;
  engine::TransformTrack track;
  track.target = &s.prop->GetTransform();
  // The keys are given latest first on purpose: the result must not depend on their order in the
  // list.
  track.keys = {{2, {4, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  s.player->transformTracks.push_back(track);
  s.player->Play();
  s.Frames(2);  // 0.5 s
  // 0.5 s is a quarter of the way between the keys at 0 and 2, so x is 4 * 0.25 = 1 and the turn
  // is 90 * 0.25 = 22.5 degrees.
  EXPECT_NEAR(s.prop->GetTransform().LocalPosition().x, 1.0f, 1e-5);
  EXPECT_NEAR(s.prop->GetTransform().LocalEulerAngles().y, 22.5f, 1e-3);
}

TEST(CutscenePlayer, PlaysWhenItsObjectIsActivatedAndStopsWhenDeactivated) {
  Scene s;
  s.player->playOnAwake = true;
  s.player->duration = 5;
  s.host->SetActive(false);
  s.Frames(1);
  s.host->SetActive(true);
  // Activation starts playback straight away, with no frame in between.
  EXPECT_TRUE(s.player->IsPlaying());
  s.Frames(3);
  s.host->SetActive(false);
  EXPECT_FALSE(s.player->IsPlaying());
  // Deactivating the host while it plays reports one stop. The earlier deactivation, with nothing
  // playing, added none.
  EXPECT_EQ(s.stopped, 1);
  s.host->SetActive(true);
  // Activating it again starts a new play from 0 instead of resuming at 0.75.
  EXPECT_DOUBLE_EQ(s.player->Time(), 0.0);
}

TEST(CutscenePlayer, AnimatorCueSetsAParameter) {
  Scene s;
  auto* animator = s.prop->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorControllerBuilder("room")
                              .Trigger("Enter")
                              .Float("xSpeed")
                              .State("Outside")
                              .State("Inside")
                              .Transition("Outside", "Inside")
                              .When("Enter")
                              .Build());
  s.player->duration = 2;
  // Cues fire when the head passes their time. The float cue carries a value, the trigger cue an
  // empty one.
  s.player->animatorCues.push_back({0.5f, animator, "xSpeed", {0.5f}});
  s.player->animatorCues.push_back({1.0f, animator, "Enter", {}});
  s.player->Play();
  // The head is at 0.75: past the xSpeed cue at 0.5 but short of the trigger at 1.0, so the state
  // must not have changed yet.
  s.Frames(3);
  EXPECT_FLOAT_EQ(animator->GetFloat("xSpeed"), 0.5f);
  EXPECT_EQ(animator->CurrentStateName(0), "Outside");
  // The first of these frames reaches 1.0 and sets the trigger; the second leaves the animator a
  // further update.
  s.Frames(2);
  EXPECT_EQ(animator->CurrentStateName(0), "Inside");
}

// The fourth step goes from 0.9 to 1.2, so the marks at 1.0 and 1.1 both fall due in it. They run
// in time order, and once the first has stopped the player the second must be dropped, though its
// time was passed.
TEST(CutscenePlayer, CallThatStopsTheCutsceneEndsItsStep) {
  Scene s;
  s.player->duration = 4;
  s.player->CallsAt(1).AddListener([&] { s.player->Stop(); });
  s.Bind(1.1f, "Cheer");
  s.player->Play();
  s.Frames(3, 0.3);
  s.Frames(1, 0.3);  // one step over both 1.0 and 1.1
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_EQ(s.stopped, 1);
  EXPECT_TRUE(s.stage->calls.empty());
}

TEST(CutscenePlayer, TrackOnItsOwnObjectIsRefused) {
  Scene s;
  s.player->duration = 2;
  // Applied at time 0, this track would switch off the player's own host, and deactivation stops
  // the player. It is therefore refused with a log line, and the cut-scene plays on without it.
  s.player->activationTracks.push_back({s.host, 1, 2, PostPlayback::Inactive});
  s.player->Play();
  s.Frames(2);
  EXPECT_TRUE(s.host->ActiveSelf());
  EXPECT_TRUE(s.player->IsPlaying());
  EXPECT_TRUE(s.log.Contains("switches 'Intro', which holds the cut-scene"));
  // Ten frames in all make 2.5 s, past the end at 2: the Inactive post-playback state of the
  // refused track is not applied either.
  s.Frames(8);
  EXPECT_TRUE(s.host->ActiveSelf());
  EXPECT_EQ(s.stopped, 1);
}

}  // namespace

// A skip shows the end at once and stops as at the end, with none of the calls in between;
// its listeners hear where the play head stood.
TEST(CutscenePlayer, SkipShowsTheEndWithoutTheCallsBetweenAndStopsOnce) {
  std::vector<std::string> heard;  // outlives the scene, whose end stops the player again
  Scene s;
  s.player->duration = 4;
  s.Bind(3.0f, "Cheer");
  s.player->activationTracks.push_back({s.prop, 3.5f, 4.0f, PostPlayback::LeaveAsIs});
  engine::TransformTrack track;
  track.target = &s.prop->GetTransform();
  track.keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {4, {8, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
  s.player->transformTracks.push_back(track);
  s.player->onSkipped.Add(
      [&](CutscenePlayer& p) { heard.push_back("skipped@" + std::to_string(p.Time())); });
  s.player->onStopped.Add([&](CutscenePlayer&) { heard.push_back("stopped"); });
  s.player->Play();
  s.Frames(4);  // 1 s
  EXPECT_FALSE(s.player->Skipped());
  s.player->Skip();
  // The skip is reported before the head moves, so listeners read 1 s and not 4; the stop follows
  // it.
  EXPECT_EQ(heard, (std::vector<std::string>{"skipped@1.000000", "stopped"}));
  EXPECT_EQ(s.stopped, 1);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_TRUE(s.player->Skipped());
  // The final key is at 4 s, so x = 8 shows that the tracks were evaluated at the end. LeaveAsIs
  // then keeps the prop on after the stop.
  EXPECT_NEAR(s.prop->GetTransform().LocalPosition().x, 8.0f, 1e-5);
  EXPECT_TRUE(s.prop->ActiveSelf()) << "the last moment's activation";
  s.Frames(20);
  EXPECT_TRUE(s.stage->calls.empty());
  s.player->Skip();  // stopped: nothing
  EXPECT_EQ(s.stopped, 1);
  s.player->Play();
  EXPECT_FALSE(s.player->Skipped()) << "a new play starts unskipped";
}

// A routine waiting on the cut-scene wakes at its end, or at once after a skip.
TEST(CutscenePlayer, UntilEndOrSkipWakesAtTheEndOrAtTheSkip) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played out");
    Scene s;
    s.player->duration = 2;
    s.player->Play();
    double woke = -1;
    // The scene and the result come in as parameters, which the coroutine frame keeps. Captures
    // would live in the lambda object instead, which a suspended coroutine does not keep alive.
    auto wait = [](Scene& scene, double& at) -> engine::Routine {
      co_await scene.player->UntilEndOrSkip();
      at = scene.world.GetTime().GameTime();
    };
    s.player->StartRoutine(wait, s, woke);
    s.Frames(2);  // 0.5 s
    if (skip) s.player->Skip();
    s.Frames(1);
    // Only the skipped run may have woken by now, since the other is at 0.75 s of 2; woke stays -1
    // until then.
    EXPECT_EQ(woke >= 0, skip);
    s.Frames(6);
    // The skip comes after the frame at 0.5, so the routine wakes in the next one, at 0.75. Played
    // out, it wakes in the same frame that reaches the end, at 2.0.
    EXPECT_NEAR(woke, skip ? 0.75 : 2.0, 1e-6);
  }
}

TEST(CutsceneSkipper, AnyButtonSkipsWhatPlaysAndOtherTapsDoNot) {
  Scene s;
  s.player->duration = 3;
  auto* skipper = s.host->AddComponent<engine::CutsceneSkipper>();
  EXPECT_EQ(skipper->player.Get(), s.player) << "the player on its own object";
  auto& input = s.world.GetSystem<engine::InputSystem>();
  input.TapButton(engine::InputSystem::kAnyButton);
  s.Frames(1);  // nothing plays yet: the tap is lost with its frame
  s.player->Play();
  // A tap of a named button must not count as the any-button tap that the skipper listens for.
  input.TapButton("Pickup");
  s.Frames(1);
  EXPECT_TRUE(s.player->IsPlaying());
  input.TapButton(engine::InputSystem::kAnyButton);
  s.Frames(1);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_TRUE(s.player->Skipped());
}

TEST(CutsceneAim, FacesItsTargetAtOnceThenEasesRoundAsItMoves) {
  Scene s;
  s.prop->GetTransform().SetPosition({0, 0, 10});
  auto* camera = s.world.CreateObject("Camera");
  // Kept inactive while the target and damping are set, because activation is the moment when the
  // camera turns to its target without easing.
  camera->SetActive(false);
  auto* aim = camera->AddComponent<engine::CutsceneAim>();
  aim->target = &s.prop->GetTransform();
  aim->damping = 0.5f;
  camera->SetActive(true);
  EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), engine::kForward), 1, 1e-5f);
  s.prop->GetTransform().SetPosition({10, 0, 0});
  s.Frames(1, 0.1);
  // The target moved from straight ahead to the right, a 90 degree turn. One 0.1 s step must cover
  // part of it: under 89 degrees left shows movement, over 45 shows damping.
  float partway = engine::Angle(camera->GetTransform().Forward(), engine::kRight);
  EXPECT_GT(partway, 45.0f);
  EXPECT_LT(partway, 89.0f);
  s.Frames(40, 0.1);
  EXPECT_NEAR(engine::Angle(camera->GetTransform().Forward(), engine::kRight), 0, 0.1f);
  // Two in the picture: it looks half way between them.
  auto* other = s.world.CreateObject("Other");
  other->GetTransform().SetPosition({0, 0, 10});
  aim->alsoTarget = &other->GetTransform();
  // Zero damping turns at once, so one frame is enough. The middle of (10, 0, 0) and (0, 0, 10) is
  // (5, 0, 5), in the direction {1, 0, 1}.
  aim->damping = 0;
  s.Frames(1, 0.1);
  EXPECT_NEAR(engine::Angle(camera->GetTransform().Forward(), {1, 0, 1}), 0, 0.01f);
}

}  // namespace cutscene_test
