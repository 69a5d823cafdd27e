/*
 * Serves clips from a map keyed by asset path and goes to disk only when the path has no entry.
 * Load asks Find first, then Read, and keeps what Read returns, even an empty clip, so a failed
 * file is neither read nor reported again. Store overwrites the entry under its path.
 */
#include "engine/audio/AudioClipCache.h"

#include <fmt/format.h>

#include "engine/core/FileReader.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClipCache::Load(const std::string& path, std::string& error) {
  if (auto found = Find(path)) return found;
  auto clip = Read(path, error);
  _clips[path] = clip;
  return clip;
}

// A null clip is ignored and leaves an existing entry as it was.
void AudioClipCache::Store(const std::string& path, std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  clip->SetAssetPath(path);
  _clips[path] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipCache::Find(const std::string& path) const {
  auto it = _clips.find(path);
  return it == _clips.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> AudioClipCache::Read(const std::string& path, std::string& error) const {
  std::filesystem::path file = _root / path;
  // The extension is appended, not replaced: "hit.v2" becomes "hit.v2.wav" when no such file
  // exists. A missing "hit.wav" keeps its name for the error.
  if (!std::filesystem::is_regular_file(file) && file.extension() != ".wav") file += ".wav";
  FileReader::Result read = FileReader::Read(file, FileReader::kMediaLimit);
  if (read.problem == FileReader::Problem::Missing) {
    error = fmt::format("audio clip '{}' not found (looked for {}); it plays as nothing", path,
                        file.string());
    return AudioClip::Empty(path);
  }
  if (!read) {
    error = fmt::format("audio clip '{}' ({}) {}; it plays as nothing", path, file.string(),
                        read.error);
    return AudioClip::Empty(path);
  }
  std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
  DecodedAudio audio;
  std::string why;
  if (!DecodeWav(bytes, audio, why)) {
    error = fmt::format("audio clip '{}' ({}) cannot be read: {}; it plays as nothing", path,
                        file.string(), why);
    return AudioClip::Empty(path);
  }
  return AudioClip::FromDecoded(path, audio);
}

}  // namespace engine
