#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace kit {
class CreatureController;
}

namespace game {

class MosquitoUIController;

// The sprint stamina: drains one second per second while sprint is held in flight, refills
// otherwise; at zero the controller may not sprint until the button is let go.
class SprintController : public engine::Component {
  SKEETER_TYPE(SprintController, engine::Component)

 public:
  float maxSprintTimer = 5;
  engine::Ref<engine::GameObject> speedLines;

  void HandleSprintButton(bool status);
  // Kept for a scene binding that passes a state number; it does nothing.
  void HandleSprintButton(int stateID);
  void IsMosquitoFlying(bool movementStatus) { _mosquitoMovementStatus = movementStatus; }

  float CurrentSprintTimer() const { return _currentSprintTimer; }
  bool IsSprinting() const { return _isSprinting; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowSpeedLines(bool show);

  float _currentSprintTimer = 0;
  bool _isSprinting = false;
  bool _mosquitoMovementStatus = false;
  engine::Ref<kit::CreatureController> _currentAnimal;
  engine::Ref<MosquitoUIController> UI;
};

}  // namespace game
