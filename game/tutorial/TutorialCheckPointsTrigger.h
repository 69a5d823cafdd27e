#pragma once

#include "engine/core/Component.h"

namespace game {

// A ring of the flying lesson: the first time the mosquito flies through it, it turns green
// and tells the tutorial manager, which counts it.
class TutorialCheckPointsTrigger : public engine::Component {
  SKEETER_TYPE(TutorialCheckPointsTrigger, engine::Component)

 public:
  bool IsCrossed = false;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
