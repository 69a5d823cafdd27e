#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/core/Field.h"

namespace engine {

struct PlayheadStep;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
SKEETER_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// Where a layer's state machine stands.
struct AnimatorStateInfo {
  std::string_view name;     // empty when there is no such state
  float normalizedTime = 0;  // unwrapped: 2.25 is a quarter into the third pass
  float length = 0;          // seconds of one pass
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Runs an AnimatorController on its object: parameters, layers with weights, states with
// transitions, clips that move child transforms and call methods by name at their events.
// The animation system steps it each frame after the components' Update, in game time
// (unscaled with UnscaledTime); `speed` 0 freezes time, transitions and events. Parameters
// and states persist while the component is disabled. Unknown names are logged once.
class Animator : public Component {
  SKEETER_TYPE(Animator, Component)

 public:
  // Play() without a time leaves a state that is already playing where it is.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Ref<AnimatorController> controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // A new controller starts over: parameters at their defaults, layers in default states.
  void SetController(Ref<AnimatorController> c) { controller = std::move(c); }
  // For controllers made in code: the animator keeps this one alive.
  void SetController(std::shared_ptr<AnimatorController> c);
  AnimatorController* Controller() const { return controller.Get(); }
  // Finds the animated parts again (after parts were added or renamed); parameters and
  // states stay as they are.
  void Rebind();

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  // Bools, and whether a trigger is set.
  bool GetBool(std::string_view name);
  bool HasParameter(std::string_view name);
  // Float when there is no such parameter.
  AnimatorParameterKind ParameterKind(std::string_view name);

  int LayerCount();
  // -1 when there is no such layer.
  int GetLayerIndex(std::string_view name);
  std::string_view GetLayerName(int layer);
  float GetLayerWeight(int layer);
  // Clamped to 0..1; the first layer counts in full whatever its weight.
  void SetLayerWeight(int layer, float weight);

  // Jumps to a state (layer -1: the first layer that has it), ending any cross-fade.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Fades into a state from its start over `duration` seconds.
  void CrossFade(std::string_view state, float duration, int layer = -1);

  AnimatorStateInfo GetCurrentStateInfo(int layer);
  // The state a cross-fade leads to; empty info when the layer is not fading.
  AnimatorStateInfo GetNextStateInfo(int layer);
  std::string_view CurrentStateName(int layer) { return GetCurrentStateInfo(layer).name; }
  float NormalizedTime(int layer) { return GetCurrentStateInfo(layer).normalizedTime; }
  bool IsInTransition(int layer);

  // One frame of `deltaTime` seconds before `speed`; the animation system calls it.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerPlay {
    float weight = 1;
    int state = -1;
    double time = 0;    // seconds into the state, unwrapped
    bool fresh = true;  // entered and not yet advanced: cues at its start are still due
    double spanFrom = 0, spanTo = 0;  // normalized span of the last advance, for exit times
    bool advanced = false;
    int next = -1;
    double nextTime = 0;
    bool nextFresh = true;
    float fadeElapsed = 0;
    float fadeDuration = 0;
  };

  // Binds the controller when it changed; false when there is none.
  bool Ready();
  void Bind(AnimatorController& c);
  int FindParameter(std::string_view name, AnimatorParameterKind kind, bool triggerReadsAsBool);
  int CheckLayer(int layer, std::string_view what);
  int FindState(std::string_view state, int& layer);
  const AnimatorController::State* StateAt(int layer, int state) const;
  int LayerOf(const LayerPlay& play) const;
  AnimatorStateInfo InfoOf(int layer, int state, double time) const;

  void EnterState(LayerPlay& play, int state, float normalizedTime);
  void StartFade(LayerPlay& play, int state, float duration, float normalizedOffset);
  void EvaluateTransitions(size_t layer);
  bool Holds(const AnimatorController::Transition& t, const LayerPlay& play) const;
  bool ExitTimeReached(const AnimatorController::Transition& t, const LayerPlay& play) const;
  void Fire(LayerPlay& play, const AnimatorController::Transition& t);
  void Advance(size_t layer, double seconds);
  // Moves one state's play head, firing the events it passes; returns the new time.
  double AdvanceState(const AnimatorController::State& state, double time, bool fresh,
                      double seconds);
  AnimatorController::Blend BlendOf(const AnimatorController::State& state) const;
  // Fires the events the step passes; `toState` turns their times into the state's seconds.
  void FireEvents(const PlayheadStep& step, const AnimationClip& clip,
                  const std::vector<ClipEvent>& events, float toState);
  void FireEvent(const AnimationClip& clip, const ClipEvent& event);
  void ApplyPose();
  void Report(const std::string& text);

  AnimatorController* _bound = nullptr;  // valid while _boundRef is
  Ref<AnimatorController> _boundRef;
  std::shared_ptr<AnimatorController> _owned;
  std::vector<float> _values;  // one per parameter; bools and triggers 0 or 1
  std::vector<LayerPlay> _layers;
  AnimatorPose _pose;
  std::vector<AnimatorPose::LayerSample> _layerSamples;  // this frame's, kept to reuse its memory
  bool _poseDirty = false;
  bool _stepping = false;
  bool _stepCut = false;  // an event switched this animator off or changed its controller
  uint64_t _jumps = 0;    // counts state changes, so an advance knows an event moved it
};

}  // namespace engine
