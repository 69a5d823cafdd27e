/*
 * Registers the animator's data records for loading and turns a controller's named data into a
 * form linked by indices. Compile() resolves parameters first, then walks the layers, handing each
 * state to CompileState, which in turn uses CompileEvents and CompileTransition. Lookups run on
 * the public `parameters` and `layers`, while results land in `_layers` and `_defaults`, whose
 * positions match the data. Names that fail to resolve add a line to `_problems` rather than
 * stopping the work. BlendAt, BlendedLength and Moves answer questions on the compiled form.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

// The quoted names are the fields' names in the data and may differ from the members: `default`
// fills defaultValue.
SKEETER_DESCRIBE_RECORD(AnimatorParameter) {
  r.Field("name", &AnimatorParameter::name)
      .Field("kind", &AnimatorParameter::kind)
      .Field("default", &AnimatorParameter::defaultValue);
}

SKEETER_DESCRIBE_RECORD(AnimatorCondition) {
  r.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

SKEETER_DESCRIBE_RECORD(AnimatorTransition) {
  r.Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration)
      .Field("offset", &AnimatorTransition::offset)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

SKEETER_DESCRIBE_RECORD(AnimatorMotion) {
  r.Field("clip", &AnimatorMotion::clip).Field("threshold", &AnimatorMotion::threshold);
}

SKEETER_DESCRIBE_RECORD(AnimatorStateEvent) {
  r.Field("time", &AnimatorStateEvent::time)
      .Field("mark", &AnimatorStateEvent::mark)
      .Field("function", &AnimatorStateEvent::function)
      .Field("argument", &AnimatorStateEvent::argument);
}

SKEETER_DESCRIBE_RECORD(AnimatorState) {
  r.Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("blendParameter", &AnimatorState::blendParameter)
      .Field("motions", &AnimatorState::motions)
      .Field("speed", &AnimatorState::speed)
      .Field("loop", &AnimatorState::loop)
      .Field("events", &AnimatorState::events)
      .Field("transitions", &AnimatorState::transitions);
}

SKEETER_DESCRIBE_RECORD(AnimatorLayer) {
  r.Field("name", &AnimatorLayer::name)
      .Field("weight", &AnimatorLayer::weight)
      .Field("defaultState", &AnimatorLayer::defaultState)
      .Field("mask", &AnimatorLayer::mask)
      .Field("states", &AnimatorLayer::states)
      .Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

// Just the two data members are registered. The compiled layers, defaults and problems are derived
// from them by Compile(), which OnLoaded() runs.
SKEETER_REGISTER(AnimatorController) {
  t.Field("parameters", &AnimatorController::parameters)
      .Field("layers", &AnimatorController::layers);
}

namespace {

// Bool and Trigger hold on/off values and are tested by If and IfNot; Float and Int take the
// comparisons with a threshold.
bool IsSwitch(AnimatorParameterKind kind) {
  return kind == AnimatorParameterKind::Bool || kind == AnimatorParameterKind::Trigger;
}

// Why a condition cannot test its parameter, or empty when it can.
std::string ModeMismatch(AnimatorConditionMode mode, AnimatorParameterKind kind) {
  const std::string& kindName = *DescribeEnum(&kind).NameOf(static_cast<long long>(kind));
  const std::string& modeName = *DescribeEnum(&mode).NameOf(static_cast<long long>(mode));
  bool ok = true;
  switch (mode) {
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals:
      ok = !IsSwitch(kind);
      break;
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      ok = IsSwitch(kind);
      break;
    // Stricter than If: a Bool parameter passes with If but is refused here.
    case AnimatorConditionMode::Trigger:
      ok = kind == AnimatorParameterKind::Trigger;
      break;
  }
  return ok ? std::string() : fmt::format("mode {} cannot test a {} parameter", modeName, kindName);
}

// Reduces a default to the float that is stored for it. Strings and objects set `ok` to false and
// give 0, so the caller still has a value to store.
float DefaultAsFloat(const BoundArgument& value, bool& ok) {
  ok = true;
  switch (KindOf(value.value)) {
    case ArgKind::None:
      return 0;
    case ArgKind::Bool:
      return std::get<bool>(value.value) ? 1.0f : 0.0f;
    case ArgKind::Int:
      return static_cast<float>(std::get<int>(value.value));
    case ArgKind::Float:
      return std::get<float>(value.value);
    case ArgKind::String:
    case ArgKind::Object:
      break;
  }
  ok = false;
  return 0;
}

}  // namespace

// Starts from empty results, so it can run again after an edit. Two things follow: references into
// CompiledLayers() do not survive a second run, and problems added through AddProblem() before the
// call are lost. Clips held through Own() are untouched.
void AnimatorController::Compile() {
  _problems.clear();
  _layers.clear();
  _defaults.clear();

  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    // ParameterIndex returns the first match, so an entry that gets back another index than its
    // own is a repeat of an earlier name.
    if (ParameterIndex(p.name) != static_cast<int>(i)) {
      Problem(fmt::format("parameter '{}' is declared twice; the first one counts", p.name));
    }
    bool ok = false;
    // Pushed even when the default is unusable or the name is a repeat, because DefaultOf()
    // indexes `_defaults` by parameter index and the two lists must stay in step.
    _defaults.push_back(DefaultAsFloat(p.defaultValue, ok));
    if (!ok) Problem(fmt::format("parameter '{}' has a default that is not a number", p.name));
  }

  for (const AnimatorLayer& layer : layers) {
    Layer compiled;
    compiled.mask = layer.mask;
    for (size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& state = layer.states[s];
      // `_layers` grows at the end of each pass, so its size here is the index of the layer being
      // compiled.
      if (StateIndex(static_cast<int>(_layers.size()), state.name) != static_cast<int>(s)) {
        Problem(fmt::format("layer '{}' has two states named '{}'; the first one counts",
                            layer.name, state.name));
      }
      // A repeated state is compiled as well. Dropping it would shift the states after it, and
      // destinations are indices into the data's list.
      compiled.states.push_back(CompileState(layer, state));
    }
    for (const AnimatorTransition& t : layer.anyStateTransitions) {
      compiled.anyState.push_back(
          CompileTransition(layer, t, fmt::format("transition any state -> {}", t.to)));
    }
    // Falls back to the first state, or -1 for a layer without states. A default name that is not
    // found is reported and leaves this fallback in place.
    compiled.defaultState = layer.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
      int found = -1;
      for (size_t s = 0; s < layer.states.size() && found < 0; ++s) {
        if (layer.states[s].name == layer.defaultState) found = static_cast<int>(s);
      }
      if (found < 0) {
        Problem(
            fmt::format("layer '{}' has no default state '{}'", layer.name, layer.defaultState));
      } else {
        compiled.defaultState = found;
      }
    }
    _layers.push_back(std::move(compiled));
  }
  _compiled = true;
}

// Builds one state in an order that matters: motions are gathered and sorted, the first gives the
// state its clip and length, and only then are events resolved, since marks are looked up in that
// clip.
AnimatorController::State AnimatorController::CompileState(const AnimatorLayer& layer,
                                                           const AnimatorState& state) {
  State cs;
  cs.speed = state.speed;
  cs.loop = state.loop;
  // A missing clip counts as one second long and does not stop looping. With a tree, a single clip
  // that does not loop makes the whole state play once.
  auto add = [&](const AnimationClip* clip, float threshold) {
    cs.motions.push_back({clip, threshold, clip ? clip->Duration() : 1.0f});
    cs.loop = cs.loop && (!clip || clip->loop);
  };
  // Any entry in `motions` makes the state a tree, and its own `clip` is then ignored.
  if (state.motions.empty()) {
    add(state.clip.Get(), 0);
  } else {
    for (const AnimatorMotion& m : state.motions) add(m.clip.Get(), m.threshold);
    // BlendAt expects rising thresholds. The stable sort leaves motions with equal thresholds in
    // the order they were written.
    std::stable_sort(cs.motions.begin(), cs.motions.end(),
                     [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
    cs.blendParameter = ParameterIndex(state.blendParameter);
    if (cs.blendParameter < 0 ||
        parameters[static_cast<size_t>(cs.blendParameter)].kind != AnimatorParameterKind::Float) {
      Problem(fmt::format("state '{}' in layer '{}' blends by '{}', which is no float parameter",
                          state.name, layer.name, state.blendParameter));
      // The state is kept with its motions; -1 marks that no parameter drives the blend.
      cs.blendParameter = -1;
    }
  }
  // Both branches above add at least one motion, so front() exists. For a tree it is the motion
  // with the lowest threshold, not the one written first.
  cs.clip = cs.motions.front().clip;
  cs.length = cs.motions.front().length;
  CompileEvents(layer, state, cs);
  for (const AnimatorTransition& t : state.transitions) {
    cs.transitions.push_back(
        CompileTransition(layer, t, fmt::format("transition {} -> {}", state.name, t.to)));
  }
  return cs;
}

void AnimatorController::CompileEvents(const AnimatorLayer& layer, const AnimatorState& state,
                                       State& into) {
  for (const AnimatorStateEvent& e : state.events) {
    float time = e.time;
    // A mark name takes precedence over `time`. If the state has no clip or the clip lacks the
    // mark, the event is reported and dropped instead of falling back to `time`.
    if (!e.mark.empty()) {
      const ClipMark* mark = into.clip ? into.clip->FindMark(e.mark) : nullptr;
      if (!mark) {
        Problem(fmt::format("state '{}' in layer '{}': its clip has no mark '{}' for '{}'",
                            state.name, layer.name, e.mark, e.function));
        continue;
      }
      time = mark->time;
    }
    into.events.push_back({time, e.function, e.argument});
  }
  // Marks can resolve to times out of written order, so sorting waits until all times are known.
  // Events at the same time keep their written order.
  std::stable_sort(into.events.begin(), into.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// Picks the motions for a parameter value. Values at or beyond either end play the end motion
// alone, with no extrapolation. With thresholds 0, 2 and 6, the value 3 gives first 1, second 2
// and mix (3 - 2) / 4 = 0.25.
AnimatorController::Blend AnimatorController::State::BlendAt(float value) const {
  size_t n = motions.size();
  // Written as a negated `>` so that a NaN value also ends up at the first motion.
  if (n < 2 || !(value > motions.front().threshold)) return {0, -1, 0};
  if (value >= motions.back().threshold) return {static_cast<int>(n - 1), -1, 0};
  // Stops at the last pair at the latest, which keeps `i + 1` a valid index. A value equal to a
  // threshold moves on to the pair starting there, giving mix 0.
  size_t i = 0;
  while (i + 2 < n && value >= motions[i + 1].threshold) ++i;
  float span = motions[i + 1].threshold - motions[i].threshold;
  float mix = span > 0 ? (value - motions[i].threshold) / span : 1.0f;
  return {static_cast<int>(i), static_cast<int>(i + 1), mix};
}

// A linear mix: lengths 1.2 and 0.8 with mix 0.25 give 1.2 + (0.8 - 1.2) * 0.25 = 1.1 seconds.
float AnimatorController::State::BlendedLength(const Blend& b) const {
  float first = motions[static_cast<size_t>(b.first)].length;
  if (b.second < 0) return first;
  return first + (motions[static_cast<size_t>(b.second)].length - first) * b.mix;
}

bool AnimatorController::Layer::Moves(const std::string& path) const {
  if (mask.empty()) return true;
  for (const std::string& m : mask) {
    // The character after the prefix must be a slash, so the mask "Rig/Arm" covers "Rig/Arm/Hand"
    // but not "Rig/Armor".
    if (path == m || (path.size() > m.size() && path.starts_with(m) && path[m.size()] == '/')) {
      return true;
    }
  }
  return false;
}

// Resolves one transition within its own layer. It goes on after a failure so that one run reports
// every bad name, and it returns an entry even when unusable, marked by destination -1. `where` is
// only the wording for problem lines.
AnimatorController::Transition AnimatorController::CompileTransition(const AnimatorLayer& layer,
                                                                     const AnimatorTransition& t,
                                                                     const std::string& where) {
  Transition out;
  out.hasExitTime = t.hasExitTime;
  out.exitTime = t.exitTime;
  out.duration = t.duration;
  out.offset = t.offset;
  out.canTransitionToSelf = t.canTransitionToSelf;
  bool usable = true;
  for (size_t s = 0; s < layer.states.size() && out.destination < 0; ++s) {
    if (layer.states[s].name == t.to) out.destination = static_cast<int>(s);
  }
  if (out.destination < 0) {
    Problem(fmt::format("{} in layer '{}': no state '{}'", where, layer.name, t.to));
    usable = false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    Condition cc;
    cc.parameter = ParameterIndex(c.parameter);
    cc.mode = c.mode;
    cc.threshold = c.threshold;
    if (cc.parameter < 0) {
      Problem(fmt::format("{} in layer '{}': no parameter '{}'", where, layer.name, c.parameter));
      usable = false;
      // Without a valid index there is no kind to read, so the rest of the checks are skipped for
      // this condition.
      continue;
    }
    cc.kind = parameters[static_cast<size_t>(cc.parameter)].kind;
    if (std::string why = ModeMismatch(c.mode, cc.kind); !why.empty()) {
      Problem(
          fmt::format("{} in layer '{}': parameter '{}': {}", where, layer.name, c.parameter, why));
      usable = false;
    }
    out.conditions.push_back(cc);
  }
  // A transition that cannot be resolved never fires.
  if (!usable) out.destination = -1;
  return out;
}

// Linear search where the first match wins; Compile() relies on that to detect repeated names.
int AnimatorController::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Searches the source data, not the compiled layers, so it already works while Compile() is still
// filling them. A layer index out of range gives -1, the same as an unknown name.
int AnimatorController::StateIndex(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
