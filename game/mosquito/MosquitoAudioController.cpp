/*
 * Sets the buzz's volume every frame from the animator's "Vertical" parameter and plays one-off
 * effects from the sound manager's set. Awake finds the animator and audio source, Start reports a
 * missing one and subscribes PlayHitSound to the human strike event.
 */
#include "game/mosquito/MosquitoAudioController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameEventHandler.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundsSO.h"

namespace game {

SKEETER_REGISTER(MosquitoAudioController) {
  t.Method("PlayHitSound", &MosquitoAudioController::PlayHitSound);
  t.Method("PlaySwooshSFXOnFan", &MosquitoAudioController::PlaySwooshSFXOnFan);
}

namespace {

// The pointer to member names the clip's slot, so the set is looked up anew at each call; without
// a manager or a set nothing plays.
void PlayFromSet(engine::Ref<engine::AudioClip> SoundsSO::*clip) {
  SoundManager* sound = SoundManager::instance.Get();
  SoundsSO* set = sound ? sound->Sounds.Get() : nullptr;
  if (set) sound->PlayEffect((set->*clip).Get());
}

}  // namespace

float MosquitoAudioController::BuzzVolume(float vertical) {
  // The clamp comes before the subtraction, so the top is 1 - 0.3 = 0.7. A value of 1 gives 0.5 -
  // 0.3 = 0.2.
  return std::clamp(0.5f * vertical, 0.0f, 1.0f) - 0.3f;
}

void MosquitoAudioController::Awake() {
  // The model is a child of the mosquito, and its animator sits on the model.
  _animator = GetComponent<engine::Animator>();
  if (!_animator) _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
  _audioSource = GetComponent<engine::AudioSource>();
}

void MosquitoAudioController::Start() {
  if (!_animator) GetWorld().GetLog().Error("No animator assigned");
  if (!_audioSource) GetWorld().GetLog().Error("No audio source assigned");
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnHumanStrike.Add(this, &MosquitoAudioController::PlayHitSound);
  }
}

void MosquitoAudioController::Update() {
  engine::Animator* animator = _animator.Get();
  engine::AudioSource* buzz = _audioSource.Get();
  // Without a sound manager there is no setting to turn effects off.
  SoundManager* sound = SoundManager::instance.Get();
  // Returning here leaves the buzz at the volume it last had.
  if (!animator || !buzz || (sound && !sound->EffectsEnabled())) return;
  if (!animator->HasParameter("Vertical")) return;
  buzz->SetVolume(BuzzVolume(animator->GetFloat("Vertical")));
}

void MosquitoAudioController::PlayHitSound(int index) {
  if (index == 0) PlayFromSet(&SoundsSO::SFX_Swat);
  if (index == 1) PlayFromSet(&SoundsSO::SFX_Spray);
}

void MosquitoAudioController::PlaySwooshSFXOnFan() {
  PlayFromSet(&SoundsSO::SFX_Swoosh);
}

}  // namespace game
