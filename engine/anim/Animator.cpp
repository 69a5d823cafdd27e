/*
 * Turns a controller's state machines into a pose and event calls. Ready() binds the current
 * controller, giving one value per parameter and one LayerPlay per layer. Step() then takes the
 * layers in order through EvaluateTransitions(), which may start a jump or a fade, and Advance(),
 * which moves the play heads and fires the events passed, before ApplyPose() blends the result
 * into the transforms. Events run component code mid-step, so Advance() checks _jumps and _stepCut
 * after them, and Ready() puts off rebinding while _stepping is set.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ComponentMessage.h"
#include "engine/anim/PlayheadStep.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Registers a method that takes the name of a parameter or state.
MethodInfo NameMethod(std::string name, void (*call)(Animator&, std::string_view)) {
  // An argument that isn't a string becomes an empty name, which then goes through the usual
  // lookup.
  return {std::move(name), ArgKind::String, [call](Object& o, const CallArg& a) {
            const auto* text = std::get_if<std::string>(&a);
            call(static_cast<Animator&>(o), text ? std::string_view(*text) : std::string_view());
          }};
}

const std::string& KindName(AnimatorParameterKind kind) {
  return *DescribeEnum(&kind).NameOf(static_cast<long long>(kind));
}

// How far into its pass (0..1) a state is at `time` seconds.
float Phase(const AnimatorController::State& state, double time) {
  double length = static_cast<double>(state.length);
  // Looping wraps, otherwise time holds at the end: 2.5 seconds into a state of 2 gives 0.25 when
  // looping and 1 when not.
  double t = state.loop ? std::fmod(time, length) : std::min(time, length);
  return static_cast<float>(t / length);
}

}  // namespace

SKEETER_REGISTER(Animator) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode);
  t.Info().AddMethod(
      NameMethod("SetTrigger", [](Animator& a, std::string_view n) { a.SetTrigger(n); }));
  t.Info().AddMethod(
      NameMethod("ResetTrigger", [](Animator& a, std::string_view n) { a.ResetTrigger(n); }));
  t.Info().AddMethod(NameMethod("Play", [](Animator& a, std::string_view n) { a.Play(n); }));
}

// ---- Controller

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = c.get();
  _owned = std::move(c);
}

bool Animator::Ready() {
  AnimatorController* c = controller.Get();
  // Compared through a reference, so a controller that died reads as gone even if a new one
  // takes its address. An event may swap the controller mid-step: that waits for the step.
  if (c != _boundRef.Get() && !_stepping) {
    if (c) {
      Bind(*c);
    } else {
      _bound = nullptr;
      _boundRef = nullptr;
      _values.clear();
      _layers.clear();
      _pose.Clear();
    }
  }
  return _bound != nullptr && _boundRef;
}

void Animator::Bind(AnimatorController& c) {
  // Another controller assigned through the Ref lets go of the one owned from code.
  if (_owned.get() != &c) _owned.reset();
  if (!c.IsCompiled()) c.Compile();
  for (const std::string& problem : c.Problems()) {
    Report(fmt::format("animator controller '{}': {}", c.AssetPath(), problem));
  }
  // Set before the layers are entered, because EnterState() finds a state's length through _bound.
  _bound = &c;
  _boundRef = &c;
  _values.clear();
  for (size_t i = 0; i < c.parameters.size(); ++i)
    _values.push_back(c.DefaultOf(static_cast<int>(i)));
  const auto& compiled = c.CompiledLayers();
  _layers.assign(compiled.size(), LayerPlay{});
  for (size_t l = 0; l < compiled.size(); ++l) {
    _layers[l].weight = std::clamp(c.layers[l].weight, 0.0f, 1.0f);
    // A layer without a default state keeps state -1; Advance() and ApplyPose() pass over it until
    // something plays a state there.
    if (compiled[l].defaultState >= 0) EnterState(_layers[l], compiled[l].defaultState, 0);
  }
  _pose.Bind(c, GetTransform(), [this](const std::string& text) { Report(text); });
  _poseDirty = true;
}

void Animator::Rebind() {
  if (!Ready()) return;
  _pose.Bind(*_bound, GetTransform(), [this](const std::string& text) { Report(text); });
  // Makes the next Step() write the pose even with no time passing, so newly found parts take it
  // while speed is 0.
  _poseDirty = true;
}

void Animator::Report(const std::string& text) {
  GetWorld().GetSystem<AnimationSystem>().ReportOnce(text);
}

// ---- Parameters

int Animator::FindParameter(std::string_view name, AnimatorParameterKind kind,
                            bool triggerReadsAsBool) {
  // Outside a step, Ready() binds a controller assigned just before, so a value set right after
  // SetController() lands in the new controller's values and isn't wiped by a later bind.
  if (!Ready()) {
    Report(
        fmt::format("animator on '{}' has no controller; parameter '{}' is ignored", Name(), name));
    return -1;
  }
  int index = _bound->ParameterIndex(name);
  if (index < 0) {
    Report(
        fmt::format("animator controller '{}' has no parameter '{}'", _bound->AssetPath(), name));
    return -1;
  }
  AnimatorParameterKind actual = _bound->parameters[static_cast<size_t>(index)].kind;
  // GetBool() may read a trigger, but SetBool() on one is reported as the wrong kind, which leaves
  // SetTrigger() and ResetTrigger() to change it.
  bool boolReadOfTrigger = triggerReadsAsBool && kind == AnimatorParameterKind::Bool &&
                           actual == AnimatorParameterKind::Trigger;
  if (actual != kind && !boolReadOfTrigger) {
    Report(fmt::format("parameter '{}' of animator controller '{}' is a {}, not a {}", name,
                       _bound->AssetPath(), KindName(actual), KindName(kind)));
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = FindParameter(name, AnimatorParameterKind::Float, false);
  if (i >= 0) _values[static_cast<size_t>(i)] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = FindParameter(name, AnimatorParameterKind::Int, false);
  // All kinds share one float array, so integers are exact only up to 16777216 in size;
  // GetInteger() rounds on the way back.
  if (i >= 0) _values[static_cast<size_t>(i)] = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = FindParameter(name, AnimatorParameterKind::Bool, false);
  if (i >= 0) _values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  int i = FindParameter(name, AnimatorParameterKind::Trigger, false);
  if (i >= 0) _values[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = FindParameter(name, AnimatorParameterKind::Trigger, false);
  if (i >= 0) _values[static_cast<size_t>(i)] = 0;
}

float Animator::GetFloat(std::string_view name) {
  int i = FindParameter(name, AnimatorParameterKind::Float, false);
  return i >= 0 ? _values[static_cast<size_t>(i)] : 0.0f;
}

int Animator::GetInteger(std::string_view name) {
  int i = FindParameter(name, AnimatorParameterKind::Int, false);
  return i >= 0 ? static_cast<int>(std::lround(_values[static_cast<size_t>(i)])) : 0;
}

bool Animator::GetBool(std::string_view name) {
  int i = FindParameter(name, AnimatorParameterKind::Bool, true);
  return i >= 0 && _values[static_cast<size_t>(i)] != 0;
}

bool Animator::HasParameter(std::string_view name) {
  return Ready() && _bound->ParameterIndex(name) >= 0;
}

AnimatorParameterKind Animator::ParameterKind(std::string_view name) {
  int i = Ready() ? _bound->ParameterIndex(name) : -1;
  return i >= 0 ? _bound->parameters[static_cast<size_t>(i)].kind : AnimatorParameterKind::Float;
}

// ---- Layers

int Animator::LayerCount() {
  return Ready() ? static_cast<int>(_layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) {
  return Ready() ? _bound->LayerIndex(name) : -1;
}

int Animator::CheckLayer(int layer, std::string_view what) {
  if (!Ready()) {
    Report(fmt::format("animator on '{}' has no controller; {} is ignored", Name(), what));
    return -1;
  }
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
    Report(fmt::format("animator controller '{}' has no layer {} ({})", _bound->AssetPath(), layer,
                       what));
    return -1;
  }
  return layer;
}

std::string_view Animator::GetLayerName(int layer) {
  if (CheckLayer(layer, "GetLayerName") < 0) return {};
  return _bound->layers[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) {
  if (CheckLayer(layer, "GetLayerWeight") < 0) return 0;
  return _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (CheckLayer(layer, "SetLayerWeight") < 0) return;
  _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
  _poseDirty = true;
}

// ---- States

const AnimatorController::State* Animator::StateAt(int layer, int state) const {
  // Takes -1 for either index and answers null, so callers can pass a layer's `state` or `next`
  // unchecked and test only the result.
  if (!_bound || layer < 0 || state < 0) return nullptr;
  const auto& layers = _bound->CompiledLayers();
  if (layer >= static_cast<int>(layers.size())) return nullptr;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  return state < static_cast<int>(states.size()) ? &states[static_cast<size_t>(state)] : nullptr;
}

int Animator::FindState(std::string_view state, int& layer) {
  // With a layer given only that one is searched; otherwise `layer` is set to the first match and
  // stays negative when there is none. Callers check Ready() first, as _bound is used directly.
  if (layer >= 0) return _bound->StateIndex(layer, state);
  for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
    int s = _bound->StateIndex(l, state);
    if (s >= 0) {
      layer = l;
      return s;
    }
  }
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!Ready()) {
    Report(fmt::format("animator on '{}' has no controller; Play('{}') is ignored", Name(), state));
    return;
  }
  int l = layer;
  int s = FindState(state, l);
  if (s < 0) {
    Report(fmt::format("animator controller '{}' has no state '{}'{}", _bound->AssetPath(), state,
                       layer >= 0 ? fmt::format(" in layer {}", layer) : std::string()));
    return;
  }
  LayerPlay& play = _layers[static_cast<size_t>(l)];
  _poseDirty = true;
  if (normalizedTime == kKeepTime) {
    // Asking again for the state already playing only drops a fade away from it, so a caller may
    // do it each frame without restarting the state.
    if (play.state == s) {
      play.next = -1;
      return;
    }
    normalizedTime = 0;
  }
  EnterState(play, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  if (!Ready()) {
    Report(fmt::format("animator on '{}' has no controller; CrossFade('{}') is ignored", Name(),
                       state));
    return;
  }
  int l = layer;
  int s = FindState(state, l);
  if (s < 0) {
    Report(fmt::format("animator controller '{}' has no state '{}'", _bound->AssetPath(), state));
    return;
  }
  LayerPlay& play = _layers[static_cast<size_t>(l)];
  // Repeating the call while this fade runs doesn't start it over. A fade to a different state
  // replaces `next`, and the blend restarts from the current state.
  if (play.next == s) return;
  StartFade(play, s, duration, 0);
  _poseDirty = true;
}

void Animator::EnterState(LayerPlay& play, int state, float normalizedTime) {
  const AnimatorController::State* s = StateAt(LayerOf(play), state);
  play.state = state;
  // Stored in seconds: 0.5 into a state of length 2 starts at 1.
  play.time = static_cast<double>(normalizedTime) * (s ? s->length : 1.0f);
  play.fresh = true;
  play.spanFrom = play.spanTo = normalizedTime;
  // No exit time counts until Advance() has moved this state once.
  play.advanced = false;
  play.next = -1;
  play.fadeElapsed = 0;
  // Tells an Advance() in progress that its times are out of date.
  ++_jumps;
}

void Animator::StartFade(LayerPlay& play, int state, float duration, float normalizedOffset) {
  // Past this check fadeDuration is above 0, which ApplyPose() divides by.
  if (duration <= 0) {
    EnterState(play, state, normalizedOffset);
    return;
  }
  const AnimatorController::State* s = StateAt(LayerOf(play), state);
  play.next = state;
  play.nextTime = static_cast<double>(normalizedOffset) * (s ? s->length : 1.0f);
  play.nextFresh = true;
  play.fadeElapsed = 0;
  play.fadeDuration = duration;
  ++_jumps;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, double time) const {
  const AnimatorController::State* s = StateAt(layer, state);
  if (!s) return {};
  AnimatorStateInfo info;
  // Authored and compiled states are read with the same indices. The name is a view into the
  // controller, so don't keep it past the controller's life.
  info.name = _bound->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
  info.normalizedTime = static_cast<float>(time / s->length);
  info.length = s->length;
  info.loop = s->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  if (CheckLayer(layer, "GetCurrentStateInfo") < 0) return {};
  const LayerPlay& play = _layers[static_cast<size_t>(layer)];
  return InfoOf(layer, play.state, play.time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) {
  if (CheckLayer(layer, "GetNextStateInfo") < 0) return {};
  const LayerPlay& play = _layers[static_cast<size_t>(layer)];
  return play.next >= 0 ? InfoOf(layer, play.next, play.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
  return CheckLayer(layer, "IsInTransition") >= 0 && _layers[static_cast<size_t>(layer)].next >= 0;
}

// ---- Transitions

int Animator::LayerOf(const LayerPlay& play) const {
  // Works by address, so `play` must be an element of _layers and not a copy.
  return static_cast<int>(&play - _layers.data());
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t,
                               const LayerPlay& play) const {
  if (!t.hasExitTime) return true;
  if (!play.advanced) return false;
  const AnimatorController::State* s = StateAt(LayerOf(play), play.state);
  // Once past its exit time, a state that doesn't loop stays ready, so a condition met later still
  // lets the transition go. A looping one needs its conditions met in the step right after the
  // crossing.
  if (!s || !s->loop) return play.spanTo >= t.exitTime;
  // A looping state reaches an exit time below 1 on every pass, one of 1 or more once.
  double exit = t.exitTime;
  // Moves the exit to its first occurrence after spanFrom: for 0.75 and a span from 1.6 to 1.8 it
  // adds floor(0.85) + 1 = 1, and 1.75 lies inside the span. The span excludes its start and
  // includes its end, so an exit on the border of two steps counts once.
  if (exit < 1 && exit <= play.spanFrom) exit += std::floor(play.spanFrom - exit) + 1;
  return play.spanFrom < exit && exit <= play.spanTo;
}

bool Animator::Holds(const AnimatorController::Transition& t, const LayerPlay& play) const {
  for (const AnimatorController::Condition& c : t.conditions) {
    float v = _values[static_cast<size_t>(c.parameter)];
    bool isInt = c.kind == AnimatorParameterKind::Int;
    // Integers live in floats, so both sides are rounded: a threshold of 2.6 equals a value of 3.
    // Other kinds compare exactly.
    bool equal = isInt ? std::lround(v) == std::lround(c.threshold) : v == c.threshold;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = equal;
        break;
      case AnimatorConditionMode::NotEquals:
        ok = !equal;
        break;
      case AnimatorConditionMode::If:
      case AnimatorConditionMode::Trigger:
        ok = v != 0;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0;
        break;
    }
    if (!ok) return false;
  }
  return ExitTimeReached(t, play);
}

void Animator::Fire(LayerPlay& play, const AnimatorController::Transition& t) {
  // The transition takes its triggers, so no other transition sees them.
  for (const AnimatorController::Condition& c : t.conditions) {
    if (c.kind == AnimatorParameterKind::Trigger) _values[static_cast<size_t>(c.parameter)] = 0;
  }
  StartFade(play, t.destination, t.duration, t.offset);
}

void Animator::EvaluateTransitions(size_t layer) {
  LayerPlay& play = _layers[layer];
  // No interruptions: a cross-fade runs to its end first.
  if (play.state < 0 || play.next >= 0) return;
  const auto& compiled = _bound->CompiledLayers()[layer];
  // Any-state transitions come before the state's own, and in both lists the first that holds
  // wins. Since Fire() clears triggers and layers run in order, a trigger used in one layer is
  // gone for those after it.
  for (const AnimatorController::Transition& t : compiled.anyState) {
    if (t.destination < 0 || (!t.canTransitionToSelf && t.destination == play.state)) continue;
    if (Holds(t, play)) {
      Fire(play, t);
      return;
    }
  }
  for (const AnimatorController::Transition& t :
       compiled.states[static_cast<size_t>(play.state)].transitions) {
    if (t.destination >= 0 && Holds(t, play)) {
      Fire(play, t);
      return;
    }
  }
}

// ---- Time and events

AnimatorController::Blend Animator::BlendOf(const AnimatorController::State& state) const {
  if (state.blendParameter < 0) return {};
  return state.BlendAt(_values[static_cast<size_t>(state.blendParameter)]);
}

double Animator::AdvanceState(const AnimatorController::State& state, double time, bool fresh,
                              double seconds) {
  AnimatorController::Blend blend = BlendOf(state);
  // A blend tree's pass lasts its motions' mixed length; its clock counts in its first's.
  double pace = static_cast<double>(state.length) / state.BlendedLength(blend);
  // A negative state speed counts as 0, so time never runs backwards. With a length of 1 and a
  // blended length of 2, 0.1 seconds at speed 1 move the clock by 0.05.
  double to = time + seconds * std::max(0.0f, state.speed) * pace;
  // Events come from the motion that weighs most, at its share of the pass.
  int heaviest = blend.second >= 0 && blend.mix > 0.5f ? blend.second : blend.first;
  const AnimatorController::Motion& motion = state.motions[static_cast<size_t>(heaviest)];
  PlayheadStep step{time, to, state.length, state.loop, fresh};
  // Scales event times from the motion's length to the state's: an event at 0.5 in a motion of 2
  // falls at 0.25 in a state of 1.
  if (motion.clip)
    FireEvents(step, *motion.clip, motion.clip->events, state.length / motion.length);
  if (state.clip) FireEvents(step, *state.clip, state.events, 1.0f);
  return to;
}

void Animator::FireEvents(const PlayheadStep& step, const AnimationClip& clip,
                          const std::vector<ClipEvent>& events, float toState) {
  if (events.empty()) return;
  ForEachPassedCue(
      step, events.size(), [&](size_t i) { return events[i].time * toState; },
      [&](size_t i) {
        // After a cut the remaining cues are still visited but not fired; cues beyond the end of
        // the pass don't fire either.
        if (_stepCut || events[i].time * toState > step.length) return;
        FireEvent(clip, events[i]);
      });
}

void Animator::FireEvent(const AnimationClip& clip, const ClipEvent& event) {
  MessageResult r = SendToComponents(GetGameObject(), event.function, event.argument.value);
  if (r.receivers == 0) {
    Report(fmt::format("animation event '{}' of clip '{}' has no receiver on '{}'", event.function,
                       clip.AssetPath(), Name()));
  } else if (!r.error.empty()) {
    Report(fmt::format("animation event '{}' of clip '{}' on '{}': {}", event.function,
                       clip.AssetPath(), Name(), r.error));
  }
  // Checked after every event, as the call may have run code that did either. The flag stops
  // further events, this layer's write-back and the layers after it.
  if (!IsActiveAndEnabled() || controller.Get() != _bound) _stepCut = true;
}

void Animator::Advance(size_t layer, double seconds) {
  // Stays valid through the events below, because _layers is only resized by Ready() and Bind(),
  // which hold off during a step.
  LayerPlay& play = _layers[layer];
  const AnimatorController::State* state = StateAt(static_cast<int>(layer), play.state);
  if (!state) return;
  // An event that jumps this layer to another state wins over the advance in progress.
  uint64_t jumps = _jumps;
  double from = play.time;
  double to = AdvanceState(*state, from, play.fresh, seconds);
  if (_stepCut || jumps != _jumps) return;
  play.time = to;
  play.fresh = false;
  // Read by ExitTimeReached() in the next step, since transitions are evaluated before the
  // advance.
  play.spanFrom = from / state->length;
  play.spanTo = to / state->length;
  play.advanced = true;

  const AnimatorController::State* next = StateAt(static_cast<int>(layer), play.next);
  if (!next) return;
  double nextFrom = play.nextTime;
  double nextTo = AdvanceState(*next, nextFrom, play.nextFresh, seconds);
  if (_stepCut || jumps != _jumps) return;
  play.nextTime = nextTo;
  play.nextFresh = false;
  // Counts in the animator's time, after `speed` but regardless of either state's speed.
  play.fadeElapsed += static_cast<float>(seconds);
  if (play.fadeElapsed < play.fadeDuration) return;
  // The new state carries on from the time it reached during the fade. `fresh` is already false,
  // so events at its start don't fire twice, and its span replaces the old state's for exit times.
  play.state = play.next;
  play.time = nextTo;
  play.spanFrom = nextFrom / next->length;
  play.spanTo = nextTo / next->length;
  play.next = -1;
}

void Animator::ApplyPose() {
  _poseDirty = false;
  if (_pose.Empty()) return;
  _layerSamples.clear();
  for (size_t l = 0; l < _layers.size(); ++l) {
    const LayerPlay& play = _layers[l];
    float weight = l == 0 ? 1.0f : play.weight;
    const AnimatorController::State* state = StateAt(static_cast<int>(l), play.state);
    // A layer of weight 0 is left out of the pose only; Step() still advances it and fires its
    // events.
    if (weight <= 0 || !state) continue;
    const AnimatorController::State* next = StateAt(static_cast<int>(l), play.next);
    AnimatorPose::StateSample current{play.state, Phase(*state, play.time), BlendOf(*state)};
    AnimatorPose::StateSample coming;
    float fade = 0;
    if (next) {
      fade = std::clamp(play.fadeElapsed / play.fadeDuration, 0.0f, 1.0f);
      coming = {play.next, Phase(*next, play.nextTime), BlendOf(*next)};
    }
    _layerSamples.push_back({static_cast<int>(l), current, coming, fade, weight});
  }
  _pose.Compose(_layerSamples);
  _pose.Write();
}

void Animator::Step(float deltaTime) {
  if (!Ready()) return;
  std::shared_ptr<AnimatorController> keepAlive = _owned;  // an event may swap it
  double seconds = static_cast<double>(deltaTime) * static_cast<double>(speed);
  // Written this way round so a NaN also stops here, along with zero and negative time. A pose
  // changed by Play() or SetLayerWeight() while paused is still shown.
  if (!(seconds > 0)) {
    if (_poseDirty) ApplyPose();
    return;
  }
  _stepping = true;
  _stepCut = false;
  for (size_t l = 0; l < _layers.size() && !_stepCut; ++l) {
    EvaluateTransitions(l);
    Advance(l, seconds);
  }
  _stepping = false;
  // After a swap the pose belongs to the old controller and isn't written; the next Ready() binds
  // the new one.
  if (controller.Get() == _bound) ApplyPose();
}

// ---- Lifecycle

void Animator::OnEnable() {
  GetWorld().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  // When an event of its own disables it, this runs inside Step(): the system empties the slot,
  // and Step() then winds down through _stepCut.
  GetWorld().GetSystem<AnimationSystem>().Remove(*this);
}

}  // namespace engine
