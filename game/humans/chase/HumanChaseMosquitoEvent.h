#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class HumanChaseMosquito;

// Sits next to the chasing human's animator and hands the clips' events on to the human.
class HumanChaseMosquitoEvent : public engine::Component {
  SKEETER_TYPE(HumanChaseMosquitoEvent, engine::Component)

 public:
  engine::Ref<HumanChaseMosquito> humanChaseMosquito;

  void GotUp();
  void Smack();
  // The body hits the floor, and she cries out.
  void PlayFallSound();
};

}  // namespace game
