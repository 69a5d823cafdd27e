/*
 * Turns a powerup press into its effect. OnPowerUpBtnClick looks up the entry for the saved
 * upgrade level and dispatches to one On_ method; the invisibility, boost and shield routines then
 * apply a change, wait for the duration and revert it, while teleportation moves the mosquito
 * between two fades. Began records start and length in `_runs`, RemainingFraction reads them and
 * LogEnd clears them. The speed boost and the ChangeSpeedNew pair are separate ways to alter the
 * locomotion, but both remember the speed index in `_savedIndex`.
 */
#include "game/powerups/PowerupManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/guidance/TeleportPoint.h"
#include "game/mosquito/Invisibility.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/powerups/SoundSetClip.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

engine::Ref<PowerupManager> PowerupManager::instance;

SKEETER_REGISTER(PowerupManager) {
  t.Field("powerupTable", &PowerupManager::powerupTable);
  t.Field("powerups", &PowerupManager::powerups);
  t.Field("Player", &PowerupManager::Player);
  t.Field("Enemy", &PowerupManager::Enemy);
  t.Field("TeleportEffect", &PowerupManager::TeleportEffect);
  t.Field("TeleportaionPoints", &PowerupManager::TeleportaionPoints);
  t.Field("FadeImage", &PowerupManager::FadeImage);
  t.Field("fadeDuration", &PowerupManager::fadeDuration);
  t.Field("SpeedEffect", &PowerupManager::SpeedEffect);
  t.Method("On_Teleportation", &PowerupManager::On_Teleportation);
  t.Method("TeleportToFarthestPoint", &PowerupManager::TeleportToFarthestPoint);
  t.Method("RestoreOriginalSpeedsNew", &PowerupManager::RestoreOriginalSpeedsNew);
}

void PowerupManager::Awake() {
  instance = this;
  PowerupTable* table = powerupTable.Get();
  if (!table) return;
  // A table with a problem is reported but still used; UpgradeFor checks each lookup itself, so a
  // short list leads to an error there and not to a read past the end.
  if (std::string problem = table->Problem(); !problem.empty()) {
    GetWorld().GetLog().Error("{}: {}", table->AssetPath(), problem);
  }
  if (powerups.empty()) powerups = table->powerups;
}

// The enum value is the index into `powerups`, and the saved level the index into that entry's
// upgrades: with four upgrades, level 3 is found and level 4 logs an error. The result points into
// `powerups`, so it holds only while that vector is left unchanged.
const PowerupUpgrades* PowerupManager::UpgradeFor(PowerupType powerup) {
  auto index = static_cast<size_t>(powerup);
  if (index >= powerups.size()) {
    GetWorld().GetLog().Error("{}: no powerup entry {} for {}", Name(), index, EnumName(powerup));
    return nullptr;
  }
  int level = PreferenceManager::GetPowerupUpgradeLevel(EnumName(powerup));
  const auto& upgrades = powerups[index].powerupUpgrades;
  if (level < 0 || static_cast<size_t>(level) >= upgrades.size()) {
    GetWorld().GetLog().Error("{}: {} has no upgrade level {}", Name(), EnumName(powerup), level);
    return nullptr;
  }
  return &upgrades[level];
}

void PowerupManager::OnPowerUpBtnClick(PowerupType powerup) {
  if (static_cast<int>(powerup) < 0 || static_cast<int>(powerup) > 5) return;
  const PowerupUpgrades* upgrade = UpgradeFor(powerup);
  if (!upgrade) return;
  RunLog(*this, "powerup", "activated",
         {{"type", EnumName(powerup)},
          {"level", PreferenceManager::GetPowerupUpgradeLevel(EnumName(powerup))},
          {"duration", upgrade->Duration},
          {"mul", upgrade->MulFactor}});
  switch (powerup) {
    case PowerupType::InvisiblityPuff:
      On_InvisiblityPuff(upgrade->Duration);
      break;
    case PowerupType::Teleportation:
      On_Teleportation();
      break;
    case PowerupType::HealPotion:
      On_Healing(true, upgrade->MulFactor);
      break;
    case PowerupType::SpeedBooster:
      On_SpeedBooster(true, upgrade->MulFactor, upgrade->Duration);
      break;
    case PowerupType::StunSneeze:
      On_StunSneeze(upgrade->Duration);
      break;
    case PowerupType::Shield:
      On_Shield(upgrade->Duration);
      break;
  }
}

void PowerupManager::LogEnd(PowerupType type) {
  // A zero length marks the powerup as not running, which RemainingFraction reports as 0.
  _runs[static_cast<size_t>(type)] = {};
  RunLog(*this, "powerup", "ended", {{"type", EnumName(type)}});
}

void PowerupManager::Began(PowerupType type, float length) {
  _runs[static_cast<size_t>(type)] = {GetWorld().GetTime().GameTime(), length};
}

float PowerupManager::RemainingFraction(PowerupType powerup) const {
  auto index = static_cast<size_t>(powerup);
  if (index >= _runs.size() || _runs[index].length <= 0) return 0;
  const Run& run = _runs[index];
  // Started at 10 with length 12, a run has 3 seconds left at 19, which gives 0.25. The clamp
  // covers a run whose time has passed but whose record is still there; the length check above
  // prevents a division by zero.
  double left = run.start + run.length - GetWorld().GetTime().GameTime();
  return std::clamp(static_cast<float>(left / run.length), 0.0f, 1.0f);
}

// ---- Invisibility

void PowerupManager::On_InvisiblityPuff(float duration) {
  if (!invisibility && Player) invisibility = Player->GetComponent<Invisibility>();
  if (!invisibility) return;
  // The earlier routine must go first, or its own timer would end the effect in the middle of the
  // new run.
  StopRoutine(&PowerupManager::InvisibilityRoutine);
  Began(PowerupType::InvisiblityPuff, duration);
  StartRoutine(&PowerupManager::InvisibilityRoutine, duration);
}

engine::Routine PowerupManager::InvisibilityRoutine(float duration) {
  PlaySoundSetClip(&SoundsSO::SFX_Invisible, 0);
  if (Invisibility* look = invisibility.Get()) look->SetEnabled(true);
  co_await engine::WaitSeconds{duration};
  if (Invisibility* look = invisibility.Get()) look->SetEnabled(false);
  PlaySoundSetClip(&SoundsSO::SFX_Invisible, 1);
  LogEnd(PowerupType::InvisiblityPuff);
}

// ---- Teleportation

void PowerupManager::On_Teleportation() {
  StopRoutine(&PowerupManager::TeleportRoutine);
  // Fade runs as a routine of its own, so it is stopped as well; a leftover one would write the
  // alpha against the new fade.
  StopRoutine(&PowerupManager::Fade);
  // Covers both fades; with the default `fadeDuration` of 1 that is 2 seconds.
  Began(PowerupType::Teleportation, 2 * fadeDuration);
  StartRoutine(&PowerupManager::TeleportRoutine);
}

engine::Routine PowerupManager::TeleportRoutine() {
  PlaySoundSetClip(&SoundsSO::SFX_teleport);
  if (engine::ParticleSystem* effect = TeleportEffect.Get()) {
    effect->GetGameObject().SetActive(true);
    effect->Play(true);
  }
  if (engine::Image* fade = FadeImage.Get()) fade->GetGameObject().SetActive(true);
  co_await StartRoutine(&PowerupManager::Fade, 0.0f, 1.0f, 0.0f);
  // The move comes between the two fades, at alpha 1, so the jump happens while the fade image is
  // at its most opaque.
  TeleportToFarthestPoint();
  co_await StartRoutine(&PowerupManager::Fade, 1.0f, 0.0f, 0.0f);
  if (engine::Image* fade = FadeImage.Get()) fade->GetGameObject().SetActive(false);
  LogEnd(PowerupType::Teleportation);
}

void PowerupManager::SetFadeAlpha(float alpha) {
  if (engine::Image* fade = FadeImage.Get()) fade->color.a = alpha;
}

// Interpolates linearly over `fadeDuration`: going from 1 to 0 in 1 second, the alpha is 0.75 at t
// = 0.25. The loop ends without writing the last value, so `to` is set after it; a zero duration
// skips the loop and with it the division.
engine::Routine PowerupManager::Fade(float from, float to, float delay) {
  if (delay > 0) {
    co_await engine::WaitSeconds{delay};
  } else {
    co_await engine::NextFrame{};
  }
  float t = 0;
  while (t < fadeDuration) {
    SetFadeAlpha(from + std::clamp(t / fadeDuration, 0.0f, 1.0f) * (to - from));
    co_await engine::NextFrame{};
    t += GetWorld().GetTime().DeltaTime();
  }
  SetFadeAlpha(to);
}

// The first point of the list is the destination, near or far.
void PowerupManager::TeleportToFarthestPoint() {
  if (TeleportaionPoints.empty() || !Player) {
    RunLog(*this, "powerup", "teleport", {{"point", nullptr}});
    return;
  }
  engine::Transform* point = TeleportaionPoints.front().Get();
  if (!point) return;
  Player->GetTransform().SetPositionAndRotation(point->Position(), point->Rotation());
  RunLog(*this, "powerup", "teleport", {{"point", point->Name()}});
  auto* marker = point->GetComponent<TeleportPoint>();
  auto* input = Player->GetComponent<MosquitoInputController>();
  // Without a TeleportPoint the mosquito has still moved, but its area and the input's safe-area
  // state are left as they were.
  if (!marker) return;
  if (auto* area = Player->GetComponent<MosquitoAreaHandler>())
    area->SetMosquitoArea(marker->MyArea);
  if (!input) return;
  if (marker->MyArea == MosquitoArea::Outside) {
    input->OnExitedSafeArea();
  } else {
    input->OnEnteredSafeArea();
  }
}

// ---- Heal potion

MosquitoHealthManager* PowerupManager::Health() {
  // Cached after the first find and searched for again if the reference is empty; when `Player` is
  // not set, the level's player is used instead.
  if (healthManager) return healthManager.Get();
  engine::GameObject* player = Player.Get();
  if (!player) {
    LevelManager* levels = LevelManager::Instance.Get();
    engine::Transform* levelPlayer = levels ? levels->player.Get() : nullptr;
    player = levelPlayer ? &levelPlayer->GetGameObject() : nullptr;
  }
  if (player) healthManager = player->GetComponent<MosquitoHealthManager>();
  return healthManager.Get();
}

void PowerupManager::On_Healing(bool status, float MulFactor) {
  MosquitoHealthManager* health = Health();
  if (!health) return;
  health->IsHealing(status, MulFactor);
  if (status) PlaySoundSetClip(&SoundsSO::SFX_Healing);
}

// ---- Speed booster

kit::CreatureController* PowerupManager::Locomotion() const {
  return Player ? Player->GetComponent<kit::CreatureController>() : nullptr;
}

void PowerupManager::On_SpeedBooster(bool play, float mul, float duration) {
  SpedBoossterIsOn = play;
  SpeedMul = mul;
  if (SpeedEffect) SpeedEffect->Stop();
  if (play) {
    StopRoutine(&PowerupManager::BoostRoutine);
    Began(PowerupType::SpeedBooster, duration);
    StartRoutine(&PowerupManager::BoostRoutine, mul, duration);
  } else if (_boosting) {
    // Stopped first, so the routine's timer cannot run EndBoost a second time.
    StopRoutine(&PowerupManager::BoostRoutine);
    EndBoost();
  }
}

engine::Routine PowerupManager::BoostRoutine(float mul, float duration) {
  if (GameManager* game = GameManager::Instance.Get()) game->speedBooster = true;
  PlaySoundSetClip(&SoundsSO::SFX_SpeedBooster);
  if (SpeedEffect) SpeedEffect->Play();
  if (kit::CreatureController* animal = Locomotion()) {
    _boosting = true;
    _savedIndex = animal->CurrentSpeedIndex();
    originalPositions.clear();
    // Only the set in use when the boost starts is scaled: a position of 4 with `mul` 1.5 is
    // passed on as 6. Working on a copy keeps the speed's other values, and the custom mode is
    // switched on once the speeds are handed over.
    auto set = static_cast<size_t>(animal->CurrentSpeedIndex());
    if (set < animal->speedSets.size()) {
      const auto& speeds = animal->speedSets[set].speeds;
      for (size_t j = 0; j < speeds.size(); ++j) {
        originalPositions[static_cast<int>(j)] = speeds[j].position;
        kit::CreatureSpeed faster = speeds[j];
        faster.position *= mul;
        animal->SetCustomSpeed(faster);
      }
    }
    animal->SetCustomSpeedMode(true);
  }
  co_await engine::WaitSeconds{duration};
  EndBoost();
}

// Shared by the timer and by an early stop. `_boosting` is tested before it is cleared, because
// only a boost that found a controller has a mode and an index to restore; the effect, the
// GameManager flag and the log are handled either way.
void PowerupManager::EndBoost() {
  if (kit::CreatureController* animal = Locomotion(); animal && _boosting) {
    animal->SetCustomSpeedMode(false);
    animal->SetCurrentSpeedIndex(_savedIndex);
  }
  _boosting = false;
  if (SpeedEffect) SpeedEffect->Stop();
  if (GameManager* game = GameManager::Instance.Get()) game->speedBooster = false;
  if (auto* input = Player ? Player->GetComponent<MosquitoInputController>() : nullptr) {
    LevelManager* levels = LevelManager::Instance.Get();
    auto* area = Player->GetComponent<MosquitoAreaHandler>();
    // The mosquito may have changed areas during the boost, so the speed is chosen for where it is
    // now: from the LevelManager, else from its own area handler, else as SafeArea.
    MosquitoArea current = levels ? levels->GetMosquitoArea()
                                  : (area ? area->CurrentMosquitoArea : MosquitoArea::SafeArea);
    input->SpeedChange(current);
  }
  LogEnd(PowerupType::SpeedBooster);
}

// ---- Stun sneeze

void PowerupManager::On_StunSneeze(float duration) {
  PlaySoundSetClip(&SoundsSO::SFX_StunGun);
  // No routine is needed here: the humans get the duration through Freez, and RemainingFraction
  // falls to 0 by itself.
  Began(PowerupType::StunSneeze, duration);
  int active = 0;
  LevelManager* levels = LevelManager::Instance.Get();
  if (Level* level = levels ? levels->GetCurrentLevel() : nullptr) {
    for (const auto& human : level->Humans) {
      // Inactive humans are neither stunned nor counted; an active one without an
      // EnemyStateController is only counted.
      if (!human || !human->ActiveInHierarchy()) continue;
      ++active;
      if (auto* mind = human->GetComponent<EnemyStateController>()) mind->Freez(true, duration);
    }
  }
  RunLog(*this, "powerup", "stun", {{"humans", active}, {"duration", duration}});
}

// ---- Shield

void PowerupManager::On_Shield(float duration) {
  if (!Player) return;
  if (!healthManager) healthManager = Player->GetComponent<MosquitoHealthManager>();
  if (!healthManager) return;
  StopRoutine(&PowerupManager::ShieldRoutine);
  Began(PowerupType::Shield, duration);
  StartRoutine(&PowerupManager::ShieldRoutine, duration);
}

engine::Routine PowerupManager::ShieldRoutine(float duration) {
  PlaySoundSetClip(&SoundsSO::SFX_Shield);
  if (MosquitoHealthManager* health = healthManager.Get()) health->IsShieldActive(true);
  co_await engine::WaitSeconds{duration};
  if (MosquitoHealthManager* health = healthManager.Get()) health->IsShieldActive(false);
  LogEnd(PowerupType::Shield);
}

// ---- Icons and the general speed service

void PowerupManager::ChangeIcon(engine::Image* img, PowerupType type) const {
  auto index = static_cast<size_t>(type);
  if (!img || index >= powerups.size()) return;
  img->sprite = powerups[index].icon;
}

// Set 1, speed 2 gives "1_2"; RestoreOriginalSpeedsNew splits the key at the underscore, so the
// two must change together.
static std::string SpeedKey(size_t set, size_t speed) {
  return std::to_string(set) + "_" + std::to_string(speed);
}

void PowerupManager::ChangeSpeedNew(float multiplier, bool storeOriginal) {
  kit::CreatureController* animal = Locomotion();
  if (!animal) return;
  _savedIndex = animal->CurrentSpeedIndex();
  for (size_t i = 0; i < animal->speedSets.size(); ++i) {
    const auto& speeds = animal->speedSets[i].speeds;
    for (size_t j = 0; j < speeds.size(); ++j) {
      std::string key = SpeedKey(i, j);
      // try_emplace keeps the first stored position, so repeated calls scale from the original and
      // do not add up: 4 doubled is 8, and a later 1.5 gives 6, not 12. With nothing stored, the
      // current position is the base.
      if (storeOriginal) originalSpeeds.try_emplace(key, speeds[j].position);
      auto stored = originalSpeeds.find(key);
      float base = stored != originalSpeeds.end() ? stored->second : speeds[j].position;
      kit::CreatureSpeed changed = speeds[j];
      changed.position = base * multiplier;
      animal->SetCustomSpeed(changed);
    }
  }
  animal->SetCustomSpeedMode(true);
}

void PowerupManager::RestoreOriginalSpeedsNew() {
  kit::CreatureController* animal = Locomotion();
  if (!animal) return;
  for (const auto& [key, value] : originalSpeeds) {
    size_t split = key.find('_');
    size_t set = std::stoul(key.substr(0, split));
    size_t speed = std::stoul(key.substr(split + 1));
    // Stored entries that the controller's present sets no longer cover are passed over, which
    // keeps the indexing below in range.
    if (set >= animal->speedSets.size() || speed >= animal->speedSets[set].speeds.size()) continue;
    kit::CreatureSpeed restored = animal->speedSets[set].speeds[speed];
    restored.position = value;
    animal->SetCustomSpeed(restored);
  }
  // Emptied so that the next storing call records the positions of that time, which try_emplace
  // would otherwise not replace.
  originalSpeeds.clear();
  animal->SetCustomSpeedMode(false);
  animal->SetCurrentSpeedIndex(_savedIndex);
}

engine::Routine PowerupManager::SpeedBoosterCor(float multiplier, float duration) {
  // Storing must be on, or the restore could find no positions to put back.
  ChangeSpeedNew(multiplier, true);
  co_await engine::WaitSeconds{duration};
  RestoreOriginalSpeedsNew();
}

}  // namespace game
