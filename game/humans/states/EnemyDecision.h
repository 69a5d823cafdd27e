#pragma once

#include "engine/core/Asset.h"

namespace game {

class EnemyStateController;

// A question a state's transition asks every frame. Some decisions also move the
// controller's counters; they do so each time they are asked.
class EnemyDecision : public engine::Asset {
  SKEETER_TYPE(EnemyDecision, engine::Asset)

 public:
  virtual bool Decide(EnemyStateController& controller) = 0;
};

}  // namespace game
