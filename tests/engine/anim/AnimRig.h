#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClipBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace anim_test {

// Writes every animation event it receives as "Name" or "Name:argument".
class EventJournal : public engine::Component {
  SKEETER_TYPE(EventJournal, engine::Component)
 public:
  std::vector<std::string> calls;
  void OnStep() { calls.push_back("OnStep"); }
  void OnStart() { calls.push_back("OnStart"); }
  void OnEnd() { calls.push_back("OnEnd"); }
  void OnHit(int strength) { calls.push_back("OnHit:" + std::to_string(strength)); }
  void Say(const std::string& text) { calls.push_back("Say:" + text); }
  int Count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
};

// Runs a test's reaction when an animation event calls "Cue".
class Reactor : public engine::Component {
  SKEETER_TYPE(Reactor, engine::Component)
 public:
  std::function<void()> onCue;
  void Cue() {
    if (onCue) onCue();
  }
};

// An animated object with an arm below it, a journal for its events and a log capture.
struct Rig {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  engine::GameObject* body = world.CreateObject("Body");
  engine::GameObject* arm = world.CreateObject("Arm", &body->GetTransform());
  engine::Animator* animator = body->AddComponent<engine::Animator>();
  EventJournal* journal = body->AddComponent<EventJournal>();
  Reactor* reactor = body->AddComponent<Reactor>();

  void Use(std::shared_ptr<engine::AnimatorController> c) { animator->SetController(std::move(c)); }
  engine::Vec3 ArmPosition() const { return arm->GetTransform().LocalPosition(); }
  void Frames(int n, double dt = 0.125) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
};

// A clip that holds the arm at x.
inline std::shared_ptr<engine::AnimationClip> ArmAt(float x, float length = 1) {
  return engine::AnimationClipBuilder("arm at " + std::to_string(x))
      .Length(length)
      .Position("Arm", {{0, {x, 0, 0}}, {length, {x, 0, 0}}})
      .Build();
}

}  // namespace anim_test
