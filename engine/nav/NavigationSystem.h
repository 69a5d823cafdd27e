#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavCrowd;
class NavMesh;
class NavMeshAgent;
class NavMeshSurface;

// A point found on the navigation mesh and its straight-line distance from the query point.
struct NavMeshHit {
  Vec3 position{0.0f};
  float distance = 0.0f;
};

// The world's navigation: the mesh the level's NavMeshSurface built, the crowd its agents
// walk in (stepped after the components' Update) and the queries the game asks.
class NavigationSystem : public WorldSystem {
 public:
  static constexpr int AllAreas = kNavAllAreas;
  static constexpr int kMaxAgents = 256;

  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // Where surfaces keep their cache files; the app sets it (next to the scene data, say).
  void SetCacheDirectory(std::filesystem::path directory) {
    _cacheDirectory = std::move(directory);
  }
  const std::filesystem::path& CacheDirectory() const { return _cacheDirectory; }

  // ---- Queries; nothing is found while no mesh is built (a warning says so, once).
  // The closest mesh point within maxDistance of point, among the areas in the mask.
  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask) const;
  // Corners from the mesh point nearest `from` to the one nearest `to`.
  NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask) const;

  // ---- The mesh, set by NavMeshSurface.
  // Makes `mesh` the world's mesh; every enabled agent joins a new crowd on it where it stands
  // and plans its way to its destination again.
  void SetMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface& owner);
  // Drops the mesh if `owner` built it; the agents then stand still off the mesh.
  void ClearMesh(const NavMeshSurface& owner);
  const NavMesh* Mesh() const { return _mesh.get(); }
  const NavMeshSurface* MeshOwner() const { return _owner.Get(); }
  NavCrowd* Crowd() const { return _crowd.get(); }

  // ---- Agents, added and removed by NavMeshAgent as it is enabled and disabled.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  size_t AgentCount() const { return _agents.size(); }

  void Update() override;
  void ComponentLeaving(Component& component) override;

 private:
  bool CheckQuery(Vec3 point, const char* query) const;

  std::filesystem::path _cacheDirectory;
  std::unique_ptr<NavMesh> _mesh;
  std::unique_ptr<NavCrowd> _crowd;  // after the mesh: it goes first
  Ref<const NavMeshSurface> _owner;
  std::vector<NavMeshAgent*> _agents;
  mutable bool _warnedNoMesh = false;
};

}  // namespace engine
