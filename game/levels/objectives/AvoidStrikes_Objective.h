#pragma once

#include "game/levels/objectives/ObjectiveSO.h"

namespace game {

// Avoid strikes: completes once the humans have missed the mosquito often enough.
class AvoidStrikes_Objective : public ObjectiveSO {
  SKEETER_TYPE(AvoidStrikes_Objective, ObjectiveSO)

 public:
  int StrikesToAvoid = 0;
  int _currentStrikes = 0;

  void CountStrikesMissed();

  void ResetValues() override;
  void Subscribe() override;
  void UnSubscribe() override;
};

}  // namespace game
