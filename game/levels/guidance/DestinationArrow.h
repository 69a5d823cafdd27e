#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The arrow that travels with the mosquito and points it to the current task. Its first child
// is the visible pointer.
class DestinationArrow : public engine::Component {
  SKEETER_TYPE(DestinationArrow, engine::Component)

 public:
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Transform> _destinationTransform;
  engine::Vec3 _offset{0};

  // Shows or hides the pointer; only task levels have one to show.
  void ToggleArrow(bool status);
  void ShowArrow(engine::Transform* destination);
  void HideArrow() { ToggleArrow(false); }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
