#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace game {

// The game's sound set: every clip the game plays, as one designer data asset. Arrays hold
// variants picked by index where the callers say so (SFX_Win[0] is the sucking win, ...).
class SoundsSO : public engine::Asset {
  SKEETER_TYPE(SoundsSO, engine::Asset)

 public:
  using Clip = engine::Ref<engine::AudioClip>;
  using Clips = std::vector<Clip>;

  Clip BG_MainMenu, BG_SneakyGameplay, BG_ChaseGameplay;
  Clip SFX_Swoosh, SFX_FrogCatch, SFX_FrogSlurp, SFX_FrogGulp, SFX_Swat, SFX_Spray, SFX_Fly,
      Attacking, SFX_SmackSwoosh, SFX_ObjectFallen, SFX_Suspense, SFX_BodyFall, SFX_FemaleHurt,
      SFX_OptionalObjectiveCompleted, SFX_Lose, SFX_Countdown, SFX_Pick, SFX_Drop,
      SFX_AbilityMachine, SFX_BloodDeduct, SFX_Shield, SFX_Healing, SFX_teleport,
      SFX_SpeedBooster, SFX_StunGun;
  Clips SFX_Win, SFX_Fail, SFX_Money, SFX_Pop, SFX_Click, SFX_Invisible, SFX_Whoosh, SFX_Slurp,
      SFX_BloodSucking;

  // The clip at `index`, or none when the array is shorter (a missing clip plays as nothing).
  static engine::AudioClip* At(const Clips& clips, size_t index);
};

}  // namespace game
