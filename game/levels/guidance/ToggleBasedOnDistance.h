#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace game {

// Shows its first child only while the mosquito is farther away than `distanceToToggle`.
class ToggleBasedOnDistance : public engine::Component {
  SKEETER_TYPE(ToggleBasedOnDistance, engine::Component)

 public:
  static constexpr float kFindDelaySeconds = 2;

  float distanceToToggle = 5;
  engine::Ref<engine::Transform> _playerTransform;

  engine::Routine FindPlayer();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
