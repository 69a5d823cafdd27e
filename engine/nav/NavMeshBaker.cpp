/*
 * Bakes floors and obstacles into a Detour mesh of one tile. Bake checks the settings, gathers the
 * input into one Geometry of triangles and obstacle footprints, and sends it through the Recast
 * stages, where each works on the result of an earlier one: voxels, filters, compact field,
 * obstacle cuts, erosion, regions, contours, polygons and detail. Areas travel through Recast as
 * index plus one, because 0 blocks there, and are turned back just before the Detour data is made.
 * A failing stage logs its reason and returns null, and the owning pointers free what was built so
 * far.
 */
#include "engine/nav/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// The most Detour accepts for a polygon; dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;
// Separate walkable patches smaller than this are dropped. With cells of 0.25 m, 64 cells are 4
// square metres.
constexpr int kMinRegionCells = 8 * 8;
// Regions smaller than this are joined to a neighbour where possible; with cells of 0.25 m that is
// 25 square metres.
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kMaxEdgeLength = 12.0f;          // metres
constexpr float kMaxSimplificationError = 1.3f;  // cells
constexpr float kMinBoxSize = 1e-4f;

// Sends Recast's own complaints to our log; the base context drops them.
class RecastLog : public rcContext {
 public:
  // The true switches on both logging and timers; the timers go off again because Bake measures
  // its own time.
  explicit RecastLog(Log& log) : rcContext(true), _log(log) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // A negative length cast to size_t would become huge, so it gives an empty text. Progress
    // messages match neither category below and are dropped.
    std::string_view text(msg, len > 0 ? static_cast<size_t>(len) : 0);
    if (category == RC_LOG_ERROR) _log.Error("navigation bake (Recast): {}", text);
    if (category == RC_LOG_WARNING) _log.Warning("navigation bake (Recast): {}", text);
  }

 private:
  Log& _log;
};

// Recast objects must go back through their own rcFree function rather than delete. These deleters
// let unique_ptr do so on each early return in Bake.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Recast areas: 0 blocks, 1..16 are our area indices 0..15.
unsigned char RecastArea(int areaIndex) {
  return static_cast<unsigned char>(areaIndex + 1);
}

// The outline and height range of an obstacle as rcMarkConvexPolyArea takes them. It tests only x
// and z of the corners; the heights come from bottom and top.
struct Footprint {
  std::array<float, 12> corners;  // x, y, z of four corners, counter-clockwise
  float bottom, top;
};

// Triangles to rasterise and the obstacles to cut out afterwards.
struct Geometry {
  // Flat arrays as Recast reads them: three floats a vertex, three indices a triangle and one area
  // a triangle, so tris and areas must grow together.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<Footprint> obstacles;
  // Starts inside out, so that the first point replaces both ends. Only floors widen these bounds,
  // while topY takes in obstacles as well.
  Vec3 floorMin{INFINITY}, floorMax{-INFINITY};
  float topY = -INFINITY;
  size_t floorTriangles = 0;

  int AddVertex(Vec3 v) {
    verts.insert(verts.end(), {v.x, v.y, v.z});
    return static_cast<int>(verts.size() / 3 - 1);
  }
  void AddTriangle(int a, int b, int c, unsigned char area) {
    tris.insert(tris.end(), {a, b, c});
    areas.push_back(area);
  }
};

// The bits of a corner's number choose its side: 1 is right, 2 up, 4 forward. Corner 5 is thus
// right, bottom, forward; the face and footprint tables depend on this numbering.
std::array<Vec3, 8> BoxCorners(const NavBox& box) {
  float yaw = glm::radians(box.yawDegrees);
  Vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
  Vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
  Vec3 h = box.size * 0.5f;
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    float sx = (i & 1) ? 1.0f : -1.0f;
    float sy = (i & 2) ? 1.0f : -1.0f;
    float sz = (i & 4) ? 1.0f : -1.0f;
    corners[i] = box.center + right * (sx * h.x) + kUp * (sy * h.y) + forward * (sz * h.z);
  }
  return corners;
}

// Walkable when the face normal is within the slope limit of straight up.
bool IsWalkable(Vec3 a, Vec3 b, Vec3 c, float minUp, bool eitherSide) {
  Vec3 n = glm::cross(b - a, c - a);
  float length = glm::length(n);
  // Also turns away NaN, and keeps the division below from dividing by zero.
  if (!(length > 1e-12f)) return false;
  float up = n.y / length;
  // minUp is the cosine of the slope limit: at 45 degrees it is about 0.707, so a face tilted by
  // 30 degrees (0.866) passes and one tilted by 60 (0.5) does not.
  return (eitherSide ? std::abs(up) : up) > minUp;
}

// Adds the twelve triangles of a box, each wound so that Recast sees its normal outwards.
void AddBox(Geometry& g, const NavBox& box, bool isFloor, float minUp) {
  // Each row goes round its face, so entries 0 and 2 are opposite corners. The direction of the
  // bottom row, {0, 4, 5, 1}, matters for flat plates: outward is zero there, nothing is swapped,
  // and this row already faces up and gives the walkable side.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  auto corners = BoxCorners(box);
  int base = static_cast<int>(g.verts.size() / 3);
  for (Vec3 c : corners) g.AddVertex(c);
  for (const auto& face : kFaces) {
    Vec3 faceCenter = (corners[face[0]] + corners[face[2]]) * 0.5f;
    Vec3 outward = faceCenter - box.center;
    int q[4] = {face[0], face[1], face[2], face[3]};
    // A normal pointing inwards means the wrong winding; swapping the second and fourth corners
    // reverses it and keeps the diagonal, as {0, 1, 3, 2} becomes {0, 2, 3, 1}.
    if (glm::dot(glm::cross(corners[q[1]] - corners[q[0]], corners[q[2]] - corners[q[0]]),
                 outward) < 0.0f)
      std::swap(q[1], q[3]);
    // Splits the face along the diagonal from q[0] to q[2]: first q0, q1, q2, then q0, q2, q3.
    for (int t = 0; t < 2; ++t) {
      int a = q[0], b = q[1 + t], c = q[2 + t];
      // Sides, undersides and obstacles still go in as solid matter that takes up headroom, but
      // nobody can stand on them.
      unsigned char area = RC_NULL_AREA;
      if (isFloor && IsWalkable(corners[a], corners[b], corners[c], minUp, false))
        area = RecastArea(box.area);
      g.AddTriangle(base + a, base + b, base + c, area);
    }
  }
  if (isFloor) {
    for (Vec3 c : corners) {
      g.floorMin = glm::min(g.floorMin, c);
      g.floorMax = glm::max(g.floorMax, c);
    }
    g.floorTriangles += 12;
  }
  // Counts obstacles too, so that the grid reaches above the tallest of them.
  for (Vec3 c : corners) g.topY = std::max(g.topY, c.y);
}

Footprint FootprintOf(const NavBox& box) {
  auto corners = BoxCorners(box);
  Footprint f;
  // Bottom corners 0, 1, 5, 4 go round the box; Recast wants them counter-clockwise.
  const int order[4] = {0, 4, 5, 1};
  for (int i = 0; i < 4; ++i) {
    f.corners[i * 3 + 0] = corners[order[i]].x;
    f.corners[i * 3 + 1] = corners[order[i]].y;
    f.corners[i * 3 + 2] = corners[order[i]].z;
  }
  // Yaw does not change heights, so half the size either way is enough.
  f.bottom = box.center.y - box.size.y * 0.5f;
  f.top = box.center.y + box.size.y * 0.5f;
  return f;
}

// False ends the whole bake, while skip leaves out just this box. The area is checked for floors
// only, as obstacles do not use theirs.
bool CheckBox(const NavBox& box, const char* list, size_t index, bool isFloor, Log& log,
              bool& skip) {
  skip = false;
  if (!IsFinite(box.center) || !IsFinite(box.size) || !std::isfinite(box.yawDegrees)) {
    log.Error("navigation bake: {}[{}] has a position, size or yaw that is not a finite number",
              list, index);
    return false;
  }
  if (isFloor && (box.area < 0 || box.area >= kNavMaxAreas)) {
    log.Error("navigation bake: {}[{}] has area {}, expected 0 to {}", list, index, box.area,
              kNavMaxAreas - 1);
    return false;
  }
  // A floor may be a flat plate; an obstacle needs volume.
  bool flat = box.size.x < kMinBoxSize || box.size.z < kMinBoxSize ||
              (isFloor ? box.size.y < 0.0f : box.size.y < kMinBoxSize);
  // A 4 x 0 x 4 box passes as a floor but is skipped as an obstacle. Negative sizes end up here as
  // well.
  if (flat) {
    log.Warning("navigation bake: {}[{}] has zero size ({}, {}, {}); skipped", list, index,
                box.size.x, box.size.y, box.size.z);
    skip = true;
  }
  return true;
}

// All checks come before the first vertex is added, so the triangle loop can use the indices
// untested.
bool AddFloorMesh(Geometry& g, const NavTriangles& mesh, size_t index, float minUp, Log& log) {
  if (mesh.area < 0 || mesh.area >= kNavMaxAreas) {
    log.Error("navigation bake: floorMeshes[{}] has area {}, expected 0 to {}", index, mesh.area,
              kNavMaxAreas - 1);
    return false;
  }
  if (mesh.indices.size() % 3 != 0) {
    log.Error("navigation bake: floorMeshes[{}] has {} indices, not a multiple of three", index,
              mesh.indices.size());
    return false;
  }
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    if (!IsFinite(mesh.vertices[v])) {
      log.Error("navigation bake: floorMeshes[{}] vertex {} is not a finite number", index, v);
      return false;
    }
  }
  for (size_t i = 0; i < mesh.indices.size(); ++i) {
    int vi = mesh.indices[i];
    if (vi < 0 || static_cast<size_t>(vi) >= mesh.vertices.size()) {
      log.Error("navigation bake: floorMeshes[{}] index {} is {}, but there are {} vertices", index,
                i, vi, mesh.vertices.size());
      return false;
    }
  }
  // The mesh counts its indices from 0, the shared list does not: after one box with its 8
  // vertices, index 2 becomes 10.
  int base = static_cast<int>(g.verts.size() / 3);
  for (Vec3 v : mesh.vertices) g.AddVertex(v);
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    Vec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
         c = mesh.vertices[mesh.indices[t + 2]];
    if (!(glm::length(glm::cross(b - a, c - a)) > 1e-12f)) continue;  // degenerate
    // Either winding will do for a supplied mesh, so a triangle facing down counts as floor too.
    // One that is too steep goes in as solid but not walkable.
    unsigned char area = IsWalkable(a, b, c, minUp, true) ? RecastArea(mesh.area) : RC_NULL_AREA;
    g.AddTriangle(base + mesh.indices[t], base + mesh.indices[t + 1], base + mesh.indices[t + 2],
                  area);
    // Taken from triangles rather than from the vertex list, so a vertex that no triangle uses
    // does not widen the grid.
    for (Vec3 v : {a, b, c}) {
      g.floorMin = glm::min(g.floorMin, v);
      g.floorMax = glm::max(g.floorMax, v);
      g.topY = std::max(g.topY, v.y);
    }
    ++g.floorTriangles;
  }
  return true;
}

// Bake divides by cellSize and cellHeight and turns the quotients into ints, so their lower limit
// is above zero. A radius of 0 is allowed, a height of 0 is not.
bool CheckSettings(const NavBuildInput& in, Log& log) {
  struct Range {
    const char* name;
    float value, min, max;
    bool minIncluded;
  };
  const Range ranges[] = {
      {"agentRadius", in.agentRadius, 0.0f, 100.0f, true},
      {"agentHeight", in.agentHeight, 0.0f, 100.0f, false},
      {"agentMaxClimb", in.agentMaxClimb, 0.0f, 100.0f, true},
      {"agentMaxSlope", in.agentMaxSlope, 0.0f, 90.0f, true},
      {"cellSize", in.cellSize, 0.001f, 100.0f, true},
      {"cellHeight", in.cellHeight, 0.001f, 100.0f, true},
  };
  for (const auto& r : ranges) {
    bool ok = std::isfinite(r.value) && (r.minIncluded ? r.value >= r.min : r.value > r.min) &&
              r.value <= r.max;
    if (!ok) {
      log.Error("navigation bake: {} is {}, expected {} {} to {}", r.name, r.value,
                r.minIncluded ? "from" : "above", r.min, r.max);
      return false;
    }
  }
  return true;
}

bool CollectGeometry(const NavBuildInput& in, Geometry& g, Log& log) {
  float minUp = std::cos(glm::radians(in.agentMaxSlope));
  for (size_t i = 0; i < in.floorBoxes.size(); ++i) {
    bool skip;
    if (!CheckBox(in.floorBoxes[i], "floorBoxes", i, true, log, skip)) return false;
    if (!skip) AddBox(g, in.floorBoxes[i], true, minUp);
  }
  for (size_t i = 0; i < in.floorMeshes.size(); ++i) {
    if (!AddFloorMesh(g, in.floorMeshes[i], i, minUp, log)) return false;
  }
  for (size_t i = 0; i < in.obstacles.size(); ++i) {
    bool skip;
    if (!CheckBox(in.obstacles[i], "obstacles", i, false, log, skip)) return false;
    if (skip) continue;
    // An obstacle goes in twice. Its triangles voxelise only the shell, so the floor inside a tall
    // box would still look open; the footprint lets Bake cut that out later.
    AddBox(g, in.obstacles[i], false, minUp);
    g.obstacles.push_back(FootprintOf(in.obstacles[i]));
  }
  if (g.floorTriangles == 0) {
    log.Error("navigation bake: no floor to bake on (no floor boxes or triangles with area)");
    return false;
  }
  return true;
}

// Recast wants tops walkable only within the areas that floors gave them; after the build
// each poly gets its Detour area index and the flag bit that area masks select on.
void AssignAreasAndFlags(rcPolyMesh& pmesh) {
  for (int i = 0; i < pmesh.npolys; ++i) {
    // Recast area 3 becomes index 2 with flag 1 << 2 = 4, the bit an area mask tests for index 2.
    // A value outside the range falls back to area 0.
    int area = pmesh.areas[i] >= 1 && pmesh.areas[i] <= kNavMaxAreas ? pmesh.areas[i] - 1 : 0;
    pmesh.areas[i] = static_cast<unsigned char>(area);
    pmesh.flags[i] = static_cast<unsigned short>(1u << area);
  }
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBaker::Bake(const NavBuildInput& input, Log& log) {
  auto started = std::chrono::steady_clock::now();
  if (!CheckSettings(input, log)) return nullptr;
  Geometry geometry;
  if (!CollectGeometry(input, geometry, log)) return nullptr;

  rcConfig cfg{};
  cfg.cs = input.cellSize;
  cfg.ch = input.cellHeight;
  cfg.walkableSlopeAngle = input.agentMaxSlope;
  // Each rounds to the cautious side. With cells 0.3 m high, a height of 2.0 m needs 7 cells (6.67
  // up) and a climb of 0.4 m allows 1 (1.33 down); the radius rounds up like the height.
  cfg.walkableHeight = static_cast<int>(std::ceil(input.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(input.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(input.agentRadius / cfg.cs));
  // Recast wants this one in cells: 12 m at 0.25 m a cell is 48.
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // The grid covers the floors across and everything from the lowest floor up, plus headroom.
  // Recast puts a flat surface's top at the next cell boundary above it; with the grid's
  // bottom half a cell off the boundaries, a surface at a whole number of cells comes out
  // exactly half a cell high, and heightBias takes that off again.
  Vec3 bmin = geometry.floorMin, bmax = geometry.floorMax;
  // With ch = 0.2 and a floor at 0 the grid starts at -0.1. The floor lies half a cell up, its top
  // is put at the first boundary, 0.1, and taking off heightBias (0.1) gives 0 again.
  bmin.y = std::floor(bmin.y / cfg.ch) * cfg.ch - 0.5f * cfg.ch;
  bmax.y = geometry.topY + input.agentHeight;
  const float heightBias = 0.5f * cfg.ch;
  rcVcopy(cfg.bmin, &bmin.x);
  rcVcopy(cfg.bmax, &bmax.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Tested before the heightfield is allocated, as its memory grows with width times height.
  // rcCalcGridSize rounds to the nearest cell, so a floor less than half a cell wide comes out as
  // 0.
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells || cfg.width < 1 || cfg.height < 1) {
    log.Error(
        "navigation bake: the floor spans {:.1f} x {:.1f} m, {} x {} cells of {} m; at most {} "
        "cells a side (raise cellSize)",
        bmax.x - bmin.x, bmax.z - bmin.z, cfg.width, cfg.height, cfg.cs, kMaxGridCells);
    return nullptr;
  }
  // Recast keeps span heights in a few bits and would clamp anything above this limit.
  if ((bmax.y - bmin.y) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    log.Error("navigation bake: the geometry is {:.1f} m tall, too tall for cell height {} m",
              bmax.y - bmin.y, cfg.ch);
    return nullptr;
  }

  RecastLog ctx(log);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    log.Error("navigation bake: could not create the {} x {} heightfield", cfg.width, cfg.height);
    return nullptr;
  }
  // The last argument is for overlapping spans: where their tops lie within the climb, the merged
  // span takes the higher area number, so a floor wins over a blocked surface (0).
  if (!rcRasterizeTriangles(&ctx, geometry.verts.data(),
                            static_cast<int>(geometry.verts.size() / 3), geometry.tris.data(),
                            geometry.areas.data(), static_cast<int>(geometry.areas.size()), *solid,
                            cfg.walkableClimb)) {
    log.Error("navigation bake: rasterising the geometry failed");
    return nullptr;
  }
  // The order counts. This filter makes low tops within the climb walkable; the next two then
  // remove ledges and places lower than the agent, and have to see those tops as well.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    log.Error("navigation bake: could not build the compact heightfield");
    return nullptr;
  }
  // The compact field holds all that the later stages read, so the voxels need not stay in memory.
  solid.reset();

  // Cut the obstacles out before eroding, so the agent radius is kept clear around them too.
  float margin = 2.0f * cfg.ch;
  for (const auto& f : geometry.obstacles)
    rcMarkConvexPolyArea(&ctx, f.corners.data(), 4, f.bottom - margin, f.top + margin, RC_NULL_AREA,
                         *chf);
  // Erosion moves the edges in by the agent radius, so that paths can treat the agent as a point.
  // The regions are grown from the distance field, which must therefore be built first; the 0 is
  // the border, not needed with a single tile.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    log.Error("navigation bake: could not build walkable regions");
    return nullptr;
  }

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  // The flag applies maxEdgeLen to outer walls only, not to the edges between areas.
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                    *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
    log.Error("navigation bake: could not trace region contours");
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    log.Error("navigation bake: could not build polygons");
    return nullptr;
  }
  if (pmesh->npolys == 0) {
    log.Error(
        "navigation bake: nothing walkable is left once obstacles and the agent radius ({} m) "
        "are taken off the floor",
        input.agentRadius);
    return nullptr;
  }
  // Vertex indices are 16 bits wide and Detour refuses this many; testing here gives a message
  // that says what to change.
  if (pmesh->nverts >= 0xffff) {
    log.Error("navigation bake: {} vertices is too many for one tile (raise cellSize)",
              pmesh->nverts);
    return nullptr;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    log.Error("navigation bake: could not build the detail mesh");
    return nullptr;
  }
  // Recast lifts the detail mesh one more cell above the voxel tops than the polys.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch + heightBias;
  // Flags are still zero after rcBuildPolyMesh, and a poly with no flag set is passed by no query
  // filter.
  AssignAreasAndFlags(*pmesh);

  dtNavMeshCreateParams params{};
  // params only points into pmesh and dmesh, so both must live until dtCreateNavMeshData has
  // copied them.
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the cell counts of the same names in cfg.
  params.walkableHeight = input.agentHeight;
  params.walkableRadius = input.agentRadius;
  params.walkableClimb = input.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  // Poly vertices are stored in cells from bmin, so this lowers them all at once. The detail
  // vertices are in world units and had the bias taken off above.
  params.bmin[1] -= heightBias;
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets Detour find the polys near a point without going through all of them.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    log.Error("navigation bake: Detour could not build the mesh data");
    return nullptr;
  }

  NavAgentShape shape{input.agentRadius, input.agentHeight, input.agentMaxClimb};
  std::string error;
  // Ownership of data passes on here even when this fails, so it must not be freed in this
  // function.
  auto mesh = NavMesh::FromTileData(data, dataSize, shape, error);
  if (!mesh) {
    log.Error("navigation bake: {}", error);
    return nullptr;
  }
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
  log.Info("navigation bake: {} polys from {} floor triangles and {} obstacles in {:.1f} ms",
           pmesh->npolys, geometry.floorTriangles, geometry.obstacles.size(), ms.count());
  return mesh;
}

}  // namespace engine
