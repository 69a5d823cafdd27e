/*
 * Times the component layer of the physics engine, where colliders follow the transforms of their
 * game objects. Room builds 300 colliders and runs one fixed step in its constructor, so the first
 * step over the new objects is not timed. Both benchmarks then move the twenty spheres in each
 * iteration; one runs the full fixed step and the other only the transform sync, so the two times
 * can be compared.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Component;
using engine::PhysicsSystem;
using engine::Ref;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Transform;
using engine::Vec3;

constexpr int kColliders = 300;
constexpr int kMovers = 20;
constexpr int kTriggers = 5;

// Counts the trigger messages its object gets.
class MessageCounter : public Component {
 public:
  // The count belongs to the caller and is shared by all the volumes' counters, so it must outlive
  // the messages. Room passes the address of its own member, so a Room must not be copied or
  // moved.
  explicit MessageCounter(int64_t* count) : _count(count) {}
  void OnTriggerEnter(Collider&) override { ++*_count; }
  void OnTriggerStay(Collider&) override { ++*_count; }
  void OnTriggerExit(const Ref<Collider>&) override { ++*_count; }

 private:
  int64_t* _count;
};

// A room of static boxes on a 15 x 15 m grid, five trigger volumes across it and twenty
// kinematic spheres flying circles through them, all moved by their transforms.
struct Room {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();
  std::vector<Transform*> movers;
  int64_t messages = 0;

  Room() {
    // 300 - 20 - 5 = 275 props, laid out in rows of 17 one metre apart: 16 full rows and a last
    // one of 3.
    int statics = kColliders - kMovers - kTriggers;
    for (int i = 0; i < statics; ++i) {
      auto* box = world.CreateObject("Prop")->AddComponent<BoxCollider>();
      box->GetTransform().SetPosition({float(i % 17) - 8.0f, 0.3f, float(i / 17) - 8.0f});
      box->size = Vec3(0.4f);
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto* volume = world.CreateObject("Volume")->AddComponent<BoxCollider>();
      volume->isTrigger = true;
      volume->size = {2, 2, 2};
      volume->GetTransform().SetPosition({3.0f * float(i) - 6.0f, 1.5f, 0});
      volume->GetGameObject().AddComponent<MessageCounter>(&messages);
    }
    for (int i = 0; i < kMovers; ++i) {
      auto* flyer = world.CreateObject("Flyer")->AddComponent<SphereCollider>();
      flyer->radius = 0.1f;
      flyer->GetGameObject().SetTag("Animal");
      flyer->GetGameObject().AddComponent<Rigidbody>()->isKinematic = true;
      movers.push_back(&flyer->GetTransform());
    }
    Move(0);
    physics.FixedStep();
  }

  void Move(int step) {
    for (size_t i = 0; i < movers.size(); ++i) {
      // The spheres are 0.3 rad apart and advance 0.01 rad per step, so a lap takes about 628
      // steps. The doubled angle in z makes the path a figure of eight, at the height of the
      // volumes' centres.
      float a = 0.01f * float(step) + 0.3f * float(i);
      movers[i]->SetPosition({6.5f * std::cos(a), 1.5f, 1.5f * std::sin(2 * a)});
    }
  }
};

void BM_PhysicsSystemFixedStep300(benchmark::State& state) {
  Room room;
  int step = 1;
  for (auto _ : state) {
    room.Move(step++);
    room.physics.FixedStep();
  }
  // step starts at 1 and grows once per iteration, so it also counts the constructor's step, whose
  // messages are in the total.
  state.counters["messagesPerStep"] = double(room.messages) / double(step);
  state.counters["colliders"] = double(room.physics.ColliderCount());
}
BENCHMARK(BM_PhysicsSystemFixedStep300);

// The share of the step spent keeping the scene in line with the components.
void BM_PhysicsSystemSync300(benchmark::State& state) {
  Room room;
  int step = 1;
  for (auto _ : state) {
    room.Move(step++);
    room.physics.SyncTransforms();
  }
}
BENCHMARK(BM_PhysicsSystemSync300);

}  // namespace
