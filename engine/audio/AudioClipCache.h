#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by asset path, each read once. Paths are relative to the root (the assets folder);
// the ".wav" may be left off. A file that is missing or unreadable gives an empty clip (which
// plays as nothing) and, the first time only, the reason.
class AudioClipCache {
 public:
  explicit AudioClipCache(std::filesystem::path root = "assets") : _root(std::move(root)) {}

  void SetRoot(std::filesystem::path root) { _root = std::move(root); }
  const std::filesystem::path& Root() const { return _root; }

  // `error` is set when this call found the file missing or unreadable.
  std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
  // Puts a clip made in code under a path, so data can name it.
  void Store(const std::string& path, std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> Find(const std::string& path) const;
  size_t Size() const { return _clips.size(); }

 private:
  std::shared_ptr<AudioClip> Read(const std::string& path, std::string& error) const;

  std::filesystem::path _root;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clips;
};

}  // namespace engine
