#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// The agent shape a mesh was baked for.
struct NavAgentShape {
  float radius = 0.4f;
  float height = 2.0f;
  float maxClimb = 0.4f;
};

struct NavRaycastHit {
  bool hit = false;     // false: the ray reached its end on the mesh
  Vec3 position{0.0f};  // where it stopped, on the mesh
  Vec3 normal{0.0f};    // of the mesh edge it hit
  float distance = 0.0f;
};

// A baked navigation mesh and the queries on it. Made by NavMeshBaker or LoadCache.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The closest mesh point no further than radius from point, among the areas in the mask.
  std::optional<Vec3> FindNearestPoint(Vec3 point, float radius, int areaMask = kNavAllAreas) const;
  // Both ends are first moved to the mesh (see the notes); the corners start and end there.
  NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask = kNavAllAreas) const;
  // Walks a straight line along the mesh surface from `from` towards `to`.
  NavRaycastHit Raycast(Vec3 from, Vec3 to, int areaMask = kNavAllAreas) const;

  bool SaveCache(const std::filesystem::path& file, uint64_t geometryHash, Log& log) const;
  // Null, with the reason in whyRejected, when the file is missing, damaged, from another
  // format version or baked from other geometry; the caller then bakes afresh.
  static std::unique_ptr<NavMesh> LoadCache(const std::filesystem::path& file,
                                            uint64_t expectedHash, std::string& whyRejected);

  const NavAgentShape& AgentShape() const { return _shape; }
  int PolyCount() const;

  // For the navigation module itself. Takes tile data allocated with dtAlloc (freed on failure).
  static std::unique_ptr<NavMesh> FromTileData(unsigned char* data, int size,
                                               const NavAgentShape& shape, std::string& error);
  dtNavMesh* DetourMesh() const { return _mesh; }
  dtNavMeshQuery* DetourQuery() const { return _query; }
  // How far a point may be from the mesh for paths to start or end at it.
  Vec3 SnapExtents() const;
  // Whether the box around point reaches the mesh bounds; Detour's grid maths overflows on
  // points very far away, so every search checks this first.
  bool Reaches(Vec3 point, Vec3 halfExtents) const;

 private:
  NavMesh() = default;

  dtNavMesh* _mesh = nullptr;
  dtNavMeshQuery* _query = nullptr;
  NavAgentShape _shape;
  Vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
};

}  // namespace engine

// Notes
//
// Area masks: bit i admits area index i, so 1 is the plain walkable area and -1 every area;
// a mask of 0 admits nothing.
//
// FindNearestPoint searches a sphere: a mesh point counts only when its straight-line
// distance is within radius, so a point high above the floor finds nothing with a small
// radius even though the floor lies within radius across.
//
// CalculatePath and Raycast move their start (and the path its goal) to the closest mesh
// point within SnapExtents: one metre across (or twice the agent radius if larger) and one
// agent height up or down. A goal off the mesh beyond that gives an invalid path; a goal on
// a part of the mesh the start cannot reach gives a partial path to the closest point.
//
// Queries share one Detour query object: use a mesh from one thread at a time.
