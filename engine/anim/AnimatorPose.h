#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimatorController;
class Transform;

// The transforms an animator moves and how its layers blend into them. Bind() ties each
// curve of each state's clip to a slot (one property of one transform below the animated
// object); each frame the layers are laid over the rest pose in order, and Write() sets the
// result. A slot no layer drives this frame returns to its rest value.
class AnimatorPose {
 public:
  using Report = std::function<void(const std::string&)>;

  void Bind(const AnimatorController& controller, Transform& root, const Report& report);
  void Clear();
  bool Empty() const { return _slots.empty(); }
  size_t SlotCount() const { return _slots.size(); }

  // Starts a frame from the rest pose.
  void Begin();
  // One layer: `state` sampled at `stateTime` seconds and, during a cross-fade, `next` at
  // `nextTime` mixed in by `fade` (0..1), then laid over what lies below by `weight`.
  void AddLayer(int layer, int state, float stateTime, int next, float nextTime, float fade,
                float weight);
  void Write() const;

 private:
  struct Value {
    Vec3 vec{0};
    Quat rot{1, 0, 0, 0};
  };
  struct Slot {
    Ref<Transform> target;
    ClipProperty property = ClipProperty::Position;
    Value rest;
    Value current;
  };
  struct CurveBinding {
    const ClipCurve* curve = nullptr;
    int slot = -1;
    size_t cursor = 0;  // where the last sample fell among the keys
  };
  using StateBindings = std::vector<CurveBinding>;

  int SlotFor(Transform& target, ClipProperty property);
  void Sample(StateBindings& bindings, float time, std::vector<Value>& out, uint8_t bit);
  Value Blend(ClipProperty property, const Value& a, const Value& b, float f) const;

  std::vector<Slot> _slots;
  std::vector<std::vector<StateBindings>> _bindings;  // [layer][state]
  // Scratch of one layer: sampled values and which of the two states drove each slot.
  std::vector<Value> _stateValues, _nextValues;
  std::vector<uint8_t> _driven;
  std::vector<int> _touched;
};

}  // namespace engine
