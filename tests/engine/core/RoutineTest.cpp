/*
 * Checks when a routine starts, resumes and ends. Host's routines append to its log around their
 * waits, and the tests drive the world frame by frame with chosen lengths, then compare the log
 * with what should have run by then. StartRoutine runs the body at once up to its first wait;
 * after that it moves on as frames run, until it returns, is stopped, or loses its object to
 * deactivation or destruction.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::NextFrame;
using engine::Routine;
using engine::World;

namespace {

struct Host : engine::Component {
  SKEETER_TYPE(Host, engine::Component)
 public:
  std::vector<std::string> log;

  Routine Steps() {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("frame");
    co_await engine::WaitSeconds{1.0};
    log.push_back("seconds");
  }
  Routine GameWait(double s) {
    co_await engine::WaitSeconds{s};
    log.push_back("game");
  }
  Routine RealWait(double s) {
    co_await engine::WaitRealSeconds{s};
    log.push_back("real");
  }
  Routine Forever() {
    while (true) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
  // Not a coroutine itself: it hands on the one that Forever makes, and serves as the routine that
  // can be started by its registered name.
  Routine Named() { return Forever(); }
};

SKEETER_REGISTER(Host) {
  t.Routine("Named", &Host::Named);
}

int CountOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(Routines, RunToFirstWaitAtOnceThenOnFrames) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  auto handle = h->StartRoutine(h->Steps());
  EXPECT_EQ(h->log, (std::vector<std::string>{"start"}));
  world.RunFrame(0.1);
  EXPECT_EQ(h->log.back(), "frame");
  // The wait starts at 0.1 s and is due at 1.1 s, so nine more frames, reaching 1.0 s, must not
  // end it and the tenth must.
  for (int i = 0; i < 9; ++i) world.RunFrame(0.1);
  EXPECT_EQ(h->log.back(), "frame");
  EXPECT_TRUE(h->IsRoutineRunning(handle));
  world.RunFrame(0.1);
  EXPECT_EQ(h->log.back(), "seconds");
  EXPECT_FALSE(h->IsRoutineRunning(handle));
}

TEST(Routines, TimeScaleZeroHoldsGameWaitsButNotRealOnes) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  h->StartRoutine(h->GameWait(0.5));
  h->StartRoutine(h->RealWait(0.5));
  world.GetTime().SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.RunFrame(0.1);
  EXPECT_EQ(h->log, (std::vector<std::string>{"real"}));
  world.GetTime().SetTimeScale(1);
  // The ten paused frames counted nothing towards the game wait, so it still needs its full 0.5 s;
  // six frames give 0.6 s.
  for (int i = 0; i < 6; ++i) world.RunFrame(0.1);
  EXPECT_EQ(h->log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routines, EveryWaitKindResumesAtItsPhase) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  bool flag = false;
  std::vector<std::string>& log = h->log;
  // Each entry holds the frame in which its wait ended, and "+" means the body resumed inside a
  // fixed step.
  auto body = [&]() -> Routine {
    co_await engine::EndOfFrame{};
    log.push_back("end:" + std::to_string(world.GetTime().FrameCount()));
    co_await engine::NextFixedStep{};
    log.push_back("fixed:" + std::to_string(world.GetTime().FrameCount()) +
                  (world.GetTime().InFixedStep() ? "+" : "-"));
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("until:" + std::to_string(world.GetTime().FrameCount()));
  };
  world.RunFrame(0.0);  // frame 1
  h->StartRoutine(body);
  world.RunFrame(0.0);   // frame 2: end of frame; no fixed step (no time)
  world.RunFrame(0.0);   // frame 3
  world.RunFrame(0.02);  // frame 4: a fixed step
  world.RunFrame(0.0);   // frame 5
  // Set between frames: frame 5 still found it false, so frame 6 is the first that can let the
  // wait go.
  flag = true;
  world.RunFrame(0.0);  // frame 6
  EXPECT_EQ(log, (std::vector<std::string>{"end:2", "fixed:4+", "until:6"}));
}

TEST(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  auto outer = [&]() -> Routine {
    co_await h->StartRoutine(h->GameWait(0.3));
    h->log.push_back("after");
  };
  h->StartRoutine(outer);
  // 0.2 s is short of the inner 0.3 s wait; the three frames after it pass that point.
  for (int i = 0; i < 2; ++i) world.RunFrame(0.1);
  EXPECT_TRUE(h->log.empty());
  for (int i = 0; i < 3; ++i) world.RunFrame(0.1);
  EXPECT_EQ(h->log, (std::vector<std::string>{"game", "after"}));
}

TEST(Routines, StopByHandleNameAndAll) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  auto a = h->StartRoutine(h->Forever(), "a");
  auto b = h->StartRoutine("Named");
  auto c = h->StartRoutine(h->Forever());
  ASSERT_TRUE(b.Valid());
  EXPECT_EQ(CountOf(h->log, "tick"), 3);
  h->StopRoutine(a);
  // Named and c still tick, so 3 grows to 5; once Named is stopped too, c alone makes it 6.
  world.RunFrame(0.0);
  EXPECT_EQ(CountOf(h->log, "tick"), 5);
  h->StopRoutine(std::string_view("Named"));
  world.RunFrame(0.0);
  EXPECT_EQ(CountOf(h->log, "tick"), 6);
  EXPECT_FALSE(h->IsRoutineRunning(b));
  h->StopAllRoutines();
  world.RunFrame(0.0);
  EXPECT_EQ(CountOf(h->log, "tick"), 6);
  EXPECT_FALSE(h->IsRoutineRunning(c));
}

TEST(Routines, UnknownRoutineNameIsAnError) {
  World world = QuietWorld();
  int errors = 0;
  world.GetLog().AddSink(
      [&](engine::LogLevel l, std::string_view) { errors += l == engine::LogLevel::Error; });
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  EXPECT_FALSE(h->StartRoutine(std::string_view("Nope")).Valid());
  EXPECT_EQ(errors, 1);
}

TEST(Routines, EndWhenTheirObjectIsDeactivatedOrDestroyed) {
  World world = QuietWorld();
  auto* parent = world.CreateObject("p");
  auto* h = world.CreateObject("h", &parent->GetTransform())->AddComponent<Host>();
  auto r = h->StartRoutine(h->Forever());
  h->SetEnabled(false);  // a disabled component keeps its routines
  world.RunFrame(0.0);
  EXPECT_TRUE(h->IsRoutineRunning(r));
  parent->SetActive(false);  // deactivating an ancestor ends them
  EXPECT_FALSE(h->IsRoutineRunning(r));
  parent->SetActive(true);
  auto r2 = h->StartRoutine(h->Forever());
  world.Destroy(parent);
  world.RunFrame(0.0);
  // h went with its parent, so the handle is looked up in the world and not through h.
  EXPECT_FALSE(world.Routines().IsRunning(r2));
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST(Routines, CannotStartOnInactiveObject) {
  World world = QuietWorld();
  auto* o = world.CreateObject("h");
  auto* h = o->AddComponent<Host>();
  o->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(h->Forever()).Valid());
  // Forever logs before its first wait, so an empty log shows the refused routine never began.
  EXPECT_TRUE(h->log.empty());
}

TEST(Routines, StoppingItselfFromInsideIsSafe) {
  World world = QuietWorld();
  auto* h = world.CreateObject("h")->AddComponent<Host>();
  auto body = [&]() -> Routine {
    co_await NextFrame{};
    // The stop reaches the routine that is making the call, so its coroutine frame has to last
    // until the next wait.
    h->StopAllRoutines();
    h->log.push_back("still here");  // runs to the next wait, then never again
    co_await NextFrame{};
    h->log.push_back("never");
  };
  h->StartRoutine(body);
  world.RunFrame(0.0);
  world.RunFrame(0.0);
  EXPECT_EQ(h->log, (std::vector<std::string>{"still here"}));
}
