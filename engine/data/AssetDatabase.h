#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FileReader.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/AssetRequest.h"
#include "engine/data/ObjectBudget.h"

namespace engine {

class LoadContext;
class Template;

// The designer data of a world: data assets and object templates, loaded from JSON files
// under a root folder, once per path and shared. Assets live as long as the world, so they
// keep their run-time state across scene loads. See the notes at the end.
class AssetDatabase : public WorldSystem {
 public:
  explicit AssetDatabase(World& world);
  ~AssetDatabase() override;

  // Makes an asset from a file that is not JSON (a texture, a sound); null, with `error`
  // set, when the file is unusable.
  using FileLoader =
      std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

  // Where asset paths start; "assets" under the working directory until set. Set it before
  // the first load: loaded assets stay as they are. The root's layers file, when there is
  // one, names the world's layers at once.
  void SetRoot(std::filesystem::path root);
  static constexpr const char* kLayersFile = "layers.json";
  // Names layers from a file under the root: {"layers": {"Ground": 10, ...}}. Bad entries
  // are errors naming the file and place and are left out; false when the file is unusable.
  bool LoadLayerNames(std::string_view path);
  const std::filesystem::path& Root() const { return _root; }
  // The world's layer names.
  LayerTable& Layers();

  // What one load may take: the bytes of a data file, and the objects one scene or one
  // template instance builds, nested templates included. Past either the load fails with
  // one error naming the file (and, for objects, the chain of templates).
  struct Limits {
    uint64_t fileBytes = FileReader::kDataLimit;
    size_t objects = ObjectBudget::kDefault;
  };
  void SetLimits(const Limits& limits) { _limits = limits; }
  const Limits& GetLimits() const { return _limits; }

  // The asset at `path` under the root ("data/objectives/drain.json"). Absent, with one
  // logged error naming the path, when it is missing, unreadable or of another type.
  template <class T = Asset>
  Ref<T> Load(std::string_view path);
  Ref<Asset> LoadAsset(std::string_view path);
  // Resources by path without extension: "Prefabs/IntroCutScene" is the file
  // resources/Prefabs/IntroCutScene.json (a template, a material or any data asset).
  template <class T = Asset>
  Ref<T> LoadResource(std::string_view resourcePath) {
    return Load<T>(ResourceAssetPath(resourcePath));
  }
  static std::string ResourceAssetPath(std::string_view resourcePath);

  // Loads on a later frame, on the game thread, during the systems' update; then calls
  // `done` with the asset (absent when the load failed).
  std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, AssetRequest::Callback done = {});
  std::shared_ptr<AssetRequest> LoadResourceAsync(std::string_view resourcePath,
                                                  AssetRequest::Callback done = {});

  // Files with this extension (".png") load through `loader`, cached and shared like the rest.
  void AddFileLoader(std::string extension, FileLoader loader);
  // A loader every asset database starts with, made for each one (a module's file type,
  // registered once at start-up: models register ".glb" and ".gltf").
  using FileLoaderMaker = std::function<FileLoader(AssetDatabase&)>;
  static bool AddStandardFileLoader(std::string extension, FileLoaderMaker make);

  bool IsLoaded(std::string_view path) const;
  size_t LoadedCount() const { return _entries.size(); }
  // Data errors the loaders of this world have logged.
  int ErrorCount() const { return _errorCount; }

  // ---- For the loaders
  // An asset named by a reference in a file; errors name the referring file and place.
  Ref<Asset> LoadReferenced(const std::string& path, LoadContext& from, const std::string& pointer);
  // A template nested in the template or scene being read; a cycle is an error.
  const Template* LoadNestedTemplate(const std::string& path, LoadContext& from,
                                     const std::string& pointer);
  std::filesystem::path FullPath(std::string_view assetPath) const { return _root / assetPath; }
  // The file as errors name it: relative to the root when it lies below it.
  std::string DisplayPath(const std::filesystem::path& file) const;
  void CountError() { ++_errorCount; }

  void Update() override;

 private:
  struct Entry {
    std::unique_ptr<Asset> asset;
    bool building = false;  // a template whose file is being read
  };

  Asset* LoadPath(std::string_view path, LoadContext* referrer, const std::string& pointer);
  Asset* LoadPart(const std::string& key, size_t hash, LoadContext* referrer,
                  const std::string& pointer);
  Asset* LoadFile(const std::string& key, LoadContext* referrer, const std::string& pointer);
  // Logs a failed load: at the referring file's place, else under the path asked for.
  std::nullptr_t Report(LoadContext* referrer, const std::string& pointer, std::string_view path,
                        const std::string& message);
  Asset* LoadJson(const std::string& key, const std::string& text, LoadContext* referrer);
  Asset* Keep(const std::string& key, std::unique_ptr<Asset> asset);
  Asset* ReadDataAsset(const std::string& key, const Json& document, LoadContext& ctx);
  Asset* ReadTemplate(const std::string& key, std::shared_ptr<const Json> document,
                      LoadContext& ctx);
  void ReportWrongType(std::string_view path, const Asset& asset, const TypeInfo& expected);

  std::filesystem::path _root = "assets";
  Limits _limits;
  std::unordered_map<std::string, Entry> _entries;
  std::unordered_map<std::string, FileLoader> _fileLoaders;
  std::vector<std::string> _templatesBeingRead;
  std::vector<std::shared_ptr<AssetRequest>> _requests;
  int _errorCount = 0;
};

// "a/./b/../c.json" as "a/c.json"; nothing for an empty path, an absolute one or one that
// leaves the root.
std::optional<std::string> NormaliseAssetPath(std::string_view path);

template <class T>
Ref<T> AssetDatabase::Load(std::string_view path) {
  Ref<Asset> asset = LoadAsset(path);
  if (!asset) return {};
  Ref<T> typed = asset.template As<T>();
  if (!typed) ReportWrongType(path, *asset, T::StaticType());
  return typed;
}

}  // namespace engine

// Notes
//
// A JSON file whose top-level object has a "type" is a data asset of that registered type;
// any other object is an object template; other files go to the loader of their extension.
// "file#part" names a part of a file that holds several assets (an AssetContainer: a
// model's clip "models/Human.glb#Walk"); the file loads once for all its parts.
// All are cached by their normalised path, so two loads (or two references in data) give
// the same instance. Loads never throw: a failure is logged once per attempt and gives an
// absent reference. Asynchronous loads complete on a later frame in request order, which
// keeps headless runs deterministic.
