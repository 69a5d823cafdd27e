#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Makes controllers in code. States and transitions go into the layer started last;
// conditions and timing go to the transition added last:
//   auto c = AnimatorControllerBuilder("human").Float("xSpeed").Trigger("Attack")
//                .Layer("Base").State("Idle", idle).State("Walk", walk)
//                .Transition("Idle", "Walk", 0.1f).When("xSpeed", AnimatorConditionMode::Greater,
//                0.1f) .AnyState("Attack").When("Attack") .Build();
class AnimatorControllerBuilder {
 public:
  // The name doubles as the controller's asset path in log lines.
  explicit AnimatorControllerBuilder(std::string name);

  AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0);
  AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(std::string name);

  AnimatorControllerBuilder& Layer(std::string name, float weight = 1);
  // A state of the current layer; the controller keeps the clip alive.
  AnimatorControllerBuilder& State(std::string name, std::shared_ptr<AnimationClip> clip = nullptr,
                                   float speed = 1);
  // A 1D blend tree on a float parameter: each motion is a clip and the value where it plays
  // alone. The controller keeps the clips alive.
  struct Motion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0;
  };
  AnimatorControllerBuilder& BlendTree(std::string name, std::string parameter,
                                       std::vector<Motion> motions, float speed = 1);
  // The current layer moves only these paths and what lies below them.
  AnimatorControllerBuilder& Mask(std::vector<std::string> paths);
  // The last state added plays once instead of looping.
  AnimatorControllerBuilder& Once();
  AnimatorControllerBuilder& DefaultState(std::string name);

  // A transition between states of the current layer (they may be added later).
  AnimatorControllerBuilder& Transition(std::string from, std::string to, float duration = 0);
  AnimatorControllerBuilder& AnyState(std::string to, float duration = 0);
  AnimatorControllerBuilder& When(std::string parameter, AnimatorConditionMode mode,
                                  float threshold = 0);
  // A bool that is true or a trigger that is set.
  AnimatorControllerBuilder& When(std::string parameter);
  AnimatorControllerBuilder& ExitTime(float normalized);
  AnimatorControllerBuilder& Offset(float normalized);
  AnimatorControllerBuilder& ToSelf(bool allowed = true);

  // The compiled controller; what did not resolve is in its Problems().
  std::shared_ptr<AnimatorController> Build();

 private:
  struct Pending {
    size_t layer = 0;
    std::string from;  // empty: any state
    AnimatorTransition transition;
  };
  AnimatorControllerBuilder& Parameter(std::string name, AnimatorParameterKind kind, CallArg def);
  AnimatorLayer& CurrentLayer();
  AnimatorTransition* LastTransition();

  std::string _name;
  std::shared_ptr<AnimatorController> _controller;
  std::vector<Pending> _pending;
};

}  // namespace engine
