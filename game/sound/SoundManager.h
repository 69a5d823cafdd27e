#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/SFX.h"
#include "game/sound/SoundsSO.h"

namespace engine {
class AudioSource;
}

namespace game {

// The one sound manager: music on the background channel, effects and voice lines on the
// foreground channel, the looping blood-sucking sounds on a second foreground channel, and
// haptic impacts. The first live manager stays (a later one does not replace it) and survives
// scene loads. The player's music, effects and haptics switches are saved preferences.
class SoundManager : public engine::Component {
  SKEETER_TYPE(SoundManager, engine::Component)

 public:
  static engine::Ref<SoundManager> instance;
  static constexpr const char* PlayerPrefs_KEY = "sounds_settings_key";

  engine::Ref<SoundsSO> Sounds;

  // Once on the foreground channel, on top of what plays there.
  void PlayEffect(engine::AudioClip* clip);
  // As the foreground channel's own clip, looping or not.
  void PlayEffect(engine::AudioClip* clip, bool status);
  // A voice line: everything on the foreground channel stops first.
  void PlayVocal(engine::AudioClip* clip);
  // Stops the foreground channel when it plays `clip`, as its clip or as a one-shot.
  void StopEffect(engine::AudioClip* clip);
  void PlayEffect_2(engine::AudioClip* clip);
  void StopEffect_2(engine::AudioClip* clip);
  bool IsPlayingEffect_2(const engine::AudioClip* clip) const;
  void PlayBackgroundMusic(engine::AudioClip* clip, float volume = 1.0f);
  void StopBackgroundMusic(engine::AudioClip* clip);

  bool MusicEnabled() const { return _musicEnabled; }
  void SetMusicEnabled(bool enabled);
  bool EffectsEnabled() const { return _effectEnabled; }
  void SetEffectsEnabled(bool enabled);
  bool HapticsEnabled() const { return _hapticEnabled; }
  // The main menu's haptics switch: saved at once.
  void SetHapticsEnabled(bool enabled);
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);

  void Stop();
  void Pause();
  void Resume();
  bool IsEffectsPlaying() const;
  bool IsPlayingEffect(const engine::AudioClip* clip) const;
  void PersistSetting();

  // 0 light, 2 heavy, anything else medium.
  void PlayHaptic(int ImpactLvl = 1);

  // Shorthands on the sound set for the main-menu music and two effects.
  void PlayMainMenuMusic(float volume);
  void StopMainMenuMusic();
  void PlaySFX(SFX effect);

 protected:
  void Awake() override;

 private:
  engine::AudioSource* AddChannel(const char* name);
  engine::AudioClip* ClipOf(SFX effect) const;
  void LogSound(std::string_view name, const engine::AudioClip& clip, std::string_view channel,
                nlohmann::json extra = nlohmann::json::object());

  bool _soundEnabled = true;
  bool _effectEnabled = true;
  bool _musicEnabled = true;
  bool _hapticEnabled = true;
  engine::Ref<engine::AudioSource> _BGAudioSource;
  engine::Ref<engine::AudioSource> _FGAudioSource;
  engine::Ref<engine::AudioSource> _FGAudioSource1;
  float _effectsVolume = 0;
  float _musicVolume = 0;
};

}  // namespace game
