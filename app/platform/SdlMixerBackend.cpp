/*
 * Plays clips as voices on mixer channels and keeps a clock of its own for each. Play stores a
 * voice in the map and calls Start, which picks the samples, wraps them in a chunk and takes a
 * free channel; pitch, loop and seek changes go through Start again from the tracked position.
 * Advance has to run regularly: it moves the positions, restarts loops and drops finished voices,
 * after which State reports Stopped. Volume and pause changes reach the channel without a restart.
 */
#include "app/platform/SdlMixerBackend.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr int kFrameBytes = engine::AudioClip::kChannels * sizeof(int16_t);
// Closing the device waits two buffers for the sound to drain; 512 frames keeps that (and the
// latency) near 12 ms a buffer.
constexpr int kDeviceBufferFrames = 512;

// Linear resampling of interleaved stereo frames from `from` for a playback rate of `pitch`.
std::vector<int16_t> Resample(const int16_t* frames, size_t count, double pitch) {
  // Pitch 2 turns 100 frames into 50; pitch 0.5 turns them into 200, where output frame 3 reads at
  // 1.5, halfway between frames 1 and 2. A single frame at pitch 2 gives none, which Start reports
  // as failure.
  size_t outCount = static_cast<size_t>(static_cast<double>(count) / pitch);
  std::vector<int16_t> out(outCount * 2);
  for (size_t i = 0; i < outCount; ++i) {
    double at = static_cast<double>(i) * pitch;
    size_t a = std::min(count - 1, static_cast<size_t>(at));
    size_t b = std::min(count - 1, a + 1);
    double t = at - static_cast<double>(a);
    for (int c = 0; c < 2; ++c) {
      out[i * 2 + c] = static_cast<int16_t>(frames[a * 2 + c] * (1 - t) + frames[b * 2 + c] * t);
    }
  }
  return out;
}

}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
  Close();
}

bool SdlMixerBackend::Open(std::string& error) {
  if (_triedOpen) {
    error = _openError;
    return _opened;
  }
  _triedOpen = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _openError = std::string("no audio driver: ") + SDL_GetError();
  } else if (Mix_OpenAudio(engine::AudioClip::kSampleRate, AUDIO_S16SYS,
                           engine::AudioClip::kChannels, kDeviceBufferFrames) != 0) {
    _openError = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    Mix_AllocateChannels(kChannels);
    _opened = true;
  }
  error = _openError;
  return _opened;
}

void SdlMixerBackend::Close() {
  if (!_opened) return;
  // Voices are halted while the mixer is still open, since halting calls into it.
  for (auto& [id, v] : _voices) Halt(v);
  _voices.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _opened = false;
}

SdlMixerBackend::Voice* SdlMixerBackend::Find(engine::VoiceId voice) {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

const SdlMixerBackend::Voice* SdlMixerBackend::Find(engine::VoiceId voice) const {
  auto it = _voices.find(voice);
  return it == _voices.end() ? nullptr : &it->second;
}

void SdlMixerBackend::Halt(Voice& v) {
  // Once a sound ends, the mixer may hand its channel to another voice, so the channel is halted
  // only while it still holds this voice's chunk.
  if (v.channel >= 0 && Mix_GetChunk(v.channel) == v.chunk) Mix_HaltChannel(v.channel);
  if (v.chunk) Mix_FreeChunk(v.chunk);  // the samples are not the chunk's to free
  v.chunk = nullptr;
  v.channel = -1;
}

bool SdlMixerBackend::Start(Voice& v) {
  // The old chunk goes first: it may point into v.resampled, which is replaced below and must not
  // be freed while the mixer reads it.
  Halt(v);
  size_t frames = v.source->size() / 2;
  // At 44.1 kHz a position of 0.5 s starts at frame 22050. The cap leaves one frame to play when
  // the position is the very end of the clip.
  auto from =
      std::min(frames - 1, static_cast<size_t>(v.position * engine::AudioClip::kSampleRate));
  const int16_t* data = v.source->data() + from * 2;
  size_t count = frames - from;
  // A loop that starts mid-clip plays the rest once; Advance restarts it from the top.
  bool loopWhole = v.settings.loop && from == 0;
  if (std::abs(v.settings.pitch - 1.0f) > 1e-3f && v.settings.pitch > 0) {
    v.resampled = Resample(data, count, v.settings.pitch);
    data = v.resampled.data();
    count = v.resampled.size() / 2;
  }
  if (count == 0) return false;
  // The chunk borrows the samples without copying them, so v.source or v.resampled has to stay as
  // it is until Halt.
  v.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(data)),
                              static_cast<Uint32>(count * kFrameBytes));
  if (!v.chunk) return false;
  v.channel = Mix_PlayChannel(-1, v.chunk, loopWhole ? -1 : 0);
  // With every channel busy the mixer returns -1; Play then forgets the voice and returns
  // kNoVoice.
  if (v.channel < 0) {
    Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
    return false;
  }
  // A mixer channel keeps the volume of its last sound, so each start sets it anew; a held voice
  // is paused again too.
  ApplyVolume(v);
  ApplyPause(v);
  return true;
}

void SdlMixerBackend::ApplyVolume(const Voice& v) const {
  if (v.channel < 0) return;
  // Volume 0.5 under a master of 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
  float volume = std::clamp(v.settings.volume * _master, 0.0f, 1.0f);
  Mix_Volume(v.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::ApplyPause(const Voice& v) const {
  if (v.channel < 0) return;
  bool held = v.paused || (_listenerPaused && !v.settings.ignoresListenerPause);
  if (held) {
    Mix_Pause(v.channel);
  } else {
    Mix_Resume(v.channel);
  }
}

engine::VoiceId SdlMixerBackend::Play(const engine::AudioClip& clip,
                                      const engine::VoiceSettings& s) {
  if (!_opened || !clip.HasSound()) return engine::kNoVoice;
  Voice v;
  v.source = clip.SharedSamples();
  v.settings = s;
  v.length = clip.Length();
  engine::VoiceId id = ++_last;
  Voice& placed = _voices[id] = std::move(v);
  if (!Start(placed)) {
    _voices.erase(id);
    return engine::kNoVoice;
  }
  return id;
}

void SdlMixerBackend::Stop(engine::VoiceId voice) {
  if (Voice* v = Find(voice)) {
    Halt(*v);
    _voices.erase(voice);
  }
}

void SdlMixerBackend::SetPaused(engine::VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) {
    v->paused = paused;
    ApplyPause(*v);
  }
}

void SdlMixerBackend::SetVolume(engine::VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) {
    v->settings.volume = volume;
    ApplyVolume(*v);
  }
}

void SdlMixerBackend::SetPitch(engine::VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  if (!v || v->settings.pitch == pitch) return;
  v->settings.pitch = pitch;
  Start(*v);
}

void SdlMixerBackend::SetLoop(engine::VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v || v->settings.loop == loop) return;
  v->settings.loop = loop;
  Start(*v);
}

void SdlMixerBackend::Seek(engine::VoiceId voice, double seconds) {
  if (Voice* v = Find(voice)) {
    v->position = std::clamp(seconds, 0.0, v->length);
    Start(*v);
  }
}

engine::VoiceState SdlMixerBackend::State(engine::VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return engine::VoiceState::Stopped;
  return v->paused ? engine::VoiceState::Paused : engine::VoiceState::Playing;
}

double SdlMixerBackend::Position(engine::VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0;
}

void SdlMixerBackend::SetListenerPaused(bool paused) {
  _listenerPaused = paused;
  for (auto& [id, v] : _voices) ApplyPause(v);
}

void SdlMixerBackend::SetMasterVolume(float volume) {
  _master = volume;
  for (auto& [id, v] : _voices) ApplyVolume(v);
}

void SdlMixerBackend::Advance(double realSeconds) {
  for (auto it = _voices.begin(); it != _voices.end();) {
    Voice& v = it->second;
    // This has to match the test in ApplyPause, or positions would run on while the sound is held.
    bool held = v.paused || (_listenerPaused && !v.settings.ignoresListenerPause);
    // Positions count clip time: 0.1 s at pitch 2 moves on by 0.2 s.
    if (!held) v.position += realSeconds * std::max(0.0f, v.settings.pitch);
    if (v.settings.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
    // A paused channel still counts as playing, so held voices are not dropped. A different chunk
    // means that another voice has taken the channel.
    bool channelDone =
        v.channel < 0 || !Mix_Playing(v.channel) || Mix_GetChunk(v.channel) != v.chunk;
    if (!channelDone) {
      ++it;
    } else if (v.settings.loop) {
      v.position = 0;  // the rest of a mid-clip loop has played: go round from the top
      Start(v);
      ++it;
    } else {
      Halt(v);
      it = _voices.erase(it);
    }
  }
}

}  // namespace app
