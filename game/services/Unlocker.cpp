/*
 * Collects button taps into a digit string and compares it with two configured codes. Awake copies
 * the codes from the settings or destroys the panel. After that each tap restarts the entry
 * window, appends to curretnString and tries both codes, while Update runs the window down and
 * empties the string once it is over. A match does not empty the string, so further taps build on
 * it until the window closes.
 */
#include "game/services/Unlocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/ui/ResourceManager.h"
#include "kit/toast/Toast.h"

namespace game {

namespace {
constexpr float kEntryWindow = 3;
constexpr float kToastSeconds = 1.5f;
constexpr int kTestCoins = 2000;
}  // namespace

SKEETER_REGISTER(Unlocker) {
  t.Field("settings", &Unlocker::settings);
  t.Method("OnClickTestModeButton", &Unlocker::OnClickTestModeButton);
}

void Unlocker::Awake() {
  const ServicesSettings* s = settings.Get();
  if (!s || !s->testModePanel) {
    RunLog(*this, "unlocker", "removed", {{"why", s ? "switched off" : "no settings"}});
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  AddTime = s->testModeAddTimeCode;
  AddCoinsPassword = s->testModeAddCoinsCode;
}

void Unlocker::Update() {
  if (timer <= 0) {
    if (!curretnString.empty()) RunLog(*this, "unlocker", "cleared");
    curretnString.clear();
    return;
  }
  // Unscaled time keeps the window running at the same pace when the game's time scale is slowed
  // or zero.
  timer -= GetWorld().GetTime().UnscaledDeltaTime();
}

void Unlocker::OnClickTestModeButton(int index) {
  timer = kEntryWindow;
  curretnString += std::to_string(index);
  RunLog(*this, "unlocker", "digit", {{"count", curretnString.size()}});
  TryTimeCode();
  TryCoinsCode();
}

void Unlocker::TryTimeCode() {
  // Only an entry of exactly the code's length is judged: with a 4-digit code, taps 1 to 3 pass
  // silently, tap 4 matches or logs a mismatch, and tap 5 passes silently again. An empty code
  // turns the check off.
  if (AddTime.empty() || curretnString.size() != AddTime.size()) return;
  if (curretnString != AddTime) {
    Mismatch("time");
    return;
  }
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->Revive();
  Confirm("time", "Time Added");
}

void Unlocker::TryCoinsCode() {
  if (AddCoinsPassword.empty() || curretnString.size() != AddCoinsPassword.size()) return;
  if (curretnString != AddCoinsPassword) {
    Mismatch("coins");
    return;
  }
  if (ResourceManager* wallet = ResourceManager::Instance.Get()) wallet->AddCoins(kTestCoins);
  Confirm("coins", "Coins Added");
}

void Unlocker::Mismatch(const char* code) {
  GetWorld().GetLog().Info("ZR >> Unlock Pswd not match");
  RunLog(*this, "unlocker", "mismatch", {{"code", code}});
}

void Unlocker::Confirm(const char* code, const char* message) {
  GetWorld().GetSystem<kit::Toast>().Show(message, kToastSeconds);
  RunLog(*this, "unlocker", "match", {{"code", code}, {"message", message}});
}

}  // namespace game
