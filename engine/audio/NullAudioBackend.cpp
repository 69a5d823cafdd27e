/*
 * Simulates voices as entries in a map, each with a length, a position and its settings. Play adds
 * an entry, Advance moves it on and erases it when it ends, and State reports an id without an
 * entry as Stopped. Calls that change a voice do nothing when its id is gone, so callers may hold
 * on to old ids.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

bool NullAudioBackend::Open(std::string&) {
  return true;
}

void NullAudioBackend::Close() {
  _voices.clear();
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
  if (!clip.HasSound()) return kNoVoice;
  // Counts up and is not reset by Close, so an old id does not come to mean a newer voice.
  VoiceId id = ++_lastVoice;
  _voices[id] = Voice{clip.Length(), 0, settings, false};
  // The history keeps the settings as they were at the start; later changes reach only the entry
  // in _voices.
  _history.push_back({id, clip.AssetPath(), settings});
  return id;
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

void NullAudioBackend::Stop(VoiceId voice) {
  _voices.erase(voice);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->settings.volume = volume;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->settings.pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->settings.loop = loop;
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
  if (Voice* v = Find(voice)) v->position = std::clamp(seconds, 0.0, v->length);
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return VoiceState::Stopped;
  return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double NullAudioBackend::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->settings.volume : 0.0f;
}

void NullAudioBackend::Advance(double realSeconds) {
  for (auto it = _voices.begin(); it != _voices.end();) {
    Voice& v = it->second;
    bool held = v.paused || (_listenerPaused && !v.settings.ignoresListenerPause);
    // A negative pitch counts as 0: the voice stands still instead of running backwards.
    if (!held) v.position += realSeconds * std::max(0.0f, v.settings.pitch);
    // Held voices are checked as well, so a paused one that was moved to its end by Seek is erased
    // here, or wraps to 0 if it loops.
    if (v.position < v.length) {
      ++it;
    } else if (v.settings.loop) {
      // Keeps the overshoot: a 2 second loop that reaches 4.5 goes on from 0.5.
      v.position = std::fmod(v.position, v.length);
      ++it;
    } else {
      it = _voices.erase(it);
    }
  }
}

}  // namespace engine
