/*
 * Finds walking paths over a set of polygons, reproducing another engine's results point for point
 * where it can. Build merges nearby vertices, links polygons that share an edge and stores their
 * bounds. Path then moves both ends onto the mesh, lets FindRoute pick a chain of polygons, and
 * has PullString tighten that chain into a line. The entry points in _entries outlive a search and
 * feed the next one, so the same query can give a different path after other queries, and
 * comparisons must run their queries in the same order.
 */
#include "bench/house/PeerNavigation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace bench {
namespace {

using engine::Vec3;

// Vertices in the same 0.01 cell count as one corner, which is how polygons with separate copies
// of a vertex come to share an edge.
constexpr float kGridCell = 0.01f;
constexpr float kEpsilon = 0.00001f;
const Vec3 kUp(0.0f, 1.0f, 0.0f);

using GridKey = std::tuple<int, int, int>;

// Rounds down, also below zero: 0.019 falls in cell 1 and -0.001 in cell -1. Two points closer
// than a cell can still land in different cells if a boundary lies between them.
GridKey Snap(Vec3 p) {
  return {int(std::floor(p.x / kGridCell)), int(std::floor(p.y / kGridCell)),
          int(std::floor(p.z / kGridCell))};
}

// Gives the low corner of the cell, not the original vertex, so a vertex at 0.019 becomes a corner
// at 0.01.
Vec3 Unsnap(const GridKey& key) {
  return Vec3(float(std::get<0>(key)), float(std::get<1>(key)), float(std::get<2>(key))) *
         kGridCell;
}

// The peer's closest point on triangle abc, region by region as it computes it, including its
// slip in one region (the clamp along the first edge uses the second edge's terms); ported so
// that the humans start and end their paths at the same points.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 v0, Vec3 v1, Vec3 v2) {
  // The point is written as v0 + s * edge0 + t * edge1. Here s and t are still scaled by det, so
  // the inside test needs no division. For the triangle (0,0,0), (1,0,0), (0,0,1) and p =
  // (0.25,1,0.25), det is 1 and s = t = 0.25, which gives (0.25,0,0.25).
  Vec3 edge0 = v1 - v0, edge1 = v2 - v0, w = v0 - p;
  float a = glm::dot(edge0, edge0), b = glm::dot(edge0, edge1), c = glm::dot(edge1, edge1);
  float d = glm::dot(edge0, w), e = glm::dot(edge1, w);
  float det = a * c - b * b;
  float s = b * e - c * d, t = b * d - a * e;
  auto unit = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
  // On the edge from v1 to v2, s + t is 1, so only s has to be solved for.
  auto acrossEdge12 = [&] {
    s = unit((c + e - b - d) / (a - 2 * b + c));
    t = 1.0f - s;
  };
  if (s + t < det) {
    if (s < 0.0f && t < 0.0f && d < 0.0f) {
      s = unit(-d / a), t = 0.0f;
    } else if (s < 0.0f) {
      s = 0.0f, t = unit(-e / c);
    } else if (t < 0.0f) {
      s = unit(-d / a), t = 0.0f;
    } else {
      // Here s and t are not negative and their sum is below det, so det is above 0 and can be
      // divided by.
      float inverse = 1.0f / det;
      s *= inverse, t *= inverse;
    }
  } else if (s < 0.0f) {
    float tmp0 = b + d, tmp1 = c + e;
    if (tmp1 > tmp0) {
      s = unit((tmp1 - tmp0) / (a - 2 * b + c));
      t = 1.0f - s;
    } else {
      t = unit(-e / c), s = 0.0f;
    }
  } else if (t < 0.0f) {
    if (a + d > b + e) {
      acrossEdge12();
    } else {
      s = unit(-e / c), t = 0.0f;
    }
  } else {
    acrossEdge12();
  }
  return v0 + s * edge0 + t * edge1;
}

// The end points are returned exactly, and a segment of almost no length returns a, which avoids
// dividing by zero.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 n = b - a;
  float l2 = glm::dot(n, n);
  if (l2 < 1e-20f) return a;
  float d = glm::dot(n, p - a) / l2;
  if (d <= 0.0f) return a;
  if (d >= 1.0f) return b;
  return a + n * d;
}

// Which way a turns from b to c around the up axis (the peer's "clock tangent").
float Turn(Vec3 a, Vec3 b, Vec3 c) {
  // Heights cancel out, so this is judged from above. With a at the origin, b = (1,0,0) and c =
  // (0,0,1) it gives 1; swapping b and c gives -1, and points in line give 0.
  return glm::dot(glm::cross(a - c, a - b), kUp);
}

}  // namespace

// The working data of one Path call. A prevEdge of -1 also marks a polygon as not reached yet, and
// its distance means nothing until then.
struct PeerNavigation::Search {
  std::vector<int> prevEdge;  // edge of the polygon that leads back towards the start
  std::vector<float> distance;
};

std::optional<PeerNavigation> PeerNavigation::Build(const engine::NavPolygonSoup& soup,
                                                    engine::Log& log) {
  PeerNavigation nav;
  std::map<GridKey, int> cornerOf;
  std::map<std::pair<int, int>, std::pair<int, int>> openEdges;  // -> polygon, edge
  for (size_t i = 0; i < soup.polygons.size(); ++i) {
    const std::vector<int>& indices = soup.polygons[i];
    if (indices.size() < 3) {
      log.Error("walkable polygon {}: has {} corners, needs 3 or more", i, indices.size());
      return std::nullopt;
    }
    Polygon polygon;
    float turning = 0.0f;
    for (size_t j = 0; j < indices.size(); ++j) {
      if (indices[j] < 0 || size_t(indices[j]) >= soup.vertices.size()) {
        log.Error("walkable polygon {}: corner {} is vertex {}, outside the {} vertices", i, j,
                  indices[j], soup.vertices.size());
        return std::nullopt;
      }
      Vec3 p = soup.vertices[size_t(indices[j])];
      GridKey key = Snap(p);
      auto [it, added] = cornerOf.emplace(key, int(nav._corners.size()));
      if (added) nav._corners.push_back(Unsnap(key));
      // Edge j runs from corner j to the next one, and -1 means that nothing is linked across it.
      polygon.edges.push_back({it->second, -1, -1});
      if (j >= 2) {
        Vec3 a = soup.vertices[size_t(indices[j - 2])], b = soup.vertices[size_t(indices[j - 1])];
        turning += glm::dot(kUp, glm::cross(b - a, p - a));
      }
    }
    // The sum covers consecutive corner triples: (0,0,0), (0,0,1), (1,0,0) gives 1 and counts as
    // clockwise. PullString needs this to tell the left end of an edge from the right.
    polygon.clockwise = turning > 0.0f;
    // The bounds use the merged corners, not the input vertices, because ClosestPolygon measures
    // against those corners and skips polygons by these bounds.
    polygon.low = polygon.high = nav._corners[size_t(polygon.edges[0].corner)];
    for (const Edge& e : polygon.edges) {
      polygon.low = glm::min(polygon.low, nav._corners[size_t(e.corner)]);
      polygon.high = glm::max(polygon.high, nav._corners[size_t(e.corner)]);
    }
    int self = int(nav._polygons.size());
    for (size_t j = 0; j < polygon.edges.size(); ++j) {
      int a = polygon.edges[j].corner, b = polygon.edges[(j + 1) % polygon.edges.size()].corner;
      // Ordering the pair makes an edge from 3 to 7 and one from 7 to 3 the same key, whichever
      // way each polygon winds.
      auto key = std::minmax(a, b);
      auto open = openEdges.find(key);
      if (open == openEdges.end()) {
        openEdges[key] = {self, int(j)};
        continue;
      }
      auto [other, otherEdge] = open->second;
      if (other < 0) continue;  // a third polygon on one edge stays unlinked
      // A polygon can meet itself on an edge after merging. It is not in the list yet, so that
      // link has to go into the local copy.
      Edge& back = other == self ? polygon.edges[size_t(otherEdge)]
                                 : nav._polygons[size_t(other)].edges[size_t(otherEdge)];
      back.neighbour = self;
      back.neighbourEdge = int(j);
      polygon.edges[j].neighbour = other;
      polygon.edges[j].neighbourEdge = otherEdge;
      // The edge stays in the map but is marked as used up, so that a later polygon neither links
      // to it nor opens it again.
      open->second = {-1, -1};
    }
    nav._polygons.push_back(std::move(polygon));
  }
  // One entry point per polygon. The origin is what FindRoute reads for a start polygon that no
  // search has entered yet.
  nav._entries.assign(nav._polygons.size(), Vec3(0.0f));
  return nav;
}

// The index wraps, so callers can pass edge + 1 for the far end of the last edge: corner 4 of a
// square is corner 0. It must not be negative.
Vec3 PeerNavigation::Corner(const Polygon& polygon, int edge) const {
  return _corners[size_t(polygon.edges[size_t(edge) % polygon.edges.size()].corner)];
}

// Each polygon is tested as a fan of triangles from its first corner, which fits convex polygons.
// On equal distances the earlier polygon wins. With no polygons the result is -1 and onMesh is
// left as it was.
int PeerNavigation::ClosestPolygon(Vec3 point, Vec3& onMesh) const {
  int best = -1;
  float bestDistance = 1e20f;
  for (size_t i = 0; i < _polygons.size(); ++i) {
    const Polygon& polygon = _polygons[i];
    // No triangle of a polygon whose bounds are further than the best can be closer.
    if (glm::length(point - glm::clamp(point, polygon.low, polygon.high)) > bestDistance + 1e-4f)
      continue;
    for (size_t k = 2; k < polygon.edges.size(); ++k) {
      Vec3 q = ClosestOnTriangle(point, Corner(polygon, 0), Corner(polygon, int(k - 1)),
                                 Corner(polygon, int(k)));
      float d = glm::length(q - point);
      if (d < bestDistance) {
        bestDistance = d;
        best = int(i);
        onMesh = q;
      }
    }
  }
  return best;
}

// Returns the points from start to goal, both moved onto the mesh, or an empty list if there is no
// mesh or no connection. Two ends in one polygon give a straight line without a search, which
// leaves _entries untouched.
std::vector<Vec3> PeerNavigation::Path(Vec3 from, Vec3 to) {
  Vec3 beginPoint(0.0f), endPoint(0.0f);
  int begin = ClosestPolygon(from, beginPoint);
  int end = ClosestPolygon(to, endPoint);
  if (begin < 0 || end < 0) return {};
  if (begin == end) return {beginPoint, endPoint};
  Search search{std::vector<int>(_polygons.size(), -1), std::vector<float>(_polygons.size(), 0.0f)};
  if (!FindRoute(search, begin, beginPoint, end, endPoint)) return {};
  return PullString(search, begin, beginPoint, end, endPoint);
}

// Best first by the distance walked so far plus the straight line to the goal, until the goal
// polygon is the best. Each polygon is entered at the point of its entry edge closest to where
// the previous polygon was entered. The start polygon's own entry point is not reset: it is
// wherever an earlier search last entered it, so the first step of a route depends on the
// searches before it, as in the peer.
bool PeerNavigation::FindRoute(Search& search, int begin, Vec3 beginPoint, int end, Vec3 endPoint) {
  std::vector<int> open;
  auto entryOn = [&](int from, size_t edge) {
    const Polygon& p = _polygons[size_t(from)];
    return ClosestOnSegment(_entries[size_t(from)], Corner(p, int(edge)), Corner(p, int(edge) + 1));
  };
  auto enter = [&](const Edge& e, float distance, Vec3 entry) {
    size_t n = size_t(e.neighbour);
    // Stored as the edge's number in the polygon being entered, so following that edge's neighbour
    // leads one step back to the start.
    search.prevEdge[n] = e.neighbourEdge;
    search.distance[n] = distance;
    _entries[n] = entry;
  };
  const Polygon& first = _polygons[size_t(begin)];
  for (size_t k = 0; k < first.edges.size(); ++k) {
    const Edge& e = first.edges[k];
    if (e.neighbour < 0) continue;
    Vec3 entry = entryOn(begin, k);
    enter(e, glm::length(beginPoint - entry), entry);
    open.push_back(e.neighbour);
  }
  while (!open.empty()) {
    size_t least = 0;
    float leastCost = 1e30f;
    for (size_t k = 0; k < open.size(); ++k) {
      size_t n = size_t(open[k]);
      // A polygon at distance 3 with 4 left to go costs 7 and loses to one at 5 with 1 left. On a
      // tie the one earlier in the list wins.
      float cost = search.distance[n] + glm::length(_entries[n] - endPoint);
      if (cost < leastCost) {
        least = k;
        leastCost = cost;
      }
    }
    int current = open[least];
    if (current == end) return true;
    const Polygon& p = _polygons[size_t(current)];
    for (size_t k = 0; k < p.edges.size(); ++k) {
      const Edge& e = p.edges[k];
      if (e.neighbour < 0) continue;
      Vec3 entry = entryOn(current, k);
      float distance =
          glm::length(_entries[size_t(current)] - entry) + search.distance[size_t(current)];
      // The start polygon is not marked as reached, so a neighbour can enter it here and rewrite
      // its entry point for later searches. PullString stops at the start before it would follow
      // that edge.
      if (search.prevEdge[size_t(e.neighbour)] == -1) {
        enter(e, distance, entry);
        open.push_back(e.neighbour);
      } else if (search.distance[size_t(e.neighbour)] > distance) {
        enter(e, distance, entry);
      }
    }
    // The pushes above went to the end, so the index still names the current polygon. Erasing
    // keeps the order of the rest, which decides ties.
    open.erase(open.begin() + std::ptrdiff_t(least));
  }
  return false;
}

// Walks the portals back from the goal, keeping each corner the line bends round and the
// points where the line between two bends crosses the polygon edges.
std::vector<Vec3> PeerNavigation::PullString(const Search& search, int begin, Vec3 beginPoint,
                                             int end, Vec3 endPoint) const {
  // The path is built from goal to start and reversed on return.
  std::vector<Vec3> path{endPoint};
  // Each side remembers the polygon where its point was set, because after a bend the walk resumes
  // from there.
  int apexPolygon = end, leftPolygon = end, rightPolygon = end;
  Vec3 apex = endPoint, portalLeft = endPoint, portalRight = endPoint;
  int p = end;
  while (p >= 0) {
    Vec3 left = beginPoint, right = beginPoint;
    const Polygon& polygon = _polygons[size_t(p)];
    if (p != begin) {
      int prev = search.prevEdge[size_t(p)];
      left = Corner(polygon, prev);
      right = Corner(polygon, prev + 1);
      // Winding decides which end of the edge lies on which side; without the swap the turn tests
      // would have the wrong sign.
      if (polygon.clockwise) std::swap(left, right);
    }
    bool restarted = false;
    if (Turn(apex, portalLeft, left) >= 0.0f) {
      // The left side may move in as long as it does not cross the right one. Once it does, the
      // line has to bend at the right point, which becomes the new apex.
      if (portalLeft == apex || Turn(apex, left, portalRight) > 0.0f) {
        leftPolygon = p;
        portalLeft = left;
      } else {
        // This has to come before the new apex is pushed, because AddCrossings takes the last
        // point of the path as the start of its line.
        AddCrossings(path, search, apexPolygon, portalRight, rightPolygon);
        apex = portalRight;
        p = rightPolygon;
        leftPolygon = apexPolygon = p;
        portalLeft = portalRight = apex;
        path.push_back(apex);
        restarted = true;
      }
    }
    // After a restart, left and right still belong to the polygon that was being looked at before,
    // so the right side must not use them.
    if (!restarted && Turn(apex, portalRight, right) <= 0.0f) {
      if (portalRight == apex || Turn(apex, right, portalLeft) < 0.0f) {
        rightPolygon = p;
        portalRight = right;
      } else {
        AddCrossings(path, search, apexPolygon, portalLeft, leftPolygon);
        apex = portalLeft;
        p = leftPolygon;
        rightPolygon = apexPolygon = p;
        portalLeft = portalRight = apex;
        path.push_back(apex);
      }
    }
    if (p == begin) break;
    const Polygon& now = _polygons[size_t(p)];
    p = now.edges[size_t(search.prevEdge[size_t(p)])].neighbour;
  }
  // The start is already there if the last bend falls exactly on it. Crossings are added only at
  // bends, so the stretch from the last bend to the start has just its two ends.
  if (path.back() != beginPoint) path.push_back(beginPoint);
  return {path.rbegin(), path.rend()};
}

void PeerNavigation::AddCrossings(std::vector<Vec3>& path, const Search& search, int fromPolygon,
                                  Vec3 to, int toPolygon) const {
  Vec3 from = path.back();
  if (glm::length(from - to) < kEpsilon) return;
  // The normal of the upright plane through both points. Its length is 0 when one point is
  // straight above the other, and then there is no direction to cross edges in.
  Vec3 normal = glm::cross(from - to, kUp);
  float length = glm::length(normal);
  if (length == 0.0f) return;
  normal /= length;
  float d = glm::dot(normal, from);
  while (fromPolygon != toPolygon) {
    const Polygon& polygon = _polygons[size_t(fromPolygon)];
    int edge = search.prevEdge[size_t(fromPolygon)];
    Vec3 a = Corner(polygon, edge), b = Corner(polygon, edge + 1);
    // Moving on before the checks below lets each continue go to the next polygon instead of
    // repeating this one.
    fromPolygon = polygon.edges[size_t(edge)].neighbour;
    if (fromPolygon < 0) return;
    if (glm::length(a - b) <= kEpsilon) continue;
    Vec3 segment = a - b;
    float den = glm::dot(normal, segment);
    if (std::abs(den) < kEpsilon) continue;
    // The share of the way from a to b where the edge meets the plane. For a line from (0,0,0) to
    // (4,0,0) and an edge from (2,0,1) to (2,0,-3), t is 0.25 and the crossing is (2,0,0).
    float t = (glm::dot(normal, a) - d) / den;
    if (t < -kEpsilon || t > 1.0f + kEpsilon) continue;
    Vec3 crossing = a + segment * -t;
    // The caller pushes the end point itself, and neighbouring edges can meet the line at one
    // shared corner, so both kinds of repeat are left out.
    if (glm::length(crossing - to) > kEpsilon && glm::length(crossing - path.back()) > kEpsilon)
      path.push_back(crossing);
  }
}

}  // namespace bench
