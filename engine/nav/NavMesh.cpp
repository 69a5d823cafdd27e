/*
 * Owns one Detour tile and its query object, and answers nearest-point, path and raycast questions
 * about them. Tile bytes come in through FromTileData, either from a caller or from LoadCache,
 * which first checks the file that SaveCache wrote. Each search turns its area mask into a Detour
 * filter; paths and raycasts then snap their points onto the mesh, while FindNearestPoint scans a
 * sphere. The searches are const but share one dtNavMeshQuery, whose node pool findPath
 * overwrites, so path searches on one mesh must not overlap between threads.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Search nodes findPath may use. When they run out it returns the corridor to the best poly so
// far, which CalculatePath reports as Partial.
constexpr int kQueryNodes = 4096;
// A longer corridor is cut at this length. Its last poly is then not the goal's, so the path
// becomes Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

constexpr uint32_t kCacheMagic = 0x564e4b53;  // "SKNV" read as little-endian bytes
// LoadCache refuses any other value, so raise it whenever the header layout or the checksum
// changes.
constexpr uint32_t kCacheVersion = 1;
// magic, version, hash, three agent floats, data size, data checksum
constexpr size_t kCacheHeaderSize = 4 + 4 + 8 + 3 * 4 + 4 + 4;
// 268,435,456 bytes, which also keeps the data size within the int that FromTileData takes.
constexpr size_t kMaxCacheBytes = size_t{256} << 20;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Detour takes float[3], so this relies on x, y and z lying next to each other in Vec3.
float* Ptr(Vec3& v) {
  return &v.x;
}

// A poly passes when it shares at least one flag with the mask; with no exclude flags nothing else
// rules it out. A mask that yields no flags matches no poly.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(NavPolyFlagsForMask(areaMask));
  filter.setExcludeFlags(0);
  return filter;
}

// onMesh holds a result only when this returns true. Reaches also turns away NaN and infinite
// input before Detour sees it.
bool NearestPoly(const NavMesh& mesh, Vec3 point, Vec3 halfExtents, const dtQueryFilter& filter,
                 dtPolyRef& ref, Vec3& onMesh) {
  ref = 0;
  if (!mesh.Reaches(point, halfExtents)) return false;
  const dtNavMeshQuery& query = *mesh.DetourQuery();
  // Detour reports success with a null ref when nothing is in range.
  dtStatus status = query.findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, Ptr(onMesh));
  return dtStatusSucceed(status) && ref != 0;
}

// The closest point over every poly that touches the query box, skipping polys whose bounds
// are already further than the best so far.
class NearestInSphere : public dtPolyQuery {
 public:
  // Starting the best at the squared radius lets one comparison enforce both range and nearness.
  // With radius 2 it starts at 4; a point 1.5 away lowers it to 2.25, and a poly whose bounds are
  // 1.6 away (2.56) is then skipped.
  NearestInSphere(const dtNavMeshQuery& query, Vec3 point, float radius)
      : _query(query), _point(point), _bestSq(radius * radius) {}

  // Detour delivers the polys in batches, so the best result has to live in members between calls.
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      // Off-mesh connections are stored as polys too, but they are links between two points, not
      // surface to stand on.
      if (polys[i]->getType() != DT_POLYTYPE_GROUND) continue;
      if (BoundsDistanceSq(tile, *polys[i]) > _bestSq) continue;
      Vec3 closest;
      if (dtStatusFailed(_query.closestPointOnPoly(refs[i], Ptr(_point), Ptr(closest), nullptr)))
        continue;
      Vec3 d = closest - _point;
      float distSq = glm::dot(d, d);
      // Inclusive, so a point exactly at the radius counts, and radius 0 can still match a point
      // lying on the mesh.
      if (distSq <= _bestSq) {
        _bestSq = distSq;
        _best = closest;
      }
    }
  }

  const std::optional<Vec3>& Best() const { return _best; }

 private:
  float BoundsDistanceSq(const dtMeshTile* tile, const dtPoly& poly) const {
    Vec3 lo(FLT_MAX), hi(-FLT_MAX);
    for (int j = 0; j < poly.vertCount; ++j) {
      const float* v = &tile->verts[poly.verts[j] * 3];
      lo = glm::min(lo, Vec3(v[0], v[1], v[2]));
      hi = glm::max(hi, Vec3(v[0], v[1], v[2]));
    }
    // The detail mesh may sit a little above or below the poly corners.
    float slack = tile->header->walkableClimb + 0.1f;
    lo.y -= slack;
    hi.y += slack;
    // Per axis, the gap to the box, or 0 inside it. For a box from 2 to 5, a point at 1 gives
    // max(1, -4) = 1 and a point at 3 gives max(-1, -2, 0) = 0.
    Vec3 d = glm::max(glm::max(lo - _point, _point - hi), Vec3(0.0f));
    return glm::dot(d, d);
  }

  const dtNavMeshQuery& _query;
  Vec3 _point;
  float _bestSq;
  std::optional<Vec3> _best;
};

// Detour trusts the counts in a tile header; check they describe exactly this many bytes.
bool TileSectionsFit(const unsigned char* data, int size) {
  if (size < static_cast<int>(sizeof(dtMeshHeader))) return false;
  dtMeshHeader header;
  // Copied out because the bytes need not be aligned for dtMeshHeader.
  std::memcpy(&header, data, sizeof(header));
  const int counts[] = {header.vertCount,       header.polyCount,       header.maxLinkCount,
                        header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                        header.bvNodeCount,     header.offMeshConCount};
  for (int count : counts) {
    // The cap of 16,777,216 per section keeps the 64-bit sum below far from overflowing.
    if (count < 0 || count > (1 << 24)) return false;
  }
  // Detour pads each section to four bytes, so 5 bytes take up 8 and 4 stay 4.
  auto align4 = [](int64_t bytes) { return (bytes + 3) & ~int64_t{3}; };
  int64_t total = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * header.vertCount) +
                  align4(int64_t{sizeof(dtPoly)} * header.polyCount) +
                  align4(int64_t{sizeof(dtLink)} * header.maxLinkCount) +
                  align4(int64_t{sizeof(dtPolyDetail)} * header.detailMeshCount) +
                  align4(sizeof(float) * 3 * header.detailVertCount) +
                  align4(4 * int64_t{header.detailTriCount}) +
                  align4(int64_t{sizeof(dtBVNode)} * header.bvNodeCount) +
                  align4(int64_t{sizeof(dtOffMeshConnection)} * header.offMeshConCount);
  return total == size;
}

// Detects accidental damage to the cached tile. The multiplication wraps at 32 bits, and the
// result depends on byte order as well as content.
uint32_t Checksum(const unsigned char* data, size_t size) {
  uint32_t hash = 0x811c9dc5u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 0x01000193u;
  }
  return hash;
}

// Appends the raw bytes in the machine's own byte order. Writing field by field keeps struct
// padding out of the file.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads one value and moves the pointer past it. There is no bounds check, so the caller must know
// that sizeof(T) bytes remain.
template <class T>
T Take(const unsigned char*& in) {
  T value;
  std::memcpy(&value, in, sizeof(T));
  in += sizeof(T);
  return value;
}

}  // namespace

// The query points into the mesh, so it goes first. Both calls accept null, which a half-built
// mesh from FromTileData needs.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(_query);
  dtFreeNavMesh(_mesh);
}

// Takes ownership of data whatever the outcome, so the caller must not free or use it afterwards,
// even on null. The buffer must come from dtAlloc, because dtFree or the mesh releases it.
std::unique_ptr<NavMesh> NavMesh::FromTileData(unsigned char* data, int size,
                                               const NavAgentShape& shape, std::string& error) {
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->_shape = shape;
  mesh->_mesh = dtAllocNavMesh();
  mesh->_query = dtAllocNavMeshQuery();
  if (!mesh->_mesh || !mesh->_query) {
    dtFree(data);
    error = "out of memory for the navigation mesh";
    return nullptr;
  }
  if (!TileSectionsFit(data, size)) {
    dtFree(data);
    error = "tile data does not match its own header";
    return nullptr;
  }
  dtStatus status = mesh->_mesh->init(data, size, DT_TILE_FREE_DATA);
  if (dtStatusFailed(status)) {
    // Every failure happens before the mesh takes the data over.
    dtFree(data);
    error = dtStatusDetail(status, DT_WRONG_MAGIC)     ? "tile data has the wrong magic number"
            : dtStatusDetail(status, DT_WRONG_VERSION) ? "tile data is from another Detour version"
                                                       : "Detour rejected the tile data";
    return nullptr;
  }
  // Detour's non-const getTile is private, so the mesh is viewed as const to pick the public
  // overload. A mesh set up from a single tile keeps it in slot 0.
  const dtMeshHeader& header = *static_cast<const dtNavMesh*>(mesh->_mesh)->getTile(0)->header;
  mesh->_boundsMin = Vec3(header.bmin[0], header.bmin[1], header.bmin[2]);
  mesh->_boundsMax = Vec3(header.bmax[0], header.bmax[1], header.bmax[2]);
  // data is not freed on this failure: the mesh owns it by now and releases it when the unique_ptr
  // goes.
  if (dtStatusFailed(mesh->_query->init(mesh->_mesh, kQueryNodes))) {
    error = "could not set up the navigation query";
    return nullptr;
  }
  return mesh;
}

int NavMesh::PolyCount() const {
  int count = 0;
  const dtNavMesh& mesh = *_mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // An unused tile slot has a null header. The count includes off-mesh connection polys.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

// Half extents, so the box reaches a full agent height both up and down. A radius of 0.3 gives the
// minimum of 1 across, a radius of 0.8 gives 1.6.
Vec3 NavMesh::SnapExtents() const {
  float across = std::max(1.0f, 2.0f * _shape.radius);
  return {across, _shape.height, across};
}

// True when the box around point overlaps or just touches the mesh bounds on all three axes.
bool NavMesh::Reaches(Vec3 point, Vec3 halfExtents) const {
  return IsFinite(point) && IsFinite(halfExtents) &&
         glm::all(glm::lessThanEqual(point - halfExtents, _boundsMax)) &&
         glm::all(glm::greaterThanEqual(point + halfExtents, _boundsMin));
}

std::optional<Vec3> NavMesh::FindNearestPoint(Vec3 point, float radius, int areaMask) const {
  if (!IsFinite(point) || !std::isfinite(radius) || radius < 0.0f) return std::nullopt;
  if (!Reaches(point, Vec3(radius))) return std::nullopt;
  // Search only the part of the sphere's box that overlaps the mesh.
  Vec3 lo = glm::max(point - radius, _boundsMin), hi = glm::min(point + radius, _boundsMax);
  // For a mesh spanning 0 to 50 on an axis, point 0 with radius 1000 searches center 25, half
  // extent 25. The Reaches test above must come first, or lo could exceed hi and make the extents
  // negative. The sphere test still uses the original point and radius.
  Vec3 center = (lo + hi) * 0.5f, halfExtents = (hi - lo) * 0.5f;
  dtQueryFilter filter = FilterFor(areaMask);
  NearestInSphere nearest(*_query, point, radius);
  _query->queryPolygons(Ptr(center), Ptr(halfExtents), &filter, &nearest);
  return nearest.Best();
}

// Works in two stages: findPath gives a corridor of polys, then findStraightPath pulls it tight
// into corners. Failures before the corners are known return the default NavPath.
NavPath NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask) const {
  NavPath path;
  if (!IsFinite(from) || !IsFinite(to)) return path;
  dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef startRef, endRef;
  Vec3 start, end;
  if (!NearestPoly(*this, from, SnapExtents(), filter, startRef, start) ||
      !NearestPoly(*this, to, SnapExtents(), filter, endRef, end))
    return path;

  std::array<dtPolyRef, kMaxPathPolys> polys;
  int polyCount = 0;
  dtStatus status = _query->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter, polys.data(),
                                     &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  // findPath also succeeds when the goal is out of reach, ending at the poly it judged nearest, so
  // only the last poly tells the two cases apart.
  bool complete = polys[polyCount - 1] == endRef;
  if (!complete) {
    // Stop at the point of the last reachable poly closest to the goal.
    Vec3 closest;
    if (dtStatusFailed(
            _query->closestPointOnPoly(polys[polyCount - 1], Ptr(end), Ptr(closest), nullptr)))
      return path;
    end = closest;
  }

  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  status = _query->findStraightPath(Ptr(start), Ptr(end), polys.data(), polyCount, corners.data(),
                                    nullptr, nullptr, &cornerCount, kMaxCorners, 0);
  if (dtStatusFailed(status) || cornerCount == 0) return path;
  // The corner buffer filled up, so the corners may end short of the goal.
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) complete = false;
  path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i)
    path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  return path;
}

// Until a cast succeeds the result reads as blocked with no progress: at from when it is not
// finite or has no mesh nearby, at the snapped start when the cast itself fails.
NavRaycastHit NavMesh::Raycast(Vec3 from, Vec3 to, int areaMask) const {
  NavRaycastHit result;
  result.hit = true;
  result.position = from;
  if (!IsFinite(from) || !IsFinite(to)) return result;
  dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef startRef;
  Vec3 start;
  if (!NearestPoly(*this, from, SnapExtents(), filter, startRef, start)) return result;

  std::array<dtPolyRef, kMaxPathPolys> polys;
  int polyCount = 0;
  float t = 0.0f;
  Vec3 normal(0.0f);
  dtStatus status = _query->raycast(startRef, Ptr(start), Ptr(to), &filter, &t, Ptr(normal),
                                    polys.data(), &polyCount, kMaxPathPolys);
  result.position = start;
  if (dtStatusFailed(status) || polyCount == 0) return result;
  // Detour leaves t at FLT_MAX when the ray reaches its end unobstructed; otherwise t is the
  // fraction travelled, so 0.4 of a 10 unit cast stops 4 units along.
  result.hit = t != FLT_MAX;
  result.normal = normal;
  // Detour casts across the ground plane; take the height from the poly where it stopped.
  Vec3 stop = result.hit ? start + (to - start) * t : to;
  float height = stop.y;
  if (dtStatusSucceed(_query->getPolyHeight(polys[polyCount - 1], Ptr(stop), &height)))
    stop.y = height;
  result.position = stop;
  // Measured in 3D from the snapped start, not from the point the caller passed.
  result.distance = glm::distance(start, stop);
  return result;
}

bool NavMesh::SaveCache(const std::filesystem::path& file, uint64_t geometryHash, Log& log) const {
  const dtNavMesh& mesh = *_mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  if (!tile || !tile->header || !tile->data) {
    log.Error("nav cache {}: the mesh has no tile to save", file.string());
    return false;
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(kCacheHeaderSize + tile->dataSize);
  // LoadCache takes these fields in exactly this order, and kCacheHeaderSize must equal their
  // total, now 36 bytes.
  Put(bytes, kCacheMagic);
  Put(bytes, kCacheVersion);
  Put(bytes, geometryHash);
  Put(bytes, _shape.radius);
  Put(bytes, _shape.height);
  Put(bytes, _shape.maxClimb);
  Put(bytes, static_cast<uint32_t>(tile->dataSize));
  Put(bytes, Checksum(tile->data, tile->dataSize));
  bytes.insert(bytes.end(), tile->data, tile->data + tile->dataSize);

  // Write aside and rename, so a crash never leaves a half-written cache in place.
  std::error_code ec;
  // An error here is not checked, since opening the temporary file then fails and is reported
  // below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // Same directory as the target, so the rename stays within one file system.
  temp += ".tmp";
  {
    // The block closes the stream before the rename. If the file did not open, write marks the
    // stream as failed, so the test below covers that too.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      log.Error("nav cache {}: could not write {}", file.string(), temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    log.Error("nav cache {}: could not move it into place: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::unique_ptr<NavMesh> NavMesh::LoadCache(const std::filesystem::path& file,
                                            uint64_t expectedHash, std::string& whyRejected) {
  // Returns a null pointer, so each check can report its reason and leave in one statement.
  auto reject = [&](std::string reason) {
    whyRejected = fmt::format("nav cache {}: {}", file.string(), reason);
    return nullptr;
  };
  std::error_code ec;
  auto fileSize = std::filesystem::file_size(file, ec);
  if (ec) return reject("cannot be read (" + ec.message() + ")");
  // Checked before the whole file is read into memory.
  if (fileSize > kMaxCacheBytes) return reject(fmt::format("too large ({} bytes)", fileSize));
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // This makes the Take calls below stay in bounds, as together they consume exactly
  // kCacheHeaderSize bytes.
  if (bytes.size() < kCacheHeaderSize) return reject("too short for its header");

  const unsigned char* p = bytes.data();
  auto magic = Take<uint32_t>(p);
  auto version = Take<uint32_t>(p);
  auto hash = Take<uint64_t>(p);
  NavAgentShape shape;
  shape.radius = Take<float>(p);
  shape.height = Take<float>(p);
  shape.maxClimb = Take<float>(p);
  auto dataSize = Take<uint32_t>(p);
  auto checksum = Take<uint32_t>(p);
  // Magic and version come first because the other fields mean nothing in another format. The hash
  // precedes the checksum, so a stale file is refused without reading through its data.
  if (magic != kCacheMagic) return reject("not a navigation cache (wrong magic number)");
  if (version != kCacheVersion)
    return reject(fmt::format("format version {}, expected {}", version, kCacheVersion));
  if (hash != expectedHash) return reject("stale: baked from other geometry or settings");
  // Must match exactly: a 1036 byte file has to declare 1000, so both cut-off files and trailing
  // bytes are refused.
  if (dataSize != bytes.size() - kCacheHeaderSize)
    return reject(fmt::format("damaged: holds {} data bytes, header says {}",
                              bytes.size() - kCacheHeaderSize, dataSize));
  if (Checksum(p, dataSize) != checksum) return reject("damaged: checksum mismatch");

  // The mesh releases its tile with dtFree, so the bytes must move from the vector into a dtAlloc
  // buffer.
  auto* data = static_cast<unsigned char*>(dtAlloc(dataSize, DT_ALLOC_PERM));
  if (!data) return reject("out of memory");
  std::memcpy(data, p, dataSize);
  std::string error;
  // data now belongs to FromTileData, so a failure needs no cleanup here.
  auto mesh = FromTileData(data, static_cast<int>(dataSize), shape, error);
  if (!mesh) return reject(error);
  return mesh;
}

}  // namespace engine
