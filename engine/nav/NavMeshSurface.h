#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumInfo.h"
#include "engine/nav/NavBuildInput.h"

namespace engine {

class NavMesh;

// Which NavMeshSources a surface bakes: those on its own object and below it, or every one
// in its object's scene.
enum class NavCollectObjects { Children, Scene };
SKEETER_ENUM(NavCollectObjects, Children, Scene)

// Builds the navigation mesh of a scene or level from its NavMeshSources (active objects,
// enabled sources) and hands it to the NavigationSystem. One per scene.
class NavMeshSurface : public Component {
  SKEETER_TYPE(NavMeshSurface, Component)

 public:
  NavCollectObjects collectObjects = NavCollectObjects::Children;
  bool buildOnStart = true;
  // The agent the mesh keeps room for, and the voxel size of the bake.
  float agentRadius = 0.4f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.1f;
  float cellHeight = 0.1f;
  // The baked mesh is kept here, relative to NavigationSystem::CacheDirectory() (or
  // absolute); empty bakes at every build.
  std::string cacheFile;

  // Loads the cache when it was baked from the current sources and settings, bakes (and
  // rewrites the cache) otherwise, and makes the result the world's mesh. False, with an
  // error naming this surface, when nothing could be built; the previous mesh then stays.
  bool BuildNavMesh();
  // The sources and settings as the baker takes them; bad sources are left out with an error.
  NavBuildInput CollectBuildInput() const;

  int BakeCount() const { return _bakeCount; }  // loads from the cache are not bakes
  bool LoadedFromCache() const { return _loadedFromCache; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<std::filesystem::path> CachePath() const;
  std::unique_ptr<NavMesh> LoadCache(const std::filesystem::path& file, uint64_t hash) const;
  std::unique_ptr<NavMesh> Bake(const NavBuildInput& input,
                                const std::optional<std::filesystem::path>& cache, uint64_t hash);

  int _bakeCount = 0;
  bool _loadedFromCache = false;
  bool _built = false;  // rebuilt when enabled again
};

}  // namespace engine
