#include "engine/anim/AnimatorPose.h"

#include <fmt/format.h>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr uint8_t kByState = 1, kByNext = 2;

}  // namespace

void AnimatorPose::Clear() {
  _slots.clear();
  _bindings.clear();
}

void AnimatorPose::Bind(const AnimatorController& controller, Transform& root,
                        const Report& report) {
  Clear();
  const auto& layers = controller.CompiledLayers();
  _bindings.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    _bindings[l].resize(layers[l].states.size());
    for (size_t s = 0; s < layers[l].states.size(); ++s) {
      const AnimationClip* clip = layers[l].states[s].clip;
      if (!clip) continue;
      for (const ClipCurve& curve : clip->curves) {
        Transform* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (!target) {
          report(fmt::format("clip '{}' animates '{}', which is not below '{}'", clip->AssetPath(),
                             curve.path, root.Name()));
          continue;
        }
        _bindings[l][s].push_back({&curve, SlotFor(*target, curve.property)});
      }
    }
  }
  _stateValues.resize(_slots.size());
  _nextValues.resize(_slots.size());
  _driven.assign(_slots.size(), 0);
}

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

void AnimatorPose::Sample(StateBindings& bindings, float time, std::vector<Value>& out,
                          uint8_t bit) {
  for (CurveBinding& b : bindings) {
    Value& value = out[static_cast<size_t>(b.slot)];
    if (b.curve->DrivesRotation()) {
      value.rot = b.curve->SampleRotation(time, &b.cursor);
    } else {
      value.vec = b.curve->Sample(time, &b.cursor);
    }
    uint8_t& driven = _driven[static_cast<size_t>(b.slot)];
    if (driven == 0) _touched.push_back(b.slot);
    driven |= bit;
  }
}

AnimatorPose::Value AnimatorPose::Blend(ClipProperty property, const Value& a, const Value& b,
                                        float f) const {
  if (f <= 0) return a;
  if (f >= 1) return b;
  Value out;
  if (property == ClipProperty::Rotation) {
    out.rot = glm::slerp(a.rot, b.rot, f);
  } else {
    out.vec = glm::mix(a.vec, b.vec, f);
  }
  return out;
}

void AnimatorPose::AddLayer(int layer, int state, float stateTime, int next, float nextTime,
                            float fade, float weight) {
  if (layer < 0 || layer >= static_cast<int>(_bindings.size())) return;
  auto& states = _bindings[static_cast<size_t>(layer)];
  auto valid = [&](int s) { return s >= 0 && s < static_cast<int>(states.size()); };
  _touched.clear();
  if (valid(state)) Sample(states[static_cast<size_t>(state)], stateTime, _stateValues, kByState);
  bool fading = valid(next);
  if (fading) Sample(states[static_cast<size_t>(next)], nextTime, _nextValues, kByNext);

  for (int index : _touched) {
    auto i = static_cast<size_t>(index);
    Slot& slot = _slots[i];
    // What a state does not drive stays as the layers below left it.
    const Value& below = slot.current;
    Value fromState = (_driven[i] & kByState) ? _stateValues[i] : below;
    Value layerValue = fromState;
    if (fading) {
      Value fromNext = (_driven[i] & kByNext) ? _nextValues[i] : below;
      layerValue = Blend(slot.property, fromState, fromNext, fade);
    }
    slot.current = Blend(slot.property, below, layerValue, weight);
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
