#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/SFX.h"
#include "game/sound/SoundsSO.h"

namespace engine {
class AudioSource;
}

namespace game {

// The one sound manager: the main-menu music and the effects, each on its own channel. The
// first live manager stays (a later one does not replace it) and survives scene loads.
class SoundManager : public engine::Component {
  SKEETER_TYPE(SoundManager, engine::Component)

 public:
  static engine::Ref<SoundManager> instance;

  engine::Ref<SoundsSO> Sounds;
  engine::Ref<engine::AudioClip> BG_MainMenu;
  std::vector<engine::Ref<engine::AudioClip>> SFX_Money;
  engine::Ref<engine::AudioClip> SFX_OptionalObjectiveCompleted;

  void PlayMainMenuMusic(float volume);
  void StopMainMenuMusic();
  void PlaySFX(SFX effect);
  void PlayHaptic(int ImpactLvl = 1);
  bool EffectsEnabled() const { return _effectEnabled; }

  // Clip operations on the channels: effects once on the foreground channel, the looping
  // blood-sucking sounds on the second one. A missing clip plays as nothing.
  void PlayEffect(engine::AudioClip* clip);
  void StopEffect(engine::AudioClip* clip);
  void PlayEffect_2(engine::AudioClip* clip);
  void StopEffect_2(engine::AudioClip* clip);
  bool IsPlayingEffect_2(const engine::AudioClip* clip) const;

 protected:
  void Awake() override;

 private:
  engine::AudioClip* ClipOf(SFX effect) const;
  void LogSound(std::string_view name, const engine::AudioClip* clip, std::string_view channel);

  engine::Ref<engine::AudioSource> _BGAudioSource;
  engine::Ref<engine::AudioSource> _FGAudioSource;
  engine::Ref<engine::AudioSource> _FGAudioSource1;
  bool _effectEnabled = true;
  bool _hapticEnabled = true;
};

}  // namespace game
