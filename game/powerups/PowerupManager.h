#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerupTable.h"
#include "game/powerups/PowerupType.h"
#include "game/powerups/Powerups.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace kit {
class CreatureController;
}

namespace game {

class Invisibility;
class MosquitoHealthManager;

// Carries out the six powerups on the mosquito at their saved upgrade levels. A powerup
// started again while it runs restarts with the new length; there is no cool-down. Starts
// and ends go to the run log (kind "powerup").
class PowerupManager : public engine::Component {
  SKEETER_TYPE(PowerupManager, engine::Component)

 public:
  static engine::Ref<PowerupManager> instance;

  // The designers' table; `powerups` is taken from it at creation unless set directly.
  engine::Ref<PowerupTable> powerupTable;
  std::vector<Powerups> powerups;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::Transform> Enemy;  // not used
  engine::Ref<engine::ParticleSystem> TeleportEffect;
  std::vector<engine::Ref<engine::Transform>> TeleportaionPoints;
  engine::Ref<engine::Image> FadeImage;
  float fadeDuration = 1;
  engine::Ref<engine::ParticleSystem> SpeedEffect;
  bool SpedBoossterIsOn = false;
  float SpeedMul = 1;
  float currentDuration = 0, currentMul = 0;  // not used
  engine::Ref<Invisibility> invisibility;
  engine::Ref<MosquitoHealthManager> healthManager;
  std::map<std::string, float> originalSpeeds;
  int _savedIndex = 0;
  std::map<int, float> originalPositions;

  void OnPowerUpBtnClick(PowerupType powerup);
  void On_InvisiblityPuff(float duration = 12);
  void On_Teleportation();
  void On_Healing(bool status, float MulFactor = 17.5f);
  // With `play` false a running boost ends at once, as if its time were up.
  void On_SpeedBooster(bool play = true, float mul = 1, float duration = 12);
  void On_StunSneeze(float duration = 12);
  void On_Shield(float duration = 12);
  void TeleportToFarthestPoint();
  void ChangeIcon(engine::Image* img, PowerupType type) const;
  void ChangeSpeedNew(float multiplier, bool storeOriginal = false);
  void RestoreOriginalSpeedsNew();

  // The upgrade entry a start would use now, or null (with an error) when the table lacks it.
  const PowerupUpgrades* UpgradeFor(PowerupType powerup);
  bool IsBoosting() const { return _boosting; }
  // How much of a running powerup's time is left, 1 at its start to 0 at its end; 0 when it
  // does not run (the heal potion acts at once).
  float RemainingFraction(PowerupType powerup) const;

  // Routines, also started by name.
  engine::Routine SpeedBoosterCor(float multiplier, float duration);
  engine::Routine InvisibilityRoutine(float duration);
  engine::Routine TeleportRoutine();
  engine::Routine Fade(float from, float to, float delay);
  engine::Routine BoostRoutine(float mul, float duration);
  engine::Routine ShieldRoutine(float duration);

 protected:
  void Awake() override;

 private:
  kit::CreatureController* Locomotion() const;
  MosquitoHealthManager* Health();
  void EndBoost();
  void SetFadeAlpha(float alpha);
  void LogEnd(PowerupType type);
  void Began(PowerupType type, float length);

  struct Run {
    double start = 0;
    float length = 0;
  };
  std::array<Run, PowerupTable::kPowerups> _runs{};
  bool _boosting = false;
};

}  // namespace game
