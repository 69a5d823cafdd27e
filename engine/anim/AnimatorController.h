#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BoundArgument.h"
#include "engine/core/Asset.h"
#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };
SKEETER_ENUM(AnimatorParameterKind, Float, Int, Bool, Trigger)

// If / IfNot test a bool or trigger; Trigger tests a trigger (the same as If on one).
enum class AnimatorConditionMode { Greater, Less, Equals, NotEquals, If, IfNot, Trigger };
SKEETER_ENUM(AnimatorConditionMode, Greater, Less, Equals, NotEquals, If, IfNot, Trigger)

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Float;
  BoundArgument defaultValue;  // a number or a boolean; none is 0 / false
  SKEETER_RECORD(AnimatorParameter)
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  SKEETER_RECORD(AnimatorCondition)
};

// A move to another state of the same layer, when every condition holds (and, with an exit
// time, once the state has played that far). Its triggers are consumed when it fires.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized: 0.75 is three quarters of a pass
  float duration = 0;                // seconds of cross-fade
  float offset = 0;                  // normalized time the destination starts at
  bool canTransitionToSelf = false;  // for any-state transitions
  SKEETER_RECORD(AnimatorTransition)
};

// A call made when a state passes a point of its clip: at `time` seconds, or at the clip's
// mark of that name (a model's clip carries marks from its file). For clips that come from
// model files, whose own events cannot be written in data.
struct AnimatorStateEvent {
  float time = 0;
  std::string mark;
  std::string function;
  BoundArgument argument;
  SKEETER_RECORD(AnimatorStateEvent)
};

// One clip of a blend tree and the parameter value where it plays alone.
struct AnimatorMotion {
  Ref<AnimationClip> clip;
  float threshold = 0;
  SKEETER_RECORD(AnimatorMotion)
};

// A state plays one clip (or none: then it lasts one second and moves nothing), or, with
// `motions`, a 1D blend tree: the two motions whose thresholds bracket the float parameter
// `blendParameter` mix by where it lies between them, all in step (see the notes at the end).
// It loops when both it and its clips do.
struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  std::string blendParameter;
  std::vector<AnimatorMotion> motions;
  float speed = 1;
  bool loop = true;
  std::vector<AnimatorStateEvent> events;  // besides the clip's own
  std::vector<AnimatorTransition> transitions;
  SKEETER_RECORD(AnimatorState)
};

// Layers blend in order, each over the ones before it by its weight; the first layer always
// counts in full. A layer with a `mask` moves only the transforms at those paths and below
// ("Rig/Hips/Spine" takes the spine, arms and head and leaves the legs to the layers below).
struct AnimatorLayer {
  std::string name;
  float weight = 1;
  std::string defaultState;  // empty: the first state
  std::vector<std::string> mask;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own
  SKEETER_RECORD(AnimatorLayer)
};

// The state machine an Animator runs: parameters, layers of states and their transitions.
// Loaded from data or made with AnimatorControllerBuilder. Names are resolved once, when it
// is loaded or built; what cannot be resolved is listed in Problems() and left out.
class AnimatorController : public Asset {
  SKEETER_TYPE(AnimatorController, Asset)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  struct Condition {
    int parameter = -1;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int destination = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = false;
  };
  struct Motion {
    const AnimationClip* clip = nullptr;
    float threshold = 0;
    float length = 1;
  };
  // The motions that play at a parameter value: `first` alone, or mixed with `second` by
  // `mix` (0..1).
  struct Blend {
    int first = 0;
    int second = -1;
    float mix = 0;
  };
  struct State {
    const AnimationClip* clip = nullptr;  // a plain state's clip; motions[0] too
    std::vector<Motion> motions;          // one for a plain state, by threshold for a tree
    int blendParameter = -1;
    float length = 1;  // seconds of one pass (a tree's first motion)
    float speed = 1;
    bool loop = true;
    std::vector<ClipEvent> events;  // the state's own, by time in its first motion
    std::vector<Transition> transitions;

    Blend BlendAt(float value) const;
    // Seconds one pass lasts with this blend: the motions' lengths mixed.
    float BlendedLength(const Blend& b) const;
  };
  struct Layer {
    int defaultState = -1;
    std::vector<State> states;
    std::vector<Transition> anyState;
    std::vector<std::string> mask;  // empty: everything

    // Whether the layer may move the transform at `path` below the animated object.
    bool Moves(const std::string& path) const;
  };

  void OnLoaded() override { Compile(); }
  // Resolves names into the compiled form below; call again after editing the data.
  void Compile();
  bool IsCompiled() const { return _compiled; }

  const std::vector<Layer>& CompiledLayers() const { return _layers; }
  const std::vector<std::string>& Problems() const { return _problems; }

  int ParameterIndex(std::string_view name) const;
  int LayerIndex(std::string_view name) const;
  int StateIndex(int layer, std::string_view name) const;
  // The parameter's default as a float (bool and trigger: 1 or 0).
  float DefaultOf(int parameter) const { return _defaults[static_cast<size_t>(parameter)]; }

  // Keeps clips made in code alive for as long as this controller.
  void Own(std::shared_ptr<AnimationClip> clip) { _ownedClips.push_back(std::move(clip)); }
  // For those who assemble the data (the builder): a problem found outside Compile().
  void AddProblem(std::string text) { Problem(std::move(text)); }

 private:
  Transition CompileTransition(const AnimatorLayer& layer, const AnimatorTransition& t,
                               const std::string& where);
  State CompileState(const AnimatorLayer& layer, const AnimatorState& state);
  void CompileEvents(const AnimatorLayer& layer, const AnimatorState& state, State& into);
  void Problem(std::string text) { _problems.push_back(std::move(text)); }

  bool _compiled = false;
  std::vector<Layer> _layers;
  std::vector<float> _defaults;
  std::vector<std::string> _problems;
  std::vector<std::shared_ptr<AnimationClip>> _ownedClips;
};

}  // namespace engine

// Notes
//
// Blend trees: a tree's normalized time runs through every motion together (a walk and a run
// keep their feet in step), at the speed of the mixed length, so half way between a 1 s walk
// and a 0.5 s run a pass lasts 0.75 s. Its events are those of the motion weighing most.
