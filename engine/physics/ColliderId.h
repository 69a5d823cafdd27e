#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

// A handle to one collider of a PhysicsScene. The slot index is reused after a removal, the
// generation is not, so an id kept past RemoveCollider reads as invalid instead of reaching
// whatever took its slot. The default id is the null id (generation 0 is never handed out).
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  // Orders by index, then generation: the order overlap results come in.
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ColliderId> {
  size_t operator()(const engine::ColliderId& id) const noexcept {
    return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
  }
};
