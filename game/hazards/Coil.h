#pragma once

#include "game/hazards/Hazard.h"

namespace game {

// A heating coil: it burns the mosquito for as long as it stays on it, sucking or not (the
// health loss itself pauses while the mosquito sucks).
class Coil : public Hazard {
  SKEETER_TYPE(Coil, Hazard)

 public:
  void HazardTriggered(bool status) override;
};

}  // namespace game
