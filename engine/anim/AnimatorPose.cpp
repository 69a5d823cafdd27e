/*
 * Turns animation curves into local positions, rotations and scales. Bind resolves curve paths to
 * transforms once and keeps slot indices, so a frame needs no search by path. Compose resets the
 * slots to rest, finds which ones a higher layer covers, then has each layer sample its motions
 * into four shared scratch rows and blend them onto the running values. Write copies those values
 * to the transforms, so it belongs after Compose.
 */
#include "engine/anim/AnimatorPose.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/QuatBlend.h"
#include "engine/core/Transform.h"

namespace engine {

void AnimatorPose::Clear() {
  _slots.clear();
  _bindings.clear();
  _controller = nullptr;
}

// Rest values are read from the transforms here, so their pose at this moment is what undriven
// slots return to. Raw pointers to the controller and the clips' curves are kept, so both must
// stay in place until the next Bind or Clear.
void AnimatorPose::Bind(const AnimatorController& controller, Transform& root,
                        const Report& report) {
  Clear();
  _controller = &controller;
  const auto& layers = controller.CompiledLayers();
  _bindings.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    _bindings[l].resize(layers[l].states.size());
    for (size_t s = 0; s < layers[l].states.size(); ++s) {
      const auto& motions = layers[l].states[s].motions;
      _bindings[l][s].resize(motions.size());
      for (size_t m = 0; m < motions.size(); ++m) {
        const AnimationClip* clip = motions[m].clip;
        // A motion without a clip keeps its empty entry, so indices still match the controller's
        // motions.
        if (!clip) continue;
        for (const ClipCurve& curve : clip->curves) {
          if (!layers[l].Moves(curve.path)) continue;
          Transform* target = curve.path.empty() ? &root : root.Find(curve.path);
          if (!target) {
            report(fmt::format("clip '{}' animates '{}', which is not below '{}'",
                               clip->AssetPath(), curve.path, root.Name()));
            continue;
          }
          MotionBindings& motion = _bindings[l][s][m];
          int slot = SlotFor(*target, curve.property);
          motion.curves.push_back({&curve, slot, 0});
          // Euler and quaternion curves of one transform share a slot; listing it once lets
          // FindHiddenSlots count motions, not curves.
          if (std::find(motion.slots.begin(), motion.slots.end(), slot) == motion.slots.end()) {
            motion.slots.push_back(slot);
          }
        }
      }
    }
  }
  // Sized last, once all slots are known. Later code relies on the zeros in _driven and _playedBy
  // and puts back the entries it changes.
  for (auto& values : _scratch) values.resize(_slots.size());
  _driven.assign(_slots.size(), 0);
  _shownFrom.assign(_slots.size(), 0);
  _playedBy.assign(_slots.size(), 0);
}

// Finds the slot of this target and property or adds one with its rest value. It returns an index,
// since _slots may reallocate as it grows.
int AnimatorPose::SlotFor(Transform& target, ClipProperty property) {
  // Euler and quaternion curves drive the same rotation.
  if (property == ClipProperty::Quaternion) property = ClipProperty::Rotation;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].target.Get() == &target && _slots[i].property == property) {
      return static_cast<int>(i);
    }
  }
  Slot slot;
  slot.target = &target;
  slot.property = property;
  switch (property) {
    case ClipProperty::Position:
      slot.rest.vec = target.LocalPosition();
      break;
    case ClipProperty::Rotation:
    case ClipProperty::Quaternion:
      slot.rest.rot = target.LocalRotation();
      break;
    case ClipProperty::Scale:
      slot.rest.vec = target.LocalScale();
      break;
  }
  _slots.push_back(slot);
  return static_cast<int>(_slots.size() - 1);
}

void AnimatorPose::Begin() {
  for (Slot& s : _slots) s.current = s.rest;
}

void AnimatorPose::Compose(const std::vector<LayerSample>& layers) {
  Begin();
  // Must run before the layers are added, as Sample skips by _shownFrom. Both use the place in
  // this list, not the layer's own index.
  FindHiddenSlots(layers);
  for (size_t i = 0; i < layers.size(); ++i) AddLayer(layers[i], static_cast<int>(i));
}

size_t AnimatorPose::PlayedMotions(const LayerSample& s, PlayedList& played) {
  size_t count = 0;
  auto& states = _bindings[static_cast<size_t>(s.layer)];
  auto add = [&](const StateSample& state) {
    if (state.state < 0 || state.state >= static_cast<int>(states.size())) return false;
    StateBindings& motions = states[static_cast<size_t>(state.state)];
    auto motion = [&](int m) -> MotionBindings* {
      return m >= 0 && m < static_cast<int>(motions.size()) ? &motions[static_cast<size_t>(m)]
                                                            : nullptr;
    };
    MotionBindings* first = motion(state.blend.first);
    if (!first) return false;
    played[count++] = first;
    if (!(state.blend.mix > 0) || state.blend.second < 0) return true;
    MotionBindings* second = motion(state.blend.second);
    if (second) played[count++] = second;
    return second != nullptr;
  };
  if (!add(s.current) || (s.next.state >= 0 && !add(s.next))) return 0;
  return count;
}

void AnimatorPose::FindHiddenSlots(const std::vector<LayerSample>& layers) {
  std::fill(_shownFrom.begin(), _shownFrom.end(), 0);
  // The first layer has nothing under it to hide. Later layers overwrite earlier marks, so the
  // highest one covering a slot wins.
  for (size_t i = 1; i < layers.size(); ++i) {
    const LayerSample& s = layers[i];
    if (s.weight < 1 || s.layer < 0 || s.layer >= static_cast<int>(_bindings.size())) continue;
    PlayedList played{};
    size_t count = PlayedMotions(s, played);
    if (count == 0) continue;
    for (size_t m = 0; m < count; ++m) {
      for (int slot : played[m]->slots) ++_playedBy[static_cast<size_t>(slot)];
    }
    // A slot driven by every played motion is also in the first one's list, so checking that list
    // is enough. With four motions in a cross-fade, a slot counted three times is not hidden, as
    // the fourth motion takes its share from below.
    for (int slot : played[0]->slots) {
      if (_playedBy[static_cast<size_t>(slot)] == count) {
        _shownFrom[static_cast<size_t>(slot)] = static_cast<int>(i);
      }
    }
    for (size_t m = 0; m < count; ++m) {
      for (int slot : played[m]->slots) _playedBy[static_cast<size_t>(slot)] = 0;
    }
  }
}

void AnimatorPose::Sample(MotionBindings& bindings, float time, int scratch, int order) {
  std::vector<Value>& out = _scratch[scratch];
  auto bit = static_cast<uint8_t>(1u << scratch);
  for (CurveBinding& b : bindings.curves) {
    if (_shownFrom[static_cast<size_t>(b.slot)] > order) continue;  // a layer above hides it
    Value& value = out[static_cast<size_t>(b.slot)];
    if (b.curve->DrivesRotation()) {
      value.rot = b.curve->SampleRotation(time, &b.cursor);
    } else {
      value.vec = b.curve->Sample(time, &b.cursor);
    }
    uint8_t& driven = _driven[static_cast<size_t>(b.slot)];
    // Only the first motion to drive a slot lists it, so AddLayer blends it once however many
    // motions drive it.
    if (driven == 0) _touched.push_back(b.slot);
    driven |= bit;
  }
}

void AnimatorPose::SampleState(int layer, const StateSample& s, int first, int order) {
  auto& states = _bindings[static_cast<size_t>(layer)];
  if (s.state < 0 || s.state >= static_cast<int>(states.size())) return;
  const auto& compiled = _controller->CompiledLayers()[static_cast<size_t>(layer)];
  const auto& motions = compiled.states[static_cast<size_t>(s.state)].motions;
  StateBindings& bindings = states[static_cast<size_t>(s.state)];
  auto play = [&](int motion, int scratch) {
    if (motion < 0 || motion >= static_cast<int>(bindings.size())) return;
    // Both motions share one phase, so clips of different length stay in step: at phase 0.5 a 1 s
    // clip is read at 0.5 s and a 2 s clip at 1 s.
    float length = motions[static_cast<size_t>(motion)].length;
    Sample(bindings[static_cast<size_t>(motion)], s.phase * length, scratch, order);
  };
  play(s.blend.first, first);
  if (s.blend.mix > 0) play(s.blend.second, first + 1);
}

AnimatorPose::Value AnimatorPose::Mixed(size_t slot, const StateSample& s, int first,
                                        const Value& below) const {
  auto from = [&](int scratch) {
    return (_driven[slot] & (1u << scratch)) ? _scratch[scratch][slot] : below;
  };
  Value a = from(first);
  if (!(s.blend.mix > 0) || s.blend.second < 0) return a;
  return Blend(_slots[slot].property, a, from(first + 1), s.blend.mix);
}

AnimatorPose::Value AnimatorPose::Blend(ClipProperty property, const Value& a, const Value& b,
                                        float f) const {
  // The ends return one input untouched. At 1 nothing of `a` shows, which is why layers under a
  // full-weight one may leave its slots unsampled.
  if (f <= 0) return a;
  if (f >= 1) return b;
  Value out;
  if (property == ClipProperty::Rotation) {
    out.rot = BlendRotation(a.rot, b.rot, f);
  } else {
    out.vec = glm::mix(a.vec, b.vec, f);
  }
  return out;
}

void AnimatorPose::AddLayer(const LayerSample& s, int order) {
  if (s.layer < 0 || s.layer >= static_cast<int>(_bindings.size())) return;
  const StateSample& current = s.current;
  const StateSample& next = s.next;
  _touched.clear();
  // Rows 0 and 1 belong to the current state, 2 and 3 to the next, so a cross-fade never
  // overwrites its own samples.
  SampleState(s.layer, current, 0, order);
  bool fading = next.state >= 0;
  if (fading) SampleState(s.layer, next, 2, order);

  for (int index : _touched) {
    auto i = static_cast<size_t>(index);
    Slot& slot = _slots[i];
    // What a state does not drive stays as the layers below left it.
    const Value& below = slot.current;
    Value layerValue = Mixed(i, current, 0, below);
    if (fading) layerValue = Blend(slot.property, layerValue, Mixed(i, next, 2, below), s.fade);
    // For a position x with 0 below, 2 from current and 4 from next, fade 0.5 gives 3 and weight
    // 0.5 then leaves 1.5 in the slot.
    slot.current = Blend(slot.property, below, layerValue, s.weight);
    _driven[i] = 0;
  }
}

void AnimatorPose::Write() const {
  for (const Slot& s : _slots) {
    Transform* t = s.target.Get();
    if (!t) continue;
    switch (s.property) {
      case ClipProperty::Position:
        t->SetLocalPosition(s.current.vec);
        break;
      case ClipProperty::Rotation:
      case ClipProperty::Quaternion:
        t->SetLocalRotation(s.current.rot);
        break;
      case ClipProperty::Scale:
        t->SetLocalScale(s.current.vec);
        break;
    }
  }
}

}  // namespace engine
