/*
 * Loads assets by path under one root and keeps them in a cache under their normalised paths.
 * Direct loads, references and nested templates meet in LoadPath(), which tries the cache, then a
 * "#part" of a container, then the file. JSON becomes a data asset or a template; other extensions
 * go to registered loaders. JSON assets enter the cache before their contents are read, so
 * references back to them find the same object. A failure to find or open a file is reported at
 * the place that referred to it, faults inside a JSON document at that document.
 */
#include "engine/data/AssetDatabase.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/data/AssetContainer.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/PlanCompiler.h"
#include "engine/data/Template.h"

namespace engine {

LayerTable& AssetDatabase::Layers() {
  return GetWorld().Layers();
}

// Gives the different spellings of a path one cache key: "models/old/../Human.glb" and
// "models\Human.glb" both become "models/Human.glb". It works on the text alone, so the file need
// not exist. Empty, absolute and rooted paths give nothing, and so does one ending in a slash.
std::optional<std::string> NormaliseAssetPath(std::string_view path) {
  std::string text(path);
  for (char& c : text) {
    // Done before normalising, since a backslash separates folders only on some platforms and
    // "a\..\b" would otherwise stay one name there.
    if (c == '\\') c = '/';
  }
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  std::filesystem::path p = std::filesystem::path(text).lexically_normal();
  if (p.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
  auto first = p.begin();
  // In a normalised relative path ".." can stand only at the front, so the first part tells:
  // "a/../../b" has become "../b" and is refused.
  if (first == p.end() || *first == "..") return std::nullopt;
  std::string out = p.generic_string();
  if (out.empty() || out == "." || out.back() == '/') return std::nullopt;
  return out;
}

namespace {

std::vector<std::pair<std::string, AssetDatabase::FileLoaderMaker>>& StandardLoaders() {
  // Made on the first call, so static initialisers in other source files can register loaders
  // whatever order they run in.
  static std::vector<std::pair<std::string, AssetDatabase::FileLoaderMaker>> loaders;
  return loaders;
}

}  // namespace

// Returns true so that the call can initialise a static variable. The list is read by the
// constructor, so a loader added later reaches only databases made after it.
bool AssetDatabase::AddStandardFileLoader(std::string extension, FileLoaderMaker make) {
  StandardLoaders().emplace_back(std::move(extension), std::move(make));
  return true;
}

AssetDatabase::AssetDatabase(World& world) : WorldSystem(world) {
  for (auto& [extension, make] : StandardLoaders()) AddFileLoader(extension, make(*this));
}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::SetRoot(std::filesystem::path root) {
  _root = std::move(root);
  std::error_code ec;
  // The layers file is optional: when it is missing, nothing is reported.
  if (std::filesystem::is_regular_file(FullPath(kLayersFile), ec)) LoadLayerNames(kLayersFile);
}

// False means that the file could not be read or has the wrong shape. A bad entry is reported and
// skipped while the others still take effect, and the result is then true.
bool AssetDatabase::LoadLayerNames(std::string_view path) {
  LoadContext ctx(*this, std::string(path));
  FileReader::Result read = FileReader::Read(FullPath(path), _limits.fileBytes);
  if (!read) {
    ctx.Error("", fmt::format("the layers file under {} {}", _root.generic_string(), read.error));
    return false;
  }
  std::shared_ptr<const Json> document = ParseJson(read.bytes, ctx);
  if (!document) return false;
  if (!document->is_object() || !document->contains("layers") ||
      !(*document)["layers"].is_object()) {
    ctx.Error("", "expected {\"layers\": {\"<name>\": <number>, ...}}");
    return false;
  }
  for (auto& [name, value] : (*document)["layers"].items()) {
    std::string pointer = PointerTo("/layers", name);
    if (!value.is_number_integer()) {
      ctx.Error(pointer, "expected a layer number, found " + value.dump());
      continue;
    }
    int layer = value.get<int>();
    if (layer < LayerTable::kFirstUserLayer || layer >= LayerTable::kLayerCount) {
      ctx.Error(pointer,
                fmt::format("expected a layer number from {} to {}, found {}",
                            LayerTable::kFirstUserLayer, LayerTable::kLayerCount - 1, layer));
      continue;
    }
    // Names and numbers must stay one to one, so both directions are checked. If layer 10 is
    // "Enemy", a second name for 10 is refused here and "Enemy" for 11 below; the same pair again
    // passes.
    std::string_view held = Layers().LayerToName(layer);
    if (!held.empty() && held != name) {
      ctx.Error(pointer, fmt::format("layer {} is already named '{}'", layer, held));
      continue;
    }
    int other = Layers().NameToLayer(name);
    if (other >= 0 && other != layer) {
      ctx.Error(pointer, fmt::format("'{}' already names layer {}", name, other));
      continue;
    }
    Layers().SetName(layer, name);
  }
  return true;
}

// "ui/Menu" becomes "resources/ui/Menu.json".
std::string AssetDatabase::ResourceAssetPath(std::string_view resourcePath) {
  return "resources/" + std::string(resourcePath) + ".json";
}

std::string AssetDatabase::DisplayPath(const std::filesystem::path& file) const {
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(_root, ec);
  auto full = std::filesystem::weakly_canonical(file, ec);
  if (!ec) {
    // Both paths are made canonical first, so that a root given in relative form still matches. A
    // file outside the root gives a path that starts with ".." and is shown as it was passed in.
    auto rel = full.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  }
  return file.generic_string();
}

Ref<Asset> AssetDatabase::LoadAsset(std::string_view path) {
  return Ref<Asset>(LoadPath(path, nullptr, ""));
}

Ref<Asset> AssetDatabase::LoadReferenced(const std::string& path, LoadContext& from,
                                         const std::string& pointer) {
  return Ref<Asset>(LoadPath(path, &from, pointer));
}

const Template* AssetDatabase::LoadNestedTemplate(const std::string& path, LoadContext& from,
                                                  const std::string& pointer) {
  std::optional<std::string> key = NormaliseAssetPath(path);
  if (key) {
    auto it = _entries.find(*key);
    // LoadPath() would hand back the cached but unfinished template, so a cycle has to be caught
    // before it is called. If A nests B and B nests A, the message ends in "A -> B -> A".
    if (it != _entries.end() && it->second.building) {
      std::string chain;
      for (const std::string& t : _templatesBeingRead) chain += t + " -> ";
      from.Error(pointer, "template cycle: " + chain + *key);
      return nullptr;
    }
  }
  Asset* asset = LoadPath(path, &from, pointer);
  if (!asset) return nullptr;
  auto* t = dynamic_cast<Template*>(asset);
  if (!t) {
    from.Error(pointer, fmt::format("'{}' is a {} data asset, not an object template", path,
                                    asset->GetType().Name()));
  }
  return t;
}

// Parts have no cache entry of their own, so "file#part" gives false even when the file is loaded.
// An asset still being read already counts as loaded.
bool AssetDatabase::IsLoaded(std::string_view path) const {
  std::optional<std::string> key = NormaliseAssetPath(path);
  return key && _entries.count(*key) > 0;
}

void AssetDatabase::AddFileLoader(std::string extension, FileLoader loader) {
  _fileLoaders[std::move(extension)] = std::move(loader);
}

// Returns nullptr so that a loading function can report and return its failure in one statement.
std::nullptr_t AssetDatabase::Report(LoadContext* referrer, const std::string& pointer,
                                     std::string_view path, const std::string& message) {
  if (referrer) {
    referrer->Error(pointer, message);
  } else {
    LoadContext(*this, std::string(path)).Error("", message);
  }
  return nullptr;
}

Asset* AssetDatabase::LoadPath(std::string_view path, LoadContext* referrer,
                               const std::string& pointer) {
  auto report = [&](const std::string& message) {
    return Report(referrer, pointer, path, message);
  };
  std::optional<std::string> key = NormaliseAssetPath(path);
  if (!key) return report(fmt::format("'{}' is not a path of a file under the asset root", path));
  if (auto it = _entries.find(*key); it != _entries.end()) return it->second.asset.get();
  // The part before the first '#' goes through LoadPath() again and holds no further '#', so this
  // goes one level deep. "#Walk" leaves an empty file path, which is refused there.
  if (size_t hash = key->find('#'); hash != std::string::npos) {
    return LoadPart(*key, hash, referrer, pointer);
  }
  return LoadFile(*key, referrer, pointer);
}

Asset* AssetDatabase::LoadPart(const std::string& key, size_t hash, LoadContext* referrer,
                               const std::string& pointer) {
  Asset* file = LoadPath(key.substr(0, hash), referrer, pointer);
  // LoadPath() has already reported why.
  if (!file) return nullptr;
  std::string part = key.substr(hash + 1);
  auto* container = dynamic_cast<AssetContainer*>(file);
  std::string problem;
  if (!container) {
    problem =
        fmt::format("'{}' holds no parts, so there is no '{}' in it", file->AssetPath(), part);
  } else if (Asset* found = container->FindPart(part)) {
    return found;
  } else {
    problem = fmt::format("'{}' has no part '{}' (it has: {})", file->AssetPath(), part,
                          container->PartNames());
  }
  return Report(referrer, pointer, key, problem);
}

Asset* AssetDatabase::LoadFile(const std::string& key, LoadContext* referrer,
                               const std::string& pointer) {
  auto report = [&](const std::string& message) { return Report(referrer, pointer, key, message); };
  std::filesystem::path file = FullPath(key);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Without a referrer the message is logged under the asset's own path, so it need not repeat
    // the name.
    return report(referrer ? fmt::format("no asset file '{}' under {}", key, _root.generic_string())
                           : fmt::format("no asset file under {}", _root.generic_string()));
  }
  std::string extension = std::filesystem::path(key).extension().string();
  if (extension != ".json") {
    // The extension is looked up with its dot and exactly as written, so ".GLB" does not find a
    // loader registered for ".glb".
    auto loader = _fileLoaders.find(extension);
    if (loader == _fileLoaders.end()) {
      return report(fmt::format("no loader for '{}' files", extension));
    }
    // Loaders read the file themselves (models, images): hold them to the media limit.
    if (uint64_t size = std::filesystem::file_size(file, ec);
        !ec && size > FileReader::kMediaLimit) {
      return report(fmt::format("'{}' is {} bytes, more than the limit of {}", key, size,
                                DescribeByteCount(FileReader::kMediaLimit)));
    }
    std::string error;
    std::unique_ptr<Asset> asset = loader->second(file, error);
    // A failed load leaves nothing in the cache, so the next request tries the file again.
    if (!asset) return report(fmt::format("cannot load '{}': {}", key, error));
    Asset* kept = Keep(key, std::move(asset));
    kept->OnLoaded();  // now that it knows its path
    return kept;
  }
  FileReader::Result read = FileReader::Read(file, _limits.fileBytes);
  if (!read) return report(fmt::format("'{}' {}", key, read.error));
  return LoadJson(key, read.bytes, referrer);
}

Asset* AssetDatabase::LoadJson(const std::string& key, const std::string& text,
                               LoadContext* referrer) {
  LoadContext ctx(*this, key);
  // A referrer that wants no messages passes that on to the documents it pulls in.
  ctx.SetQuiet(referrer && referrer->Quiet());
  std::shared_ptr<const Json> document = ParseJson(text, ctx);
  if (!document) return nullptr;
  if (!document->is_object()) {
    ctx.Error("", "expected an object: a data asset {\"type\": ...} or an object template");
    return nullptr;
  }
  // The presence of this key alone decides; a template must not have a top-level "type".
  if (document->contains("type")) return ReadDataAsset(key, *document, ctx);
  return ReadTemplate(key, std::move(document), ctx);
}

// The cache owns the asset, and the returned pointer stays good as other entries are added.
// Assigning frees an asset already held under the key, so callers come here only after LoadPath()
// has missed it.
Asset* AssetDatabase::Keep(const std::string& key, std::unique_ptr<Asset> asset) {
  asset->SetAssetPath(key);
  Entry& entry = _entries[key];
  entry.asset = std::move(asset);
  return entry.asset.get();
}

Asset* AssetDatabase::ReadDataAsset(const std::string& key, const Json& document,
                                    LoadContext& ctx) {
  const Json& typeName = document["type"];
  const TypeInfo* type =
      typeName.is_string() ? TypeRegistry::Instance().Find(typeName.get<std::string>()) : nullptr;
  if (!type || !type->IsA(Asset::StaticType())) {
    ctx.Error("/type", "expected the name of a data asset type, found " + typeName.dump());
    return nullptr;
  }
  std::unique_ptr<Object> made = type->Create();
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) {
    ctx.Error("/type", "the type '" + type->Name() + "' cannot be made from a data file");
    return nullptr;
  }
  // Ownership moves from `made` to the cache. It is released only after the cast has succeeded, so
  // an object of the wrong type is still freed by `made`.
  made.release();
  // In the cache before its fields are read, so assets that refer to each other share.
  Keep(key, std::unique_ptr<Asset>(asset));
  for (auto& [name, value] : document.items()) {
    if (name == "type") continue;
    std::string pointer = PointerTo("", name);
    const FieldInfo* field = type->FindField(name);
    // An unknown field is reported and passed over; the asset is still returned with the rest of
    // its fields read.
    if (!field) {
      ctx.Error(pointer, fmt::format("{} has no field '{}' (fields: {})", type->Name(), name,
                                     FieldNamesOf(*type)));
      continue;
    }
    field->read(static_cast<Object*>(asset), value, ctx, pointer);
  }
  // Runs once this asset's own fields are read. When two assets refer to each other, the one
  // loaded second gets its OnLoaded() first, while the other is still partly filled.
  asset->OnLoaded();
  return asset;
}

Asset* AssetDatabase::ReadTemplate(const std::string& key, std::shared_ptr<const Json> document,
                                   LoadContext& ctx) {
  auto* t = static_cast<Template*>(Keep(key, std::make_unique<Template>(*this)));
  // Used again after compiling, which may load nested templates and add entries, so the container
  // must keep references valid across insertions.
  Entry& entry = _entries[key];
  // The flag and the list of keys let LoadNestedTemplate() spot a cycle and spell it out; both are
  // undone as soon as compiling ends.
  entry.building = true;
  _templatesBeingRead.push_back(key);
  ObjectPlan root = PlanCompiler(*this, ctx).CompileTemplate(*document);
  _templatesBeingRead.pop_back();
  entry.building = false;
  // The document is moved only now, because compiling reads it.
  t->SetPlan(std::move(document), std::move(root));
  return t;
}

void AssetDatabase::ReportWrongType(std::string_view path, const Asset& asset,
                                    const TypeInfo& expected) {
  LoadContext(*this, std::string(path))
      .Error("", fmt::format("is a {}, not a {}", asset.GetType().Name(), expected.Name()));
}

// Only queues the request. The load itself runs whole inside Update() in a later frame, so `done`
// is not called before this returns.
std::shared_ptr<AssetRequest> AssetDatabase::LoadAsync(std::string_view path,
                                                       AssetRequest::Callback done) {
  auto request = std::make_shared<AssetRequest>(std::string(path),
                                                GetWorld().GetTime().FrameCount(), std::move(done));
  _requests.push_back(request);
  return request;
}

std::shared_ptr<AssetRequest> AssetDatabase::LoadResourceAsync(std::string_view resourcePath,
                                                               AssetRequest::Callback done) {
  return LoadAsync(ResourceAssetPath(resourcePath), std::move(done));
}

void AssetDatabase::Update() {
  if (_requests.empty()) return;
  int64_t frame = GetWorld().GetTime().FrameCount();
  // Callbacks may ask for more; those wait for their own later frame.
  std::vector<std::shared_ptr<AssetRequest>> due;
  std::erase_if(_requests, [&](const std::shared_ptr<AssetRequest>& r) {
    // A request made in frame 10 stays while the frame is 10 and is taken in frame 11.
    if (r->RequestFrame() >= frame) return false;
    due.push_back(r);
    return true;
  });
  // The due requests have left _requests by now, so a callback can queue more without disturbing
  // this loop. A failed load completes its request too, with an empty Ref.
  for (auto& request : due) request->Complete(LoadAsset(request->Path()));
}

}  // namespace engine
