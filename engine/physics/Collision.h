#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter tells one side about the other. Everything is seen from the side
// that receives it.
struct Collision {
  // The other side's collider and the rigid body it moves with (absent for a static one).
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  // The receiving side's own collider (useful on a body made of several).
  Ref<Collider> thisCollider;
  // Normals point from the other side towards this one (the way this side is pushed out).
  std::vector<ContactPoint> contacts;
  // This side's velocity minus the other's, as they were when the step began.
  Vec3 relativeVelocity{0.0f};

  // The other side's object and transform; null once it is destroyed.
  GameObject* GetGameObject() const;
  Transform* GetTransform() const;
};

}  // namespace engine
