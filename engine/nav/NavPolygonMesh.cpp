/*
 * Turns convex polygons into Detour tile data and wraps that in a NavMesh. Build checks the soup,
 * snaps its vertices to a grid, has SplitForDetour cut and wind the polygons, and has
 * PolygonRecords link neighbours. Vertices keep their order throughout, so polygon indices stay
 * valid, and the records, flags and areas all follow the order of the pieces.
 */
#include "engine/nav/NavPolygonMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

// Vertices are stored on a grid of this size; finer than any coordinate a mesh tool writes.
constexpr float kCell = 0.01f;
// Detour's stock filter passes a polygon only if it shares a flag with the include mask, so a flag
// of 0 would shut it out.
constexpr unsigned short kWalkableFlag = 1;
constexpr unsigned char kWalkableArea = 0;
// An empty vertex slot, or an edge with no neighbour.
constexpr unsigned short kNone = 0xffff;

// Shoelace sum over x and z, ignoring height. The corners (0, 0), (1, 0), (1, 1) give +0.5, and
// the reverse order gives -0.5.
float SignedAreaXZ(const NavPolygonSoup& soup, const std::vector<int>& polygon) {
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    Vec3 a = soup.vertices[size_t(polygon[i])];
    Vec3 b = soup.vertices[size_t(polygon[(i + 1) % polygon.size()])];
    area += a.x * b.z - b.x * a.z;
  }
  return area * 0.5f;
}

// Detour takes at most DT_VERTS_PER_POLYGON corners: a convex polygon is cut into fans that
// share its first vertex (each still convex), in Detour's winding.
std::vector<std::vector<int>> SplitForDetour(const NavPolygonSoup& soup,
                                             std::vector<std::vector<int>> polygons) {
  std::vector<std::vector<int>> pieces;
  for (std::vector<int>& polygon : polygons) {
    if (SignedAreaXZ(soup, polygon) > 0) std::reverse(polygon.begin(), polygon.end());
    size_t start = 1;
    while (start + 1 < polygon.size()) {
      // With 6 corners allowed, an octagon gives corners 0 to 5 first, then 0, 5, 6, 7.
      size_t end = std::min(polygon.size() - 1, start + DT_VERTS_PER_POLYGON - 2);
      std::vector<int> piece{polygon[0]};
      piece.insert(piece.end(), polygon.begin() + long(start), polygon.begin() + long(end) + 1);
      pieces.push_back(std::move(piece));
      // The next piece starts at this piece's last corner, so both hold the cut edge and
      // PolygonRecords can join them.
      start = end;
    }
  }
  return pieces;
}

// Detour's polygon records: nvp vertex slots, then nvp neighbour slots (another polygon's
// index, or none for an outer edge).
std::vector<unsigned short> PolygonRecords(const std::vector<std::vector<int>>& pieces) {
  const int nvp = DT_VERTS_PER_POLYGON;
  // Filled with kNone up front, so unused slots and outer edges need no writing.
  std::vector<unsigned short> records(pieces.size() * 2 * nvp, kNone);
  std::map<std::pair<int, int>, size_t> edgeOwners;
  for (size_t p = 0; p < pieces.size(); ++p) {
    const auto& piece = pieces[p];
    for (size_t i = 0; i < piece.size(); ++i) {
      records[p * 2 * nvp + i] = static_cast<unsigned short>(piece[i]);
      // Keyed by direction: pieces wound alike run along a shared edge in opposite directions, so
      // the neighbour is found under the reversed pair. Mixed windings would break the links.
      edgeOwners[{piece[i], piece[(i + 1) % piece.size()]}] = p;
    }
  }
  // A second pass, because a neighbour may come later in the list than the piece that looks for
  // it.
  for (size_t p = 0; p < pieces.size(); ++p) {
    const auto& piece = pieces[p];
    for (size_t i = 0; i < piece.size(); ++i) {
      auto twin = edgeOwners.find({piece[(i + 1) % piece.size()], piece[i]});
      if (twin != edgeOwners.end()) {
        records[p * 2 * nvp + nvp + i] = static_cast<unsigned short>(twin->second);
      }
    }
  }
  return records;
}

}  // namespace

std::unique_ptr<NavMesh> NavPolygonMesh::Build(const NavPolygonSoup& soup,
                                               const NavAgentShape& shape, Log& log) {
  // Indices are stored in 16 bits and 0xffff means an empty slot, so no vertex may use it.
  if (soup.vertices.empty() || soup.vertices.size() >= 0xffff) {
    log.Error("Navigation: a polygon mesh needs 1 to 65534 vertices, not {}", soup.vertices.size());
    return nullptr;
  }
  // Must come before SplitForDetour, which reads vertices by these indices without checking them.
  for (size_t p = 0; p < soup.polygons.size(); ++p) {
    const auto& polygon = soup.polygons[p];
    bool inRange = std::all_of(polygon.begin(), polygon.end(),
                               [&](int v) { return v >= 0 && size_t(v) < soup.vertices.size(); });
    if (polygon.size() < 3 || !inRange) {
      log.Error("Navigation: polygon {} needs three or more corners among the {} vertices", p,
                soup.vertices.size());
      return nullptr;
    }
  }
  Vec3 min(INFINITY), max(-INFINITY);
  for (Vec3 v : soup.vertices) min = glm::min(min, v), max = glm::max(max, v);
  Vec3 cells = (max - min) / kCell;
  // Cell numbers must fit 16 bits; 65000 cells of 0.01 m allow 650 m along an axis.
  if (!(std::max({cells.x, cells.y, cells.z}) < 65000.0f)) {
    log.Error("Navigation: a polygon mesh spans more than {} m", 65000.0f * kCell);
    return nullptr;
  }
  std::vector<unsigned short> verts;
  for (Vec3 v : soup.vertices) {
    // Rounds to the nearest cell: 1.234 m above the minimum becomes cell 123, which stands for
    // 1.23 m.
    Vec3 cell = glm::round((v - min) / kCell);
    for (int axis = 0; axis < 3; ++axis) verts.push_back(static_cast<unsigned short>(cell[axis]));
  }
  std::vector<std::vector<int>> pieces = SplitForDetour(soup, soup.polygons);
  std::vector<unsigned short> polys = PolygonRecords(pieces);
  std::vector<unsigned short> flags(pieces.size(), kWalkableFlag);
  std::vector<unsigned char> areas(pieces.size(), kWalkableArea);

  dtNavMeshCreateParams params{};
  params.verts = verts.data();
  params.vertCount = int(soup.vertices.size());
  params.polys = polys.data();
  params.polyFlags = flags.data();
  params.polyAreas = areas.data();
  params.polyCount = int(pieces.size());
  params.nvp = DT_VERTS_PER_POLYGON;
  params.walkableHeight = shape.height;
  params.walkableRadius = shape.radius;
  params.walkableClimb = shape.maxClimb;
  params.bmin[0] = min.x, params.bmin[1] = min.y, params.bmin[2] = min.z;
  // The extra cell gives a level surface bounds with some height.
  params.bmax[0] = max.x, params.bmax[1] = max.y + kCell, params.bmax[2] = max.z;
  params.cs = kCell;
  params.ch = kCell;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // A soup without polygons passes the checks above and is refused here.
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    log.Error("Navigation: Detour could not build tile data from {} polygons", pieces.size());
    return nullptr;
  }
  std::string error;
  auto mesh = NavMesh::FromTileData(data, size, shape, error);
  if (!mesh) log.Error("Navigation: {}", error);
  return mesh;
}

}  // namespace engine
