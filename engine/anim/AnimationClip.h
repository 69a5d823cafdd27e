#pragma once

#include <string>
#include <vector>

#include "engine/anim/BoundArgument.h"
#include "engine/core/Asset.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

// The local transform value a curve drives. Rotations are euler degrees, so a key can swing
// a limb further than half a turn.
enum class ClipProperty { Position, Rotation, Scale };
SKEETER_ENUM(ClipProperty, Position, Rotation, Scale)

struct ClipKey {
  float time = 0;
  Vec3 value{0};
  SKEETER_RECORD(ClipKey)
};

// One property of one transform below the animated object ("" is the object itself,
// "Body/Arm" a child path), keyed over time and interpolated linearly between keys.
struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  std::vector<ClipKey> keys;  // sorted by time once loaded
  SKEETER_RECORD(ClipCurve)

  // Holds the first key before it and the last after it; zero without keys.
  Vec3 Sample(float time) const;
};

// A call by name at a point of the clip, made on the animated object's components.
struct ClipEvent {
  float time = 0;
  std::string function;
  BoundArgument argument;
  SKEETER_RECORD(ClipEvent)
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

  // Sorts keys and events by time.
  void OnLoaded() override;
  // Seconds one pass lasts: `length`, else the last key or event, else 1.
  float Duration() const;
};

}  // namespace engine
