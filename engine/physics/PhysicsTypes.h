#pragma once

// Plain data that goes in and out of a PhysicsScene: shapes, collider and body settings,
// query hits and contact events. Units are metres and seconds, y is up.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderId.h"

namespace engine {

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class ShapeKind { Box, Sphere, Capsule, TriangleMesh };
enum class CapsuleAxis { X, Y, Z };

// Level geometry: triangles as index triples into `vertices`, in the collider's local space.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};
  float radius = 0.5f;
  // Capsule length end to end, caps included; below 2 * radius it is a sphere.
  float height = 2.0f;
  CapsuleAxis axis = CapsuleAxis::Y;
  // Shared so that copies of a desc do not copy the triangles.
  std::shared_ptr<const TriangleMesh> mesh;

  static ColliderShape Box(Vec3 halfExtents) {
    ColliderShape s;
    s.halfExtents = halfExtents;
    return s;
  }
  static ColliderShape Sphere(float radius) {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
  }
  static ColliderShape Capsule(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y) {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
  }
  static ColliderShape Mesh(std::shared_ptr<const TriangleMesh> mesh) {
    ColliderShape s;
    s.kind = ShapeKind::TriangleMesh;
    s.mesh = std::move(mesh);
    return s;
  }
};

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
};

struct ColliderDesc {
  ColliderShape shape;
  Pose pose;
  // Where the shape sits in the collider's own (scaled) space.
  Vec3 center{0.0f};
  Vec3 scale{1.0f};
  int layer = 0;
  bool isTrigger = false;
  // Level geometry that never moves by itself; two static colliders never report contacts.
  bool isStatic = false;
  // Takes part in the 2D queries only (its shape projected onto z = 0); box or sphere.
  bool is2D = false;
  bool enabled = true;
  float friction = 0.5f;
  float restitution = 0.0f;
  uint64_t userData = 0;
  // Colliders sharing a non-zero group (the parts of one body) never form contact pairs.
  uint64_t group = 0;
};

struct RigidBodyDesc {
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  ColliderId collider;
  uint64_t userData = 0;
};

struct RaycastHit2D {
  Vec2 point{0.0f};
  Vec2 normal{0.0f};
  float distance = 0;
  ColliderId collider;
  uint64_t userData = 0;
};

// How MoveCharacter slides: the way up, the steepest slope that still counts as floor, how
// many times one move may slide, and the gap it keeps from what it touches.
struct CharacterMoveSettings {
  Vec3 up{0.0f, 1.0f, 0.0f};
  float floorMaxAngleDegrees = 45.0f;
  int maxSlides = 4;
  float safeMargin = 0.001f;
  uint32_t layerMask = 0xFFFFFFFFu;
  bool includeTriggers = false;
};

struct CharacterMoveResult {
  Vec3 position{0.0f};
  // The velocity left after sliding (what pressed into surfaces is gone).
  Vec3 velocity{0.0f};
  bool onFloor = false;
  bool onWall = false;
  bool onCeiling = false;
  Vec3 floorNormal{0.0f};
  int collisions = 0;
};

enum class TriggerEventKind { Enter, Stay, Exit };

struct TriggerEvent {
  TriggerEventKind kind = TriggerEventKind::Enter;
  ColliderId trigger;
  ColliderId other;
  uint64_t triggerUserData = 0;
  uint64_t otherUserData = 0;
};

struct ContactPoint {
  Vec3 position{0.0f};
  // Points from b towards a (the way a is pushed out of b).
  Vec3 normal{0.0f};
  // Negative when the shapes overlap.
  float separation = 0;
};

struct CollisionEvent {
  // a < b by id.
  ColliderId a;
  ColliderId b;
  uint64_t userDataA = 0;
  uint64_t userDataB = 0;
  // Valid until the next Step.
  std::span<const ContactPoint> points;
  // Velocity of a minus velocity of b, as they were when the step began.
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
