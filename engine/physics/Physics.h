#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;
class Transform;
class World;

// The queries and layer settings of a world's physics, for game code:
//   if (auto hit = Physics::Raycast(GetWorld(), eye, direction, range, obstacleMask)) ...
// Queries see the colliders as of the last fixed step (PhysicsSystem::SyncTransforms brings
// them up to date sooner). Layer masks hold one bit per layer.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
  };

  struct RaycastHit2D {
    Vec2 point{0.0f};
    Vec2 normal{0.0f};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
  };

  // The closest hit along the ray; colliders the ray starts inside are not hit.
  static std::optional<RaycastHit> Raycast(World& world, Vec3 origin, Vec3 direction,
                                           float maxDistance = kInfinity,
                                           uint32_t layerMask = kAllLayers,
                                           bool queryTriggers = true);
  // Whether anything on the mask lies on the segment from start to end (the hit, if so).
  static std::optional<RaycastHit> Linecast(World& world, Vec3 start, Vec3 end,
                                            uint32_t layerMask = kAllLayers,
                                            bool queryTriggers = true);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(World& world, Vec3 origin, Vec3 direction,
                                            float maxDistance = kInfinity,
                                            uint32_t layerMask = kAllLayers,
                                            bool queryTriggers = true);
  // The first collider a sphere (or a capsule with its core from point1 to point2) meets
  // moving along direction; distance is how far it travels.
  static std::optional<RaycastHit> SphereCast(World& world, Vec3 origin, float radius,
                                              Vec3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              bool queryTriggers = true);
  static std::optional<RaycastHit> CapsuleCast(World& world, Vec3 point1, Vec3 point2, float radius,
                                               Vec3 direction, float maxDistance = kInfinity,
                                               uint32_t layerMask = kAllLayers,
                                               bool queryTriggers = true);
  // Colliders overlapping the sphere, in a stable order (creation order in the scene); writes
  // at most buffer.size(), leaves the rest of the buffer alone and returns how many it wrote.
  static int OverlapSphereNonAlloc(World& world, Vec3 center, float radius,
                                   std::span<Ref<Collider>> buffer, uint32_t layerMask = kAllLayers,
                                   bool queryTriggers = true);
  static std::vector<Ref<Collider>> OverlapSphere(World& world, Vec3 center, float radius,
                                                  uint32_t layerMask = kAllLayers,
                                                  bool queryTriggers = true);

  // Over 2D colliders only, on the x-y plane. A ray that starts inside a shape hits it at 0.
  static std::optional<RaycastHit2D> Raycast2D(World& world, Vec2 origin, Vec2 direction,
                                               float maxDistance = kInfinity,
                                               uint32_t layerMask = kAllLayers);
  static int OverlapCircle2D(World& world, Vec2 center, float radius,
                             std::span<Ref<Collider>> buffer, uint32_t layerMask = kAllLayers);

  // ---- Layers, through the world's layer table.
  static int NameToLayer(World& world, std::string_view name);
  static std::string_view LayerToName(World& world, int layer);
  static uint32_t GetMask(World& world, std::initializer_list<std::string_view> names);
  // Whether colliders on the two layers pass through each other without contacts.
  static void IgnoreLayerCollision(World& world, int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(World& world, int a, int b);

 private:
  static std::optional<RaycastHit> ToHit(const PhysicsSystem& system,
                                         const std::optional<engine::RaycastHit>& hit);
  static int FillFrom(const PhysicsSystem& system, std::span<const ColliderId> ids,
                      std::span<Ref<Collider>> buffer);
};

}  // namespace engine
