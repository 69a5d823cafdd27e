#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps its object turned towards a target (a cut-scene camera on its actor), or towards the
// point half way to a second one (two actors in one picture), after everything has moved in
// the frame. With `damping` it eases round over about that many seconds; it faces the target
// at once when enabled.
class CutsceneAim : public Component {
  SKEETER_TYPE(CutsceneAim, Component)

 public:
  Ref<Transform> target;
  Ref<Transform> alsoTarget;
  Vec3 offset{0};  // added to the target's position, in world axes
  float damping = 0.3f;

  // The turn that faces the target now; the current rotation when there is none.
  Quat Facing() const;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace engine
