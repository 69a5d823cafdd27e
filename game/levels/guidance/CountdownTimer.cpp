/*
 * Counts a level's time limit down each frame, shows it as minutes and seconds, and reports the
 * end through GameEventHandler. ToggleTimerRunning sets the time, Update carries it through the
 * warning and the end, and Revive starts it again on the hub's revive event.
 */
#include "game/levels/guidance/CountdownTimer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/levels/props/PropSounds.h"

namespace game {

namespace {

constexpr engine::Color kWarningColor{1, 0, 0, 1};
constexpr engine::Color kNormalColor{1, 1, 1, 1};
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.25f;

}  // namespace

SKEETER_REGISTER(CountdownTimer) {
  t.Field("startTimeInSeconds", &CountdownTimer::startTimeInSeconds);
  t.Field("timerText", &CountdownTimer::timerText);
  t.Method("Revive", &CountdownTimer::Revive);
}

void CountdownTimer::Start() {
  if (auto* hub = GameEventHandler::Instance.Get())
    hub->EOnRevive.Add(this, &CountdownTimer::Revive);
}

// The pulse acts on the text's transform, so it is ended together with the timer that started it.
void CountdownTimer::OnDestroy() {
  StopPulse();
}

// Stopping also replaces the remaining time, so the value passed is what stays on display.
void CountdownTimer::ToggleTimerRunning(bool status, float time) {
  currentTime = time;
  startTimeInSeconds = time;
  timerRunning = status;
  UpdateTimerDisplay();
  RunLog(*this, "countdown", status ? "started" : "stopped", {{"seconds", time}});
}

void CountdownTimer::Update() {
  if (!timerRunning) return;
  currentTime -= GetWorld().GetTime().DeltaTime();
  // The flag makes the warning start once instead of on every frame under the limit.
  if (currentTime <= kWarningSeconds && !_showCountdown) {
    _showCountdown = true;
    ShowCountdown();
  }
  // Time is set to 0 and the timer stopped before listeners hear of the end, so a Revive called
  // from one of them is not overwritten, and the display never goes negative.
  if (currentTime <= kEndSeconds) {
    currentTime = 0;
    timerRunning = false;
    TimerEnded();
  }
  UpdateTimerDisplay();
  if (currentTime <= kWarningSeconds) LogTick();
}

void CountdownTimer::ShowCountdown() {
  RunLog(*this, "countdown", "warning", {{"seconds", currentTime}});
  if (auto* text = timerText.Get()) {
    text->color = kWarningColor;
    StopPulse();
    // Grows and shrinks the text without end until StopPulse kills it.
    _pulse = engine::DoScale(text->GetTransform(), kPulseScale, kPulseSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo);
  }
  PropSounds::Play(&SoundsSO::SFX_Countdown);
}

void CountdownTimer::TimerEnded() {
  PropSounds::Stop(&SoundsSO::SFX_Countdown);
  RunLog(*this, "countdown", "ended");
  if (auto* hub = GameEventHandler::Instance.Get()) hub->TimerEnded();
}

void CountdownTimer::Revive() {
  if (auto* text = timerText.Get()) text->color = kNormalColor;
  StopPulse();
  currentTime = kReviveSeconds;
  timerRunning = true;
  // No real second equals -1, so the next tick is logged even if it repeats the last one.
  _loggedSecond = -1;
  UpdateTimerDisplay();
  RunLog(*this, "countdown", "revived", {{"seconds", currentTime}});
}

void CountdownTimer::StopPulse() {
  // The text settles back to its own size: a pulse stopped half way would leave it large.
  if (_pulse.IsActive()) {
    _pulse.Kill();
    if (auto* text = timerText.Get()) text->GetTransform().SetLocalScale(engine::Vec3{1});
  }
}

void CountdownTimer::UpdateTimerDisplay() {
  if (auto* text = timerText.Get()) text->text = Format(currentTime);
}

// For example 125.7 seconds gives 2 minutes and a rest of 5, shown as "02:05".
std::string CountdownTimer::Format(float seconds) {
  int minutes = static_cast<int>(std::floor(seconds / 60));
  int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return fmt::format("{:02}:{:02}", minutes, rest);
}

// Update calls this every frame, but 9.8 and 9.2 both floor to 9 and give one entry.
void CountdownTimer::LogTick() {
  int second = static_cast<int>(std::floor(currentTime));
  if (second == _loggedSecond) return;
  _loggedSecond = second;
  RunLog(*this, "countdown", "tick", {{"seconds", second}, {"display", Format(currentTime)}});
}

}  // namespace game
