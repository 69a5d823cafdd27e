#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

// The mosquito's health: -35 a blow, coils every 4 s of contact, heals from potions and heal
// zones, a shield that blocks every change, and the death that fails the level. Changes go to
// the run log (kind "mosquito", name "health", with the cause).
class MosquitoHealthManager : public engine::Component {
  SKEETER_TYPE(MosquitoHealthManager, engine::Component)

 public:
  float MaxHealth = 100;
  float CurrentHealth = 100;
  std::vector<engine::Ref<engine::GameObject>> DeadObjects;
  std::vector<engine::Ref<engine::GameObject>> OrgMos;
  engine::LayerMask DeadLayer;
  engine::LayerMask AliveLayer;
  bool isDead = false;
  engine::Ref<engine::ParticleSystem> HealthEffect;
  engine::Ref<engine::ParticleSystem> ShieldEffect;
  engine::Ref<engine::Image> HealthFillBar;
  float HealingFactor = 0;
  float tagertfactor = 0;

  // Negative hurts, positive heals; `cause` only labels the change in the run log.
  void ChangeHealth(float damage, const char* cause);
  void ChangeHealth(float damage) { ChangeHealth(damage, "other"); }
  void UpdateHealthUI();
  void HandleDeath();
  void ToggleDeductHealthConstantly(bool status) { _deductHealthConstantly = status; }
  void IsHealing(bool status, float MulFactor = 17.5f);
  void IsShieldActive(bool status);
  engine::Routine DieAfterTime(float time);

  bool ShieldActive() const { return _IsShieldActive; }
  bool Healing() const { return _healing; }
  float CoilTime() const { return _currentTimeToDeductHealthFromCoil; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void DeductHealthConstantly();
  void OnFrogCaughtMosquito();
  int DeadLayerNumber() const;

  bool _deductHealthConstantly = false;
  bool _healing = false;
  bool _IsShieldActive = false;
  float _currentTimeToDeductHealthFromCoil = 0;
};

}  // namespace game
