#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

namespace {

// A data file may name a WAV file directly ("sound/effects/swat.wav"); it is read with the
// asset, from the asset root.
AssetDatabase::FileLoader WavLoader(AssetDatabase& assets) {
  return
      [&assets](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
        std::string path = std::filesystem::relative(file, assets.Root()).generic_string();
        std::shared_ptr<AudioClip> read = AudioClipCache(assets.Root()).Load(path, error);
        if (!error.empty()) return nullptr;
        auto clip = std::make_unique<AudioClip>();
        clip->SetSamples(read->SharedSamples());
        return clip;
      };
}

[[maybe_unused]] const bool kWav = AssetDatabase::AddStandardFileLoader(".wav", WavLoader);

}  // namespace

}  // namespace engine
