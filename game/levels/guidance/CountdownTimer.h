#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

// The level countdown: shows mm:ss, warns in red with a pulse and a sound in the last ten
// seconds, and tells the hub when time is up. A revive grants two more minutes without a
// second warning.
class CountdownTimer : public engine::Component {
  SKEETER_TYPE(CountdownTimer, engine::Component)

 public:
  static constexpr float kWarningSeconds = 10;
  static constexpr float kEndSeconds = 1;
  static constexpr float kReviveSeconds = 120;

  float startTimeInSeconds = 120;
  engine::Ref<engine::Text> timerText;
  float currentTime = 0;
  bool _showCountdown = false;
  bool timerRunning = false;

  void ToggleTimerRunning(bool status, float time);
  void Revive();
  void ShowCountdown();
  void UpdateTimerDisplay();
  void TimerEnded();

  // "mm:ss" of whole minutes and whole seconds.
  static std::string Format(float seconds);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The run log hears each whole second of the warning once.
  void LogTick();
  void StopPulse();

  engine::Tween _pulse;
  int _loggedSecond = -1;
};

}  // namespace game
