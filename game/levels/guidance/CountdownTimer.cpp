#include "game/levels/guidance/CountdownTimer.h"

#include "engine/ui/Text.h"

namespace game {

SKEETER_REGISTER(CountdownTimer) {
  t.Field("startTimeInSeconds", &CountdownTimer::startTimeInSeconds);
  t.Field("timerText", &CountdownTimer::timerText);
}

void CountdownTimer::ToggleTimerRunning(bool status, float time) {
  currentTime = time;
  startTimeInSeconds = time;
  timerRunning = status;
}

}  // namespace game
