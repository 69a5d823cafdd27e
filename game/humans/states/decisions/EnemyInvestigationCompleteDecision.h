#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True after 10 s of investigating (walking there included), on the clock the search uses too.
class EnemyInvestigationCompleteDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyInvestigationCompleteDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  static constexpr float kInvestigationTime = 10;

  bool IsSearchingCompleted(EnemyStateController& controller) const;
};

}  // namespace game
