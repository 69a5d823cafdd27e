/*
 * Gathers the source boxes under an object or in its scene, hashes them with the settings as one
 * build input, and gets a mesh from the cache file or a fresh bake. BuildNavMesh runs these steps
 * in order and hands the result to the NavigationSystem. Disabling the surface withdraws its mesh,
 * and enabling it again builds a new one.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavObjectPath.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

SKEETER_REGISTER(NavMeshSurface) {
  t.Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart)
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("cacheFile", &NavMeshSurface::cacheFile);
}

void NavMeshSurface::Start() {
  if (buildOnStart) BuildNavMesh();
}

// Does nothing until a build has succeeded, so the first build is left to Start or a direct call.
// After that it replaces the mesh OnDisable gave up.
void NavMeshSurface::OnEnable() {
  if (_built) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
  // ClearMesh acts only while this surface is the owner, so disabling a surface whose mesh was
  // replaced leaves the newer mesh in place.
  if (auto* navigation = GetWorld().FindSystem<NavigationSystem>()) navigation->ClearMesh(*this);
}

NavBuildInput NavMeshSurface::CollectBuildInput() const {
  std::vector<NavMeshSource*> sources;
  if (collectObjects == NavCollectObjects::Children) {
    sources = GetGameObject().GetComponentsInChildren<NavMeshSource>();
  } else {
    for (GameObject* root : GetWorld().RootsOf(GetGameObject().Scene())) {
      auto found = root->GetComponentsInChildren<NavMeshSource>();
      sources.insert(sources.end(), found.begin(), found.end());
    }
  }
  NavBuildInput input;
  input.agentRadius = agentRadius;
  input.agentHeight = agentHeight;
  input.agentMaxClimb = agentMaxClimb;
  input.agentMaxSlope = agentMaxSlope;
  input.cellSize = cellSize;
  input.cellHeight = cellHeight;
  for (const NavMeshSource* source : sources) {
    // Tested before WorldBox, so a disabled or ignored source with bad fields logs no error.
    if (!source->Enabled() || source->kind == NavSourceKind::Ignore) continue;
    std::string error;
    auto box = source->WorldBox(error);
    if (!box) {
      GetWorld().GetLog().Error("NavMeshSurface on '{}': source '{}' left out: {}",
                                NavObjectPath(GetGameObject()),
                                NavObjectPath(source->GetGameObject()), error);
      continue;
    }
    (source->kind == NavSourceKind::Walkable ? input.floorBoxes : input.obstacles).push_back(*box);
  }
  return input;
}

std::optional<std::filesystem::path> NavMeshSurface::CachePath() const {
  if (cacheFile.empty()) return std::nullopt;
  std::filesystem::path file(cacheFile);
  // An absolute path needs no cache directory, so it returns before the directory is looked at.
  if (file.is_absolute()) return file;
  const auto& directory = GetWorld().GetSystem<NavigationSystem>().CacheDirectory();
  if (directory.empty()) {
    GetWorld().GetLog().Warning(
        "NavMeshSurface on '{}': cacheFile '{}' is relative and the app set no cache "
        "directory; baking without the cache",
        NavObjectPath(GetGameObject()), cacheFile);
    return std::nullopt;
  }
  return directory / file;
}

std::unique_ptr<NavMesh> NavMeshSurface::LoadCache(const std::filesystem::path& file,
                                                   uint64_t hash) const {
  std::string whyRejected;
  auto mesh = NavMesh::LoadCache(file, hash, whyRejected);
  // A rejected cache is only a warning, because the null makes BuildNavMesh bake instead.
  if (!mesh) {
    GetWorld().GetLog().Warning("NavMeshSurface on '{}': {}; baking afresh",
                                NavObjectPath(GetGameObject()), whyRejected);
    return nullptr;
  }
  GetWorld().GetLog().Info("NavMeshSurface on '{}': loaded {} polys from nav cache {}",
                           NavObjectPath(GetGameObject()), mesh->PolyCount(), file.string());
  return mesh;
}

std::unique_ptr<NavMesh> NavMeshSurface::Bake(const NavBuildInput& input,
                                              const std::optional<std::filesystem::path>& cache,
                                              uint64_t hash) {
  // Counted before the bake runs, so failed attempts count too.
  ++_bakeCount;
  Log& log = GetWorld().GetLog();
  auto mesh = NavMeshBaker::Bake(input, log);
  if (!mesh) {
    log.Error("NavMeshSurface on '{}': no navigation mesh from {} floor and {} obstacle sources",
              NavObjectPath(GetGameObject()), input.floorBoxes.size(), input.obstacles.size());
    return nullptr;
  }
  // Stored with the hash of the input just baked, the value a later build passes to LoadCache to
  // tell whether the file still fits.
  if (cache) mesh->SaveCache(*cache, hash, log);
  return mesh;
}

bool NavMeshSurface::BuildNavMesh() {
  NavBuildInput input = CollectBuildInput();
  uint64_t hash = input.Hash();
  auto cache = CachePath();
  auto mesh = cache ? LoadCache(*cache, hash) : nullptr;
  // Set before any bake, so it is false after both a fresh bake and a failed one.
  _loadedFromCache = mesh != nullptr;
  if (!mesh) mesh = Bake(input, cache, hash);
  // Leaving here skips SetMesh and keeps _built as it was, so a surface that built once before
  // still tries again when next enabled.
  if (!mesh) return false;
  _built = true;
  // Ownership of the mesh moves to the system; the surface keeps no pointer to it.
  GetWorld().GetSystem<NavigationSystem>().SetMesh(std::move(mesh), *this);
  return true;
}

}  // namespace engine
