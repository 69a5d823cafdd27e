#pragma once

#include "engine/core/Component.h"

namespace game {

// Removes its object some seconds (game time) after it is switched on: destroys it, or with
// OnlyDeactivate just switches it off again.
class DelayDestory : public engine::Component {
  SKEETER_TYPE(DelayDestory, engine::Component)

 public:
  float waitToDestroy = 0;
  bool OnlyDeactivate = false;

  void Destroywithwait();

 protected:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace game
