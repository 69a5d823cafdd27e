#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class EnemyAi;

// Where an EnemyAi human's head would turn to look; the head follows its clips for now.
class HeadLook : public engine::Component {
  SKEETER_TYPE(HeadLook, engine::Component)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<EnemyAi> enemyAi;
};

}  // namespace game
