/*
 * Reacts to two ad manager events: a countdown start launches a ticking coroutine, and a timer
 * reset stops it. The shared state is countdownCoroutine, which StartCountdown replaces,
 * StopCountdown clears, and the coroutine itself clears before its ending steps. The first level
 * is checked at the start, on each tick and again before the ad, because the level can change
 * while the counter runs.
 */
#include "game/services/AutoAdHandler.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/services/AdsManager.h"
#include "game/ui/panels/UiManager.h"

namespace game {

SKEETER_REGISTER(AutoAdHandler) {
  t.Field("AdCounter", &AutoAdHandler::AdCounter);
  t.Field("AdCounterText", &AutoAdHandler::AdCounterText);
  t.Method("StartCountdown", &AutoAdHandler::StartCountdown);
  t.Method("StopCountdown", &AutoAdHandler::StopCountdown);
}

void AutoAdHandler::Start() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  ads->OnCountdownStarted.Add(this, &AutoAdHandler::StartCountdown);
  ads->OnTimerReset.Add(this, &AutoAdHandler::StopCountdown);
  _subscribedTo = ads;
}

// Unsubscribes through the stored reference rather than AdsManager::Instance(), so the handlers
// come off the same manager that Start put them on.
void AutoAdHandler::OnDisable() {
  // A later reactivation does not subscribe again: the handler lives and dies with its scene.
  if (AdsManager* ads = _subscribedTo.Get()) {
    ads->OnCountdownStarted.Remove(this, &AutoAdHandler::StartCountdown);
    ads->OnTimerReset.Remove(this, &AutoAdHandler::StopCountdown);
  }
  _subscribedTo = nullptr;
}

// Minutes are not wrapped into hours and two digits are only a minimum: 75 gives "01:15" and 6000
// gives "100:00".
std::string AutoAdHandler::FormatTime(int totalSeconds) {
  return fmt::format("{:02}:{:02}", totalSeconds / 60, totalSeconds % 60);
}

bool AutoAdHandler::IsLevelOne() const {
  auto* scenes = GetWorld().FindSystem<engine::SceneManager>();
  if (!scenes || scenes->ActiveSceneName() != GameManager::GetSceneName(SceneNames::Gameplay)) {
    return false;
  }
  // The two sources count differently: the first level is 1 in the UI manager but 0 in the saved
  // preference, which is read only when there is no UI manager.
  if (UiManager* ui = UiManager::instance.Get()) return ui->currentLevel == 1;
  return PreferenceManager::CurrentLevel() == 0;
}

void AutoAdHandler::StartCountdown(int seconds) {
  if (IsLevelOne()) {
    OnLevelOneStarted();
    return;
  }
  if (countdownCoroutine.Valid()) StopRoutine(countdownCoroutine);
  countdownCoroutine = {};
  RunLog(*this, "autoad", "countdown", {{"seconds", seconds}});
  countdownCoroutine = StartRoutine(&AutoAdHandler::CountdownCoroutine, seconds);
}

void AutoAdHandler::StopCountdown() {
  // Read before the handle is cleared, so "stopped" is logged only when a countdown was really cut
  // short; the counter is hidden either way.
  bool wasCounting = countdownCoroutine.Valid();
  if (wasCounting) StopRoutine(countdownCoroutine);
  countdownCoroutine = {};
  HideCounter();
  if (wasCounting) RunLog(*this, "autoad", "stopped");
}

void AutoAdHandler::OnLevelOneStarted() {
  StopCountdown();
  if (AdsManager* ads = AdsManager::Instance()) ads->ResetTimer();
  GetWorld().GetLog().Info("Auto iad Skiped due to level 1");
  RunLog(*this, "autoad", "skipped", {{"why", "first level"}});
}

void AutoAdHandler::HideCounter() {
  SetText("");
  if (AdCounter) AdCounter->SetActive(false);
}

void AutoAdHandler::SetText(const std::string& text) {
  if (AdCounterText) AdCounterText->text = text;
}

engine::Routine AutoAdHandler::CountdownCoroutine(int startSeconds) {
  if (AdCounter) AdCounter->SetActive(true);
  int remaining = startSeconds;
  // Zero is shown too: a start value of 3 ticks 3, 2, 1, 0 and the ad is requested when remaining
  // reaches -1, at least four real seconds after the start.
  while (true) {
    if (remaining < 0) {
      // Forget the handle first: what follows may stop countdowns, never this one.
      countdownCoroutine = {};
      HideCounter();
      if (IsLevelOne()) {
        OnLevelOneStarted();
      } else if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitialAd("AutoAd");
        GetWorld().GetLog().Info("Auto iad Shown");
        RunLog(*this, "autoad", "shown", {{"placement", "AutoAd"}});
      }
      co_return;
    }
    if (IsLevelOne()) {
      countdownCoroutine = {};
      OnLevelOneStarted();
      co_return;
    }
    // A rewarded ad holds the ad manager's timer: the counter keeps its value meanwhile.
    AdsManager* ads = AdsManager::Instance();
    // Looks the manager up again after each frame, as it may be gone by then; without one the wait
    // ends and the countdown goes on.
    while (ads && !ads->timerRunning) {
      co_await engine::NextFrame{};
      ads = AdsManager::Instance();
    }
    std::string text = "AD in: " + FormatTime(remaining);
    SetText(text);
    PreferenceManager::SetInt(PreferenceKeys::RemainingTimeValue, remaining);
    RunLog(*this, "autoad", "tick", {{"seconds", remaining}, {"text", text}});
    co_await engine::WaitRealSeconds{1};
    --remaining;
  }
}

}  // namespace game
