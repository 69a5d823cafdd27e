#pragma once

#include "game/core/AIType.h"
#include "game/levels/objectives/ObjectiveSO.h"

namespace game {

// Sit on a given member of the family.
class SitOnHuman : public ObjectiveSO {
  SKEETER_TYPE(SitOnHuman, ObjectiveSO)

 public:
  AIType HumanTarget = AIType::Husband;

  void OnSitOnHuman(AIType source) {
    if (source == HumanTarget) Complete();
  }

  // Leaves the objective idle like every other kind, so a level built again starts it fresh.
  void ResetValues() override { BecomeIdle(); }
  void Subscribe() override;
  void UnSubscribe() override;
};

}  // namespace game
