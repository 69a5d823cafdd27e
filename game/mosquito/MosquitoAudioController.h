#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

// The mosquito's buzz, louder the faster it flies (the flight controller's "Vertical" value),
// and the sound of a human's blow by the weapon that struck.
class MosquitoAudioController : public engine::Component {
  SKEETER_TYPE(MosquitoAudioController, engine::Component)

 public:
  // Weapon type 0 (swatter) swats, 1 (fire torch) sprays; other types are silent.
  void PlayHitSound(int index);
  void PlaySwooshSFXOnFan();

  // The buzz's volume at a flight value: silent up to 0.6, 0.7 from 2.
  static float BuzzVolume(float vertical);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace game
