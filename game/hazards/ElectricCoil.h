#pragma once

#include "game/hazards/Hazard.h"

namespace game {

// An electric coil: like the heating coil, but it leaves a mosquito that is sucking blood alone,
// on the way in and on the way out.
class ElectricCoil : public Hazard {
  SKEETER_TYPE(ElectricCoil, Hazard)

 public:
  void HazardTriggered(bool status) override;
};

}  // namespace game
