/*
 * Checks scheduling calls and starting routines by member pointer or lambda, next to the forms
 * that go by registered name. A registered method answers to both, so a call scheduled or a
 * routine started one way can be cancelled or stopped the other way, while an unregistered one is
 * reached by its pointer. Bell's counters and log show what really ran.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::NextFrame;
using engine::Routine;
using engine::World;
using testing_support::LogCapture;
using testing_support::QuietWorld;

namespace {

struct Bell : engine::Component {
  SKEETER_TYPE(Bell, engine::Component)
 public:
  int rings = 0, knocks = 0;
  std::vector<std::string> log;
  void Ring() { ++rings; }
  void Knock() { ++knocks; }  // not registered: typed calls still reach it
  Routine Chime() {
    while (true) {
      log.push_back("chime");
      co_await NextFrame{};
    }
  }
  Routine Toll(int times, std::string word) {
    for (int i = 0; i < times; ++i) {
      log.push_back(word);
      co_await NextFrame{};
    }
  }
};

SKEETER_REGISTER(Bell) {
  t.Method("Ring", &Bell::Ring);
  t.Routine("Chime", &Bell::Chime);
}

struct Other : engine::Component {
  void Poke() {}
};

}  // namespace

TEST(TypedCalls, InvokeByMemberPointerMeetsTheByNameForm) {
  World world = QuietWorld();
  auto* bell = world.CreateObject("b")->AddComponent<Bell>();
  bell->Invoke(&Bell::Ring, 0.2f);
  EXPECT_TRUE(bell->IsInvoking(&Bell::Ring));
  EXPECT_TRUE(bell->IsInvoking("Ring"));  // data sees it under its registered name
  world.RunFrame(0.1);
  EXPECT_EQ(bell->rings, 0);
  world.RunFrame(0.1);
  EXPECT_EQ(bell->rings, 1);
  EXPECT_FALSE(bell->IsInvoking(&Bell::Ring));

  // Scheduled by name, cancelled by member pointer, and the other way round.
  bell->Invoke("Ring", 0.1f);
  bell->CancelInvoke(&Bell::Ring);
  bell->Invoke(&Bell::Ring, 0.1f);
  bell->CancelInvoke("Ring");
  // Both calls were due at 0.3 s and this frame ends at 0.4 s, so a cancel that failed would show
  // in rings.
  world.RunFrame(0.2);
  EXPECT_EQ(bell->rings, 1);
}

TEST(TypedCalls, UnregisteredMethodsRunAndCancelByPointerOnly) {
  World world = QuietWorld();
  auto* bell = world.CreateObject("b")->AddComponent<Bell>();
  // A delay of 0 adds a call at the start, so 0.2 s at this rate gives three calls, not two.
  bell->InvokeRepeating(&Bell::Knock, 0, 0.1f);
  EXPECT_TRUE(bell->IsInvoking(&Bell::Knock));
  EXPECT_FALSE(bell->IsInvoking(&Bell::Ring));
  world.RunFrame(0.1);
  world.RunFrame(0.1);
  EXPECT_EQ(bell->knocks, 3);  // at 0, 0.1 and 0.2
  bell->CancelInvoke(&Bell::Knock);
  world.RunFrame(0.1);
  EXPECT_EQ(bell->knocks, 3);
}

TEST(TypedCalls, AMethodOfAnotherTypeIsRefused) {
  World world = QuietWorld();
  LogCapture log(world.GetLog());
  auto* o = world.CreateObject("b");
  auto* bell = o->AddComponent<Bell>();
  o->AddComponent<Other>();
  // Poke belongs to a sibling component, not to Bell, and the pointer does compile here, so the
  // refusal happens at run time.
  bell->Invoke(&Other::Poke, 0);
  EXPECT_FALSE(bell->IsInvoking());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(TypedCalls, RoutinesStartAndStopByMemberPointer) {
  World world = QuietWorld();
  auto* bell = world.CreateObject("b")->AddComponent<Bell>();
  bell->StartRoutine(&Bell::Chime);
  // Arguments after the pointer go to Toll, which is not registered.
  bell->StartRoutine(&Bell::Toll, 5, std::string("dong"));
  EXPECT_TRUE(bell->IsRoutineRunning(&Bell::Chime));
  EXPECT_TRUE(bell->IsRoutineRunning(&Bell::Toll));
  bell->StopRoutine(&Bell::Toll);
  EXPECT_FALSE(bell->IsRoutineRunning(&Bell::Toll));
  EXPECT_TRUE(bell->IsRoutineRunning(&Bell::Chime));
  bell->StopRoutine(std::string_view("Chime"));  // its registered name reaches it too
  EXPECT_FALSE(bell->IsRoutineRunning(&Bell::Chime));
  // Each routine logged once on starting and was stopped before this frame, so nothing more is
  // added.
  world.RunFrame(0.1);
  EXPECT_EQ(bell->log, (std::vector<std::string>{"chime", "dong"}));

  bell->StartRoutine(std::string_view("Chime"));  // by name, stopped by pointer
  bell->StopRoutine(&Bell::Chime);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST(TypedCalls, LambdaRoutinesKeepTheirCaptures) {
  World world = QuietWorld();
  auto* bell = world.CreateObject("b")->AddComponent<Bell>();
  // The lambda is a temporary and its capture a copy: both must live in the routine.
  bell->StartRoutine(
      [bell, word = std::string("ding-a-ling-a-long-enough-to-allocate")](int n) -> Routine {
        for (int i = 0; i < n; ++i) {
          co_await NextFrame{};
          bell->log.push_back(word);
        }
      },
      2);
  // Each pass waits before it logs, so two frames give two entries and the third shows that the
  // routine has ended.
  for (int i = 0; i < 3; ++i) world.RunFrame(0.1);
  EXPECT_EQ(bell->log.size(), 2u);
  EXPECT_EQ(bell->log.back(), "ding-a-ling-a-long-enough-to-allocate");
}

TEST(TypedCalls, ARoutineMadeByCallingALambdaIsRefused) {
  World world = QuietWorld();
  LogCapture log(world.GetLog());
  auto* bell = world.CreateObject("b")->AddComponent<Bell>();
  int n = 3;
  // Calling the lambda leaves the routine reading bell and n from a temporary that is gone once
  // this statement ends, so the result is refused.
  auto handle = bell->StartRoutine([bell, n]() -> Routine {
    co_await NextFrame{};
    bell->rings = n;
  }());
  EXPECT_FALSE(handle.Valid());
  EXPECT_TRUE(log.Contains("pass the lambda itself"));
  world.RunFrame(0.1);
  // A 3 here would mean the refused body had run.
  EXPECT_EQ(bell->rings, 0);
}
