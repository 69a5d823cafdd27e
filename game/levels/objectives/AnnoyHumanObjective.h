#pragma once

#include "game/levels/objectives/ObjectiveSO.h"

namespace game {

// Annoy a human: completes the first time a human starts chasing the mosquito.
class AnnoyHumanObjective : public ObjectiveSO {
  SKEETER_TYPE(AnnoyHumanObjective, ObjectiveSO)

 public:
  void OnHumanAnnoyed() { Complete(); }

  void ResetValues() override { BecomeIdle(); }
  void Subscribe() override;
  void UnSubscribe() override;
};

}  // namespace game
