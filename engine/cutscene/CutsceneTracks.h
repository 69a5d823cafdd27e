#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BoundArgument.h"
#include "engine/core/CallList.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// What an activation track leaves its object as when the cut-scene stops.
enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };
SKEETER_ENUM(PostPlayback, Revert, Active, Inactive, LeaveAsIs)

// The object is active from `start` to `end` and inactive at every other time of the
// cut-scene. Revert restores the flag it had when playback began.
struct ActivationTrack {
  Ref<GameObject> target;
  float start = 0;
  float end = 0;
  PostPlayback postPlayback = PostPlayback::Revert;
  SKEETER_RECORD(ActivationTrack)

  // A span that reaches the end stays on while the player holds the last moment.
  bool ActiveAt(double time, double duration) const;
};

struct TransformKey {
  float time = 0;
  Vec3 position{0};
  Vec3 rotation{0};  // euler degrees
  Vec3 scale{1};
  SKEETER_RECORD(TransformKey)
};

// Moves an object between keys, linearly; before the first key and after the last it holds
// them. Local values by default, world values with `worldSpace`.
struct TransformTrack {
  Ref<Transform> target;
  bool worldSpace = false;
  bool position = true;
  bool rotation = true;
  bool scale = false;
  std::vector<TransformKey> keys;  // sorted by time when playback starts
  SKEETER_RECORD(TransformTrack)

  void Apply(float time) const;
};

// Designer-bound calls made when the play head passes `time`; in data
// {"time": 1.5, "calls": [{"target": "Door", "method": "Open"}]}.
struct CutsceneCue {
  float time = 0;
  CallList calls;
  SKEETER_RECORD(CutsceneCue)
};

// Sets an animator parameter at a time; a trigger is set whatever the value.
struct AnimatorCue {
  float time = 0;
  Ref<Animator> target;
  std::string parameter;
  BoundArgument value;
  SKEETER_RECORD(AnimatorCue)

  void Apply() const;
};

}  // namespace engine
