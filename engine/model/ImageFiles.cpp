#include "engine/data/AssetDatabase.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

AssetDatabase::FileLoader PngLoader(AssetDatabase&) {
  return [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
    return Texture::Load(file, &error);
  };
}

// Every asset database reads PNG images as textures, so sprites in data can name them.
[[maybe_unused]] const bool kPng = AssetDatabase::AddStandardFileLoader(".png", PngLoader);

}  // namespace

}  // namespace engine
