/*
 * Registers the sound set's clips by name and gives bounds-checked access to the clip arrays. The
 * macro turns each member's identifier into its registered key, so renaming a member also renames
 * its key, and a new member needs its own line in the list.
 */
#include "game/sound/SoundsSO.h"

namespace game {

SKEETER_REGISTER(SoundsSO) {
  // The field names are the clips' names in data.
#define SKEETER_SOUND(name) t.Field(#name, &SoundsSO::name)
  SKEETER_SOUND(BG_MainMenu);
  SKEETER_SOUND(BG_SneakyGameplay);
  SKEETER_SOUND(BG_ChaseGameplay);
  SKEETER_SOUND(SFX_Swoosh);
  SKEETER_SOUND(SFX_FrogCatch);
  SKEETER_SOUND(SFX_FrogSlurp);
  SKEETER_SOUND(SFX_FrogGulp);
  SKEETER_SOUND(SFX_Swat);
  SKEETER_SOUND(SFX_Spray);
  SKEETER_SOUND(SFX_Fly);
  SKEETER_SOUND(Attacking);
  SKEETER_SOUND(SFX_SmackSwoosh);
  SKEETER_SOUND(SFX_ObjectFallen);
  SKEETER_SOUND(SFX_Suspense);
  SKEETER_SOUND(SFX_BodyFall);
  SKEETER_SOUND(SFX_FemaleHurt);
  SKEETER_SOUND(SFX_OptionalObjectiveCompleted);
  SKEETER_SOUND(SFX_Lose);
  SKEETER_SOUND(SFX_Countdown);
  SKEETER_SOUND(SFX_Pick);
  SKEETER_SOUND(SFX_Drop);
  SKEETER_SOUND(SFX_AbilityMachine);
  SKEETER_SOUND(SFX_BloodDeduct);
  SKEETER_SOUND(SFX_Shield);
  SKEETER_SOUND(SFX_Healing);
  SKEETER_SOUND(SFX_teleport);
  SKEETER_SOUND(SFX_SpeedBooster);
  SKEETER_SOUND(SFX_StunGun);
  SKEETER_SOUND(SFX_Win);
  SKEETER_SOUND(SFX_Fail);
  SKEETER_SOUND(SFX_Money);
  SKEETER_SOUND(SFX_Pop);
  SKEETER_SOUND(SFX_Click);
  SKEETER_SOUND(SFX_Invisible);
  SKEETER_SOUND(SFX_Whoosh);
  SKEETER_SOUND(SFX_Slurp);
  SKEETER_SOUND(SFX_BloodSucking);
#undef SKEETER_SOUND
}

// With three clips, index 2 gives the last one and 3 gives null. A negative int passed here
// converts to a huge size_t and gives null too. A slot within range can still be empty, so callers
// must expect null either way.
engine::AudioClip* SoundsSO::At(const Clips& clips, size_t index) {
  return index < clips.size() ? clips[index].Get() : nullptr;
}

}  // namespace game
