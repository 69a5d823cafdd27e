/*
 * Reaches the other side's owner through `collider` on each call, caching nothing.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

GameObject* Collision::GetGameObject() const {
  // Tested before the dereference, since a static or dynamic collider's Ref can be empty.
  return collider ? &collider->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
  return collider ? &collider->GetTransform() : nullptr;
}

}  // namespace engine
