#pragma once

#include <string>
#include <vector>

#include "engine/anim/BoundArgument.h"
#include "engine/core/Asset.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

// The local transform value a curve drives. Rotation keys are euler degrees, so a key can
// swing a limb further than half a turn; Quaternion keys are rotations blended by slerp (the
// shorter way round), as skeletal clips from models carry them. Both drive the rotation.
enum class ClipProperty { Position, Rotation, Scale, Quaternion };
SKEETER_ENUM(ClipProperty, Position, Rotation, Scale, Quaternion)

struct ClipKey {
  float time = 0;
  Vec3 value{0};
  SKEETER_RECORD(ClipKey)
};

struct ClipQuatKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
  SKEETER_RECORD(ClipQuatKey)
};

// One property of one transform below the animated object ("" is the object itself,
// "Body/Arm" a child path), keyed over time and interpolated between keys: linearly, or by
// slerp for Quaternion curves, whose keys are `rotations`.
struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  std::vector<ClipKey> keys;           // sorted by time once loaded
  std::vector<ClipQuatKey> rotations;  // Quaternion curves only; sorted, unit length
  SKEETER_RECORD(ClipCurve)

  bool DrivesRotation() const {
    return property == ClipProperty::Rotation || property == ClipProperty::Quaternion;
  }
  // Holds the first key before it and the last after it; zero without keys. `cursor`, when
  // given, remembers where the last sample fell, so playing forward skips the search.
  Vec3 Sample(float time, size_t* cursor = nullptr) const;
  // The rotation of a Rotation or Quaternion curve (identity without keys).
  Quat SampleRotation(float time, size_t* cursor = nullptr) const;
  float LastKeyTime() const;
};

// A call by name at a point of the clip, made on the animated object's components.
struct ClipEvent {
  float time = 0;
  std::string function;
  BoundArgument argument;
  SKEETER_RECORD(ClipEvent)
};

// A named point of a clip, from its file (a model's clip "hit" at the blow), that a state's
// events can name instead of a time.
struct ClipMark {
  std::string name;
  float time = 0;
  SKEETER_RECORD(ClipMark)
};

// An animation for characters built from simple parts: keyed curves on child transforms and
// events at given times. Loaded from data or made in code with AnimationClipBuilder.
class AnimationClip : public Asset {
  SKEETER_TYPE(AnimationClip, Asset)

 public:
  float length = 0;  // seconds; 0 or less: up to the last key or event
  bool loop = true;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time once loaded
  std::vector<ClipMark> marks;

  // Null when the clip has no mark of that name.
  const ClipMark* FindMark(std::string_view name) const;

  // Sorts keys and events by time.
  void OnLoaded() override;
  // Seconds one pass lasts: `length`, else the last key or event, else 1.
  float Duration() const;
};

}  // namespace engine
