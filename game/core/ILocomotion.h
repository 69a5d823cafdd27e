#pragma once

#include "engine/core/Component.h"

namespace game {

// The creature locomotion controller that flies the mosquito, as the game uses it. The kit's
// controller implements it; tests use a recording one.
class ILocomotion : public engine::Component {
  SKEETER_TYPE(ILocomotion, engine::Component)

 public:
  // The controller's state with this number (6 is flying).
  virtual void ActivateState(int stateId) = 0;
  virtual void LockMovement(bool locked) = 0;
  virtual void ResetMovement() = 0;
};

}  // namespace game
