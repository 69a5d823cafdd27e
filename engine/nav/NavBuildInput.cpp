#include "engine/nav/NavBuildInput.h"

#include <bit>

namespace engine {
namespace {

// Raise when the baker starts turning the same input into a different mesh.
constexpr uint64_t kBakerRevision = 1;

// FNV-1a, 64 bit, fed field by field so padding never reaches it.
class Fnv1a {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      _hash ^= (value >> (i * 8)) & 0xffu;
      _hash *= 0x100000001b3ull;
    }
  }
  void Add(int value) { Add(static_cast<uint64_t>(static_cast<int64_t>(value))); }
  void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
  void Add(Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const NavBox& box) {
    Add(box.center);
    Add(box.size);
    Add(box.yawDegrees);
    Add(box.area);
  }
  uint64_t Value() const { return _hash; }

 private:
  uint64_t _hash = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t NavBuildInput::Hash() const {
  Fnv1a h;
  h.Add(kBakerRevision);
  h.Add(agentRadius);
  h.Add(agentHeight);
  h.Add(agentMaxClimb);
  h.Add(agentMaxSlope);
  h.Add(cellSize);
  h.Add(cellHeight);
  // Counts go in too, so moving an item from one list to another changes the hash.
  h.Add(static_cast<uint64_t>(floorBoxes.size()));
  for (const auto& box : floorBoxes) h.Add(box);
  h.Add(static_cast<uint64_t>(floorMeshes.size()));
  for (const auto& mesh : floorMeshes) {
    h.Add(mesh.area);
    h.Add(static_cast<uint64_t>(mesh.vertices.size()));
    for (Vec3 v : mesh.vertices) h.Add(v);
    h.Add(static_cast<uint64_t>(mesh.indices.size()));
    for (int i : mesh.indices) h.Add(i);
  }
  h.Add(static_cast<uint64_t>(obstacles.size()));
  for (const auto& box : obstacles) h.Add(box);
  return h.Value();
}

}  // namespace engine
