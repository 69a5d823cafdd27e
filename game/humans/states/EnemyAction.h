#pragma once

#include "engine/core/Asset.h"

namespace game {

class EnemyStateController;

// One behaviour of a human's state: a start step when a state holding it is entered and a
// step every frame while that state is current. Assets are shared by every human that uses
// them, so an action keeps nothing of its own: all it changes lives in the controller.
class EnemyAction : public engine::Asset {
  SKEETER_TYPE(EnemyAction, engine::Asset)

 public:
  virtual void StartState(EnemyStateController& controller) = 0;
  virtual void Act(EnemyStateController& controller) = 0;
};

}  // namespace game
