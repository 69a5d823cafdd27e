#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True after 5 s of searching (walking there included). The clock is the one the investigation uses
// too.
class EnemySearchCompleted : public EnemyDecision {
  SKEETER_TYPE(EnemySearchCompleted, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  static constexpr float kSearchTime = 5;

  bool IsSearchingCompleted(EnemyStateController& controller) const;
};

}  // namespace game
