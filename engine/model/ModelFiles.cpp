/*
 * Registers the glTF importer for both file endings during static initialisation; each loader
 * holds its database by reference, so it must not be used after that database is gone.
 */
#include "engine/data/AssetDatabase.h"
#include "engine/model/GltfImporter.h"

namespace engine {

namespace {

AssetDatabase::FileLoader GltfLoader(AssetDatabase& assets) {
  return
      [&assets](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
        return GltfImporter::Import(file, assets, error);
      };
}

// Every asset database reads glTF models.
[[maybe_unused]] const bool kGlb = AssetDatabase::AddStandardFileLoader(".glb", GltfLoader);
[[maybe_unused]] const bool kGltf = AssetDatabase::AddStandardFileLoader(".gltf", GltfLoader);

}  // namespace

}  // namespace engine
