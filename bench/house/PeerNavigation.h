#pragma once

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPolygonMesh.h"

namespace bench {

// The peer engine's own path search over walkable polygons, so that a port of its workload
// walks the same routes: polygons linked through edges whose corners meet on a 1 cm grid, a
// best-first search from edge to edge that stops once the goal polygon is the best open,
// then string pulling that also keeps the points where the line crosses each polygon edge.
// Its routes are not always the shortest; that is the point.
class PeerNavigation {
 public:
  // Empty, with an error naming the polygon, when a polygon indexes outside the vertices or
  // has fewer than three corners.
  static std::optional<PeerNavigation> Build(const engine::NavPolygonSoup& soup, engine::Log& log);

  // From the mesh point closest to `from` to the one closest to `to`; empty when no route.
  // Not const: like the peer's, each search leaves entry points behind that steer the next
  // one, so a run that should match the peer's routes keeps one object for all its searches.
  std::vector<engine::Vec3> Path(engine::Vec3 from, engine::Vec3 to);

 private:
  struct Edge {
    int corner = 0;      // index into _corners, snapped to the grid
    int neighbour = -1;  // polygon across this edge
    int neighbourEdge = -1;
  };
  struct Polygon {
    std::vector<Edge> edges;
    bool clockwise = false;
    engine::Vec3 low{0.0f}, high{0.0f};  // bounds of the snapped corners
  };
  struct Search;

  int ClosestPolygon(engine::Vec3 point, engine::Vec3& onMesh) const;
  bool FindRoute(Search& search, int begin, engine::Vec3 beginPoint, int end,
                 engine::Vec3 endPoint);
  std::vector<engine::Vec3> PullString(const Search& search, int begin, engine::Vec3 beginPoint,
                                       int end, engine::Vec3 endPoint) const;
  void AddCrossings(std::vector<engine::Vec3>& path, const Search& search, int fromPolygon,
                    engine::Vec3 to, int toPolygon) const;
  engine::Vec3 Corner(const Polygon& polygon, int edge) const;

  std::vector<engine::Vec3> _corners;
  std::vector<Polygon> _polygons;
  std::vector<engine::Vec3> _entries;  // where the last search entered each polygon
};

}  // namespace bench
