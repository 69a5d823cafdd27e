#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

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

  // Where a state of a layer stands: its motions' blend, and how far into a pass (0..1).
  struct StateSample {
    int state = -1;
    float phase = 0;
    AnimatorController::Blend blend;
  };

  // One layer of a frame: `current` and, during a cross-fade, `next` mixed in by `fade`
  // (0..1), then laid over what lies below by `weight`.
  struct LayerSample {
    int layer = 0;
    StateSample current;
    StateSample next;  // state -1 when no cross-fade runs
    float fade = 0;
    float weight = 1;
  };

  // Lays the layers over the rest pose, first to last. A slot that a later layer sets outright
  // (at full weight, with a curve for it in every motion it plays) is not sampled in the
  // layers under it, as none of their value would show: an upper-body layer saves the base
  // layer most of its work.
  void Compose(const std::vector<LayerSample>& layers);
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
  struct MotionBindings {
    std::vector<CurveBinding> curves;
    std::vector<int> slots;  // the slots its curves drive, each once
  };
  using StateBindings = std::vector<MotionBindings>;  // one per motion

  int SlotFor(Transform& target, ClipProperty property);
  void Begin();
  // Marks the slots each layer hides from the ones under it (`_shownFrom`).
  void FindHiddenSlots(const std::vector<LayerSample>& layers);
  // The motions a layer samples this frame (at most two per state, two states), or none when
  // one of them is missing (its share would then come from below).
  using PlayedList = std::array<MotionBindings*, 4>;
  size_t PlayedMotions(const LayerSample& s, PlayedList& played);
  void AddLayer(const LayerSample& s, int order);
  // Samples the state's motions into scratch values `first` and `first + 1`.
  void SampleState(int layer, const StateSample& s, int first, int order);
  void Sample(MotionBindings& bindings, float time, int scratch, int order);
  Value Blend(ClipProperty property, const Value& a, const Value& b, float f) const;
  // The state's value for one slot: its motions mixed, what they leave alone from below.
  Value Mixed(size_t slot, const StateSample& s, int first, const Value& below) const;

  const AnimatorController* _controller = nullptr;
  std::vector<Slot> _slots;
  std::vector<std::vector<StateBindings>> _bindings;  // [layer][state][motion]
  // Scratch of one layer: the values sampled from each motion (state's two, next's two) and,
  // per slot, a bit for each motion that drove it.
  std::vector<Value> _scratch[4];
  std::vector<uint8_t> _driven;
  std::vector<int> _touched;
  // Per slot: the place in this frame's layer list of the last layer that sets it outright
  // (0 when none does); layers before that place skip it.
  std::vector<int> _shownFrom;
  std::vector<uint8_t> _playedBy;  // scratch: how many played motions drive each slot
};

}  // namespace engine
