/*
 * Forwards GotUp and Smack to the linked human, and plays the fall sounds through the static
 * PlaySound, which needs no link.
 */
#include "game/humans/chase/HumanChaseMosquitoEvent.h"

#include "engine/core/GameObject.h"
#include "game/core/RunLog.h"
#include "game/humans/chase/HumanChaseMosquito.h"

namespace game {

SKEETER_REGISTER(HumanChaseMosquitoEvent) {
  t.Field("humanChaseMosquito", &HumanChaseMosquitoEvent::humanChaseMosquito);
  t.Method("GotUp", &HumanChaseMosquitoEvent::GotUp);
  t.Method("Smack", &HumanChaseMosquitoEvent::Smack);
  t.Method("PlayFallSound", &HumanChaseMosquitoEvent::PlayFallSound);
}

void HumanChaseMosquitoEvent::GotUp() {
  // Without a link the call is dropped, and a fallen human then stays down, since GotUp is what
  // clears its fallen flag.
  if (auto* human = humanChaseMosquito.Get()) human->GotUp();
}

void HumanChaseMosquitoEvent::Smack() {
  if (auto* human = humanChaseMosquito.Get()) human->Smack();
}

void HumanChaseMosquitoEvent::PlayFallSound() {
  RunLog(*this, "chase", "fall-sound", {{"object", GetGameObject().Name()}});
  HumanChaseMosquito::PlaySound(&SoundsSO::SFX_BodyFall);
  HumanChaseMosquito::PlaySound(&SoundsSO::SFX_FemaleHurt);
}

}  // namespace game
