#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// The level countdown.
// LATER: the countdown itself; it only holds what the level manager gives it.
class CountdownTimer : public engine::Component {
  SKEETER_TYPE(CountdownTimer, engine::Component)

 public:
  float startTimeInSeconds = 120;
  engine::Ref<engine::Text> timerText;
  float currentTime = 0;
  bool _showCountdown = false;
  bool timerRunning = false;

  void ToggleTimerRunning(bool status, float time);
};

}  // namespace game
