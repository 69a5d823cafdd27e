/*
 * Assembles an AnimatorController through chained calls. Parameters, layers and states are written
 * straight into the controller's data, while transitions wait in `_pending` until Build(), because
 * their source state may not exist yet. Calls that refine something act on whatever was added
 * last, so call order carries meaning. Build() places the waiting transitions, compiles the
 * controller, hands it over and starts an empty one under the same name.
 */
#include "engine/anim/AnimatorControllerBuilder.h"

#include <fmt/format.h>

namespace engine {

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name)
    : _name(std::move(name)), _controller(std::make_shared<AnimatorController>()) {
  _controller->SetAssetPath(_name);
}

// Shared by the four typed calls. A repeated name is accepted here and reported when the
// controller is compiled.
AnimatorControllerBuilder& AnimatorControllerBuilder::Parameter(std::string name,
                                                                AnimatorParameterKind kind,
                                                                CallArg def) {
  _controller->parameters.push_back({std::move(name), kind, BoundArgument{std::move(def)}});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float def) {
  return Parameter(std::move(name), AnimatorParameterKind::Float, def);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int def) {
  return Parameter(std::move(name), AnimatorParameterKind::Int, def);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool def) {
  return Parameter(std::move(name), AnimatorParameterKind::Bool, def);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
  return Parameter(std::move(name), AnimatorParameterKind::Trigger, {});
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name, float weight) {
  AnimatorLayer layer;
  layer.name = std::move(name);
  layer.weight = weight;
  _controller->layers.push_back(std::move(layer));
  return *this;
}

// The returned reference points into the `layers` vector, so it must not be kept across a later
// Layer() call, which can move the elements.
AnimatorLayer& AnimatorControllerBuilder::CurrentLayer() {
  // States before any Layer() call go into a first layer named "Base".
  if (_controller->layers.empty()) Layer("Base");
  return _controller->layers.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name,
                                                            std::shared_ptr<AnimationClip> clip,
                                                            float speed) {
  AnimatorState state;
  state.name = std::move(name);
  // The state holds the bare pointer and the controller's owned list holds the share. The pointer
  // has to be read first, since the move below empties `clip`.
  state.clip = clip.get();
  state.speed = speed;
  if (clip) _controller->Own(std::move(clip));
  CurrentLayer().states.push_back(std::move(state));
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::BlendTree(std::string name,
                                                                std::string parameter,
                                                                std::vector<Motion> motions,
                                                                float speed) {
  // Adds a plain state without a clip, then fills it in through back(). With an empty `motions`
  // list it stays just that: a one-second state that moves nothing.
  State(std::move(name), nullptr, speed);
  AnimatorState& state = CurrentLayer().states.back();
  state.blendParameter = std::move(parameter);
  for (Motion& m : motions) {
    // Same order as in State(): take the pointer, then move the ownership.
    state.motions.push_back({m.clip.get(), m.threshold});
    if (m.clip) _controller->Own(std::move(m.clip));
  }
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Mask(std::vector<std::string> paths) {
  CurrentLayer().mask = std::move(paths);
  return *this;
}

// Affects the current layer's last state; if that layer has none yet, the call does nothing.
AnimatorControllerBuilder& AnimatorControllerBuilder::Once() {
  if (!CurrentLayer().states.empty()) CurrentLayer().states.back().loop = false;
  return *this;
}

// Stores the name alone, so the state may be added afterwards. Compile() looks it up.
AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
  CurrentLayer().defaultState = std::move(name);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to,
                                                                 float duration) {
  // Called for its side effect: it creates the "Base" layer if there is none, without which the
  // size minus one below would wrap around.
  CurrentLayer();
  Pending p;
  // An index rather than a pointer, because layers added later can move the vector's elements.
  p.layer = _controller->layers.size() - 1;
  p.from = std::move(from);
  p.transition.to = std::move(to);
  p.transition.duration = duration;
  _pending.push_back(std::move(p));
  return *this;
}

// An empty source name is what Build() takes as "any state".
AnimatorControllerBuilder& AnimatorControllerBuilder::AnyState(std::string to, float duration) {
  return Transition({}, std::move(to), duration);
}

// Null before the first transition and again after Build(); the callers then ignore the request.
// The pointer is good only until the next transition is added.
AnimatorTransition* AnimatorControllerBuilder::LastTransition() {
  return _pending.empty() ? nullptr : &_pending.back().transition;
}

// Each call appends one condition to the last transition, so chained calls add requirements
// instead of replacing them.
AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter,
                                                           AnimatorConditionMode mode,
                                                           float threshold) {
  if (AnimatorTransition* t = LastTransition()) {
    t->conditions.push_back({std::move(parameter), mode, threshold});
  }
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter) {
  return When(std::move(parameter), AnimatorConditionMode::If);
}

// Sets the flag along with the value, as `exitTime` alone has a default and does not show that one
// was asked for.
AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalized) {
  if (AnimatorTransition* t = LastTransition()) {
    t->hasExitTime = true;
    t->exitTime = normalized;
  }
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Offset(float normalized) {
  if (AnimatorTransition* t = LastTransition()) t->offset = normalized;
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ToSelf(bool allowed) {
  if (AnimatorTransition* t = LastTransition()) t->canTransitionToSelf = allowed;
  return *this;
}

// Places transitions in the order they were added, then compiles. A transition whose source state
// is unknown is left out and reported, while an unknown destination is left for Compile() to find.
std::shared_ptr<AnimatorController> AnimatorControllerBuilder::Build() {
  std::vector<std::string> unplaced;
  for (Pending& p : _pending) {
    AnimatorLayer& layer = _controller->layers[p.layer];
    if (p.from.empty()) {
      layer.anyStateTransitions.push_back(std::move(p.transition));
      continue;
    }
    AnimatorState* from = nullptr;
    for (AnimatorState& s : layer.states) {
      // Keeps the first state of that name, matching the rule that Compile() reports for repeated
      // names.
      if (s.name == p.from && !from) from = &s;
    }
    if (from) {
      from->transitions.push_back(std::move(p.transition));
    } else {
      unplaced.push_back(fmt::format("transition {} -> {} in layer '{}': no state '{}'", p.from,
                                     p.transition.to, layer.name, p.from));
    }
  }
  // The waiting entries hold layer indices of this controller and must not carry over to the next
  // one.
  _pending.clear();
  _controller->Compile();
  // Added only now because Compile() clears the problem list at its start.
  for (std::string& u : unplaced) _controller->AddProblem(std::move(u));
  // The caller gets the finished controller, and the builder goes on with a new one. Later calls
  // therefore do not alter the returned object, and parameters and layers must be declared again
  // for another build.
  auto done = std::move(_controller);
  _controller = std::make_shared<AnimatorController>();
  _controller->SetAssetPath(_name);
  return done;
}

}  // namespace engine
