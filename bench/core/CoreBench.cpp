/*
 * Measures three basic costs of the engine core: a frame over many mostly idle objects, resuming
 * coroutines, and raising an event. The two world benchmarks time RunFrame with a fixed step, so
 * each iteration advances the same game time on any machine.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += GetWorld().GetTime().DeltaTime(); }
};

struct Still : engine::Component {};

engine::WorldOptions Quiet() {
  engine::WorldOptions o;
  o.echoLogToStderr = false;
  return o;
}

// 10,000 objects in small hierarchies, 1,000 of them with a component that updates.
void BM_WorldFrameIdle10kObjects1kUpdating(benchmark::State& state) {
  engine::World world(Quiet());
  for (int i = 0; i < 1000; ++i) {
    // One root with nine children makes ten objects, so 1,000 rounds give 10,000, and only the
    // roots carry a component that overrides Update.
    auto* root = world.CreateObject("root");
    root->AddComponent<Spinner>();
    for (int k = 0; k < 9; ++k)
      world.CreateObject("child", &root->GetTransform())->AddComponent<Still>();
  }
  world.RunFrame(1.0 / 60);
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_WorldFrameIdle10kObjects1kUpdating)->Unit(benchmark::kMicrosecond);

struct Waiter : engine::Component {
  long resumes = 0;
  // Never finishes, so every started routine stays alive for the whole run.
  engine::Routine Loop() {
    while (true) {
      ++resumes;
      co_await engine::NextFrame{};
    }
  }
};

void BM_RoutinesResume1000PerFrame(benchmark::State& state) {
  engine::World world(Quiet());
  auto* o = world.CreateObject("host");
  auto* w = o->AddComponent<Waiter>();
  // All 1,000 routines belong to one component and raise the same counter, which therefore gives
  // the total number of items processed.
  for (int i = 0; i < 1000; ++i) w->StartRoutine(w->Loop());
  for (auto _ : state) world.RunFrame(1.0 / 60);
  state.SetItemsProcessed(w->resumes);
}
BENCHMARK(BM_RoutinesResume1000PerFrame)->Unit(benchmark::kMicrosecond);

struct Handler {
  int hits = 0;
  void On(int v) { hits += v; }
};

void BM_EventRaiseWith10Handlers(benchmark::State& state) {
  engine::Event<int> e;
  Handler handlers[10];
  for (auto& h : handlers) e.Add(&h, &Handler::On);
  for (auto _ : state) e.Raise(1);
  // Reading a result here keeps the compiler from dropping the handlers' additions as unused.
  benchmark::DoNotOptimize(handlers[9].hits);
}
BENCHMARK(BM_EventRaiseWith10Handlers);

}  // namespace
