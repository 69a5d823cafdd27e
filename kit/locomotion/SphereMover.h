#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
class World;
}  // namespace engine

namespace kit {

// Moves a sphere through the physics world without letting it pass into solid colliders:
// the move is cut into steps shorter than half the radius and after each step the sphere is
// pushed out of every box, sphere, capsule and mesh it overlaps, so it slides along walls.
// Triggers and the colliders under `ignore` (the mover's own) are left out.
class SphereMover {
 public:
  struct Result {
    engine::Vec3 position{0.0f};
    bool blocked = false;                    // some surface pushed back
    engine::Vec3 normal{0.0f};               // away from the surface that pushed back most
    engine::Ref<engine::Collider> collider;  // that surface
  };

  // Distance kept between the sphere and the surfaces it touches.
  static constexpr float kSkin = 0.005f;

  static Result Move(engine::World& world, engine::Vec3 from, engine::Vec3 delta, float radius,
                     uint32_t layerMask, const engine::Transform* ignore);

  // Pushes a sphere at `center` out of everything it overlaps (a few rounds); the result's
  // position is where it ends up.
  static Result Resolve(engine::World& world, engine::Vec3 center, float radius, uint32_t layerMask,
                        const engine::Transform* ignore);

  // The point of the collider's surface nearest to `p`, and whether `p` is inside the solid.
  // False for a collider kind it cannot measure.
  static bool ClosestPoint(const engine::Collider& collider, engine::Vec3 p, engine::Vec3& closest,
                           engine::Vec3& outward, bool& inside);

 private:
  static constexpr int kMaxOverlaps = 16;
  static constexpr int kRounds = 3;
};

}  // namespace kit
