/*
 * Measures how long one world frame takes while 100 humans animate on two layers. One controller
 * is built up front and shared by every body, and each body is assembled from the paths in kParts.
 * Parameters set just before a frame drive the state changes, and footstep events in the walk clip
 * are counted by Feet. Clips, parts and events are tied together by plain strings, so renaming one
 * means renaming its counterparts.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationClipBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"

namespace {

using engine::AnimationClipBuilder;
using engine::AnimatorConditionMode;

// Counts footsteps, as a human's step sounds would.
struct Feet : engine::Component {
  SKEETER_TYPE(Feet, engine::Component)
 public:
  long steps = 0;
  void OnStep() { ++steps; }
};
// The walk clip refers to this method by the string "OnStep", so the two must stay the same.
SKEETER_REGISTER(Feet) {
  t.Method("OnStep", &Feet::OnStep);
}

// Parents come before their children, because the benchmark finds a part's parent by path at the
// moment it creates the part.
const char* const kParts[] = {"Hips",           "Hips/LegL",       "Hips/LegR",
                              "Hips/Chest",     "Hips/Chest/ArmL", "Hips/Chest/ArmR",
                              "Hips/Chest/Head"};

// A human of simple parts: legs swing on the base layer, arms on an upper-body layer.
std::shared_ptr<engine::AnimatorController> HumanController() {
  // The legs swing in opposite phase, and both step events fall where the hips are highest, at
  // 0.25 and 0.75.
  auto walk = AnimationClipBuilder("walk")
                  .Length(1)
                  .Swing("Hips/LegL", {-30, 0, 0}, {30, 0, 0})
                  .Swing("Hips/LegR", {30, 0, 0}, {-30, 0, 0})
                  .Position("Hips", {{0, {0, 1, 0}},
                                     {0.25f, {0, 1.05f, 0}},
                                     {0.5f, {0, 1, 0}},
                                     {0.75f, {0, 1.05f, 0}},
                                     {1, {0, 1, 0}}})
                  .Event(0.25f, "OnStep")
                  .Event(0.75f, "OnStep")
                  .Build();
  auto idle =
      AnimationClipBuilder("idle").Length(2).Swing("Hips/Chest", {0, 0, 0}, {3, 0, 0}).Build();
  auto swat =
      AnimationClipBuilder("swat")
          .Length(0.6f)
          .Loop(false)
          .Rotation("Hips/Chest/ArmR", {{0, {0, 0, 0}}, {0.3f, {-120, 0, 0}}, {0.6f, {0, 0, 0}}})
          .Build();
  auto chase =
      AnimationClipBuilder("chase arms")
          .Length(0.8f)
          .Swing("Hips/Chest/ArmL", {-40, 0, 0}, {40, 0, 0})
          .Swing("Hips/Chest/ArmR", {40, 0, 0}, {-40, 0, 0})
          .Rotation("Hips/Chest/Head", {{0, {0, -10, 0}}, {0.4f, {0, 10, 0}}, {0.8f, {0, -10, 0}}})
          .Build();
  // Both base transitions test the same threshold, 0.1, so the speeds 0 and 1 set by the benchmark
  // fall clearly on either side. A swat needs the trigger to start but returns to the chase by
  // exit time alone.
  return engine::AnimatorControllerBuilder("bench human")
      .Float("xSpeed")
      .Trigger("Attack")
      .Int("TaskNo", -1)
      .Layer("Base")
      .State("Idle", idle)
      .State("Walk", walk)
      .Transition("Idle", "Walk", 0.2f)
      .When("xSpeed", AnimatorConditionMode::Greater, 0.1f)
      .Transition("Walk", "Idle", 0.2f)
      .When("xSpeed", AnimatorConditionMode::Less, 0.1f)
      .Layer("UpperBody", 1)
      .State("Chase", chase)
      .State("Swat", swat)
      .Once()
      .AnyState("Swat", 0.1f)
      .When("Attack")
      .Transition("Swat", "Chase", 0.1f)
      .ExitTime(0.9f)
      .Build();
}

// 100 animated humans with two layers each; every frame some speeds change and some swat.
void BM_Animators100TwoLayers(benchmark::State& state) {
  engine::WorldOptions options;
  options.echoLogToStderr = false;
  engine::World world(options);
  auto controller = HumanController();
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 100; ++i) {
    auto* body = world.CreateObject("Human");
    for (const char* part : kParts) {
      std::string path = part;
      auto slash = path.rfind('/');
      // For "Hips/Chest/ArmL" the last slash is at index 10, giving the parent "Hips/Chest" and
      // the name "ArmL". "Hips" has no slash and hangs from the body itself.
      engine::Transform* parent = slash == std::string::npos
                                      ? &body->GetTransform()
                                      : body->GetTransform().Find(path.substr(0, slash));
      world.CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    }
    body->AddComponent<Feet>();
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetController(controller);
    animators.push_back(animator);
  }
  // An untimed frame first, so that first-frame work stays out of the figure.
  world.RunFrame(1.0 / 60);
  long frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < animators.size(); ++i) {
      // Adding the index staggers the changes: animator 0 switches on frame 0, animator 99 on
      // frame 21, and no two switch on the same frame.
      if ((frame + static_cast<long>(i)) % 120 == 0) {
        animators[i]->SetFloat("xSpeed", animators[i]->GetFloat("xSpeed") > 0.5f ? 0.0f : 1.0f);
      }
      // With a period of 90 for 100 animators, one or two swat on each frame; on frame 0 they are
      // animators 0 and 90.
      if ((frame + static_cast<long>(i)) % 90 == 0) animators[i]->SetTrigger("Attack");
    }
    world.RunFrame(1.0 / 60);
    ++frame;
  }
  long steps = 0;
  for (auto* a : animators) steps += a->GetComponent<Feet>()->steps;
  state.counters["animators"] =
      static_cast<double>(world.GetSystem<engine::AnimationSystem>().AnimatorCount());
  state.counters["events/frame"] = static_cast<double>(steps) / static_cast<double>(frame);
}
BENCHMARK(BM_Animators100TwoLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
