/*
 * Keeps one health value and sends coil damage, healing and other changes through ChangeHealth,
 * which logs, refreshes the bar and calls HandleDeath at zero. The coil and healing flags are set
 * by events and callers, then acted on in FixedUpdate. A frog's catch takes another path: after a
 * delay it calls HandleDeath directly, past the shield and the health value. Once isDead is set,
 * ChangeHealth does nothing.
 */
#include "game/mosquito/MosquitoHealthManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/ui/panels/UiManager.h"

namespace game {

namespace {
constexpr float kCoilDamage = -35;
constexpr float kCoilPeriod = 4;
constexpr float kFailDelay = 0.8f;
constexpr float kFrogDeathDelay = 2;
constexpr float kEndOfHeal = 17.5f;
}  // namespace

SKEETER_REGISTER(MosquitoHealthManager) {
  t.Field("MaxHealth", &MosquitoHealthManager::MaxHealth);
  t.Field("CurrentHealth", &MosquitoHealthManager::CurrentHealth);
  t.Field("DeadObjects", &MosquitoHealthManager::DeadObjects);
  t.Field("OrgMos", &MosquitoHealthManager::OrgMos);
  t.Field("DeadLayer", &MosquitoHealthManager::DeadLayer);
  t.Field("AliveLayer", &MosquitoHealthManager::AliveLayer);
  t.Field("HealthEffect", &MosquitoHealthManager::HealthEffect);
  t.Field("ShieldEffect", &MosquitoHealthManager::ShieldEffect);
  t.Field("HealthFillBar", &MosquitoHealthManager::HealthFillBar);
  t.Field("HealingFactor", &MosquitoHealthManager::HealingFactor);
  t.Method("HandleDeath", &MosquitoHealthManager::HandleDeath);
  t.Method("ToggleDeductHealthConstantly", &MosquitoHealthManager::ToggleDeductHealthConstantly);
  t.Method("IsShieldActive", &MosquitoHealthManager::IsShieldActive);
}

void MosquitoHealthManager::Start() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnFrogCaughtMosquito.Add(this, &MosquitoHealthManager::OnFrogCaughtMosquito);
    // Both kinds of coil write the same flag, so the latest event of either decides whether coil
    // damage runs.
    hub->EOnCoilTriggered.Add(this, &MosquitoHealthManager::ToggleDeductHealthConstantly);
    hub->EOnElectricCoilTriggered.Add(this, &MosquitoHealthManager::ToggleDeductHealthConstantly);
  }
  UpdateHealthUI();
}

void MosquitoHealthManager::ChangeHealth(float damage, const char* cause) {
  if (isDead || _IsShieldActive) return;
  float before = CurrentHealth;
  CurrentHealth = std::max(CurrentHealth + damage, 0.0f);
  // The logged change is the part that took effect: 20 health hit by -35 stops at 0 and logs -20.
  RunLog(*this, "mosquito", "health",
         {{"health", CurrentHealth}, {"change", CurrentHealth - before}, {"cause", cause}});
  UpdateHealthUI();
  if (CurrentHealth <= 0) HandleDeath();
}

void MosquitoHealthManager::UpdateHealthUI() {
  // A maximum of zero or less would make the ratio meaningless, so the bar keeps its last fill.
  if (!HealthFillBar || MaxHealth <= 0) return;
  HealthFillBar->SetFillAmount(std::clamp(CurrentHealth / MaxHealth, 0.0f, 1.0f));
}

void MosquitoHealthManager::FixedUpdate() {
  DeductHealthConstantly();
}

void MosquitoHealthManager::DeductHealthConstantly() {
  // The shield halts the whole step: the coil timer stands still as well as the damage and
  // healing.
  if (_IsShieldActive) return;
  auto* sucking = GetComponent<MosquitoBloodSuckingController>();
  // Without a blood-sucking controller the mosquito counts as flying, so coils still hurt it.
  bool flying = !sucking || sucking->CurrentState == MosquitoState::DoingOtherStuff;
  if (_deductHealthConstantly && flying) {
    // Coil time adds up to 4 s, then the next step deals the blow and restarts it. From 100 health
    // the blows leave 65, 30 and 0, so the third one kills.
    if (_currentTimeToDeductHealthFromCoil >= kCoilPeriod) {
      ChangeHealth(kCoilDamage, "coil");
      _currentTimeToDeductHealthFromCoil = 0;
    } else {
      _currentTimeToDeductHealthFromCoil += GetWorld().GetTime().FixedDeltaTime();
    }
  } else if (_healing) {
    ChangeHealth(tagertfactor, "heal");
    if (CurrentHealth >= tagertfactor) IsHealing(false, kEndOfHeal);
  }
}

void MosquitoHealthManager::IsHealing(bool status, float MulFactor) {
  _healing = status;
  tagertfactor = MulFactor;
  ChangeHealth(MulFactor, "heal");
  // The health has already changed here, so a missing effect costs only the visuals.
  engine::ParticleSystem* effect = HealthEffect.Get();
  if (!effect) return;
  if (!effect->IsPlaying() && CurrentHealth < 100) {
    effect->Play(true);
  } else if (effect->IsPlaying()) {
    effect->Stop(true);
  }
}

void MosquitoHealthManager::IsShieldActive(bool status) {
  _IsShieldActive = status;
  if (!ShieldEffect) return;
  if (status) {
    ShieldEffect->Play();
  } else {
    ShieldEffect->Stop();
  }
}

void MosquitoHealthManager::HandleDeath() {
  // Set before anything else so that health changes arriving during the death steps are ignored.
  isDead = true;
  RunLog(*this, "mosquito", "died", {{"health", CurrentHealth}});
  if (UiManager* panels = UiManager::instance.Get()) panels->LevelFail(kFailDelay);
  for (const auto& object : DeadObjects) {
    if (object) object->SetActive(true);
  }
  for (const auto& object : OrgMos) {
    if (object) object->SetActive(false);
  }
  if (int layer = DeadLayerNumber(); layer >= 0) GetGameObject().SetLayer(layer);
}

int MosquitoHealthManager::DeadLayerNumber() const {
  // An empty mask has no logarithm to take; -1 tells HandleDeath to leave the layer alone. A mask
  // of 256, which is 2 to the 8th, names layer 8.
  if (DeadLayer.bits == 0) return -1;
  // The mask names one layer: its number is the mask's base-2 logarithm, rounded.
  auto layer = static_cast<int>(std::nearbyint(std::log2(static_cast<double>(DeadLayer.bits))));
  const auto& layers = GetWorld().Layers();
  return layers.NameToLayer(layers.LayerToName(layer));
}

engine::Routine MosquitoHealthManager::DieAfterTime(float time) {
  co_await engine::WaitSeconds{time};
  HandleDeath();
}

void MosquitoHealthManager::OnFrogCaughtMosquito() {
  StartRoutine(&MosquitoHealthManager::DieAfterTime, kFrogDeathDelay);
}

}  // namespace game
