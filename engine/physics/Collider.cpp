/*
 * Exposes a collider's settings as fields and registers it with the world's PhysicsSystem while it
 * is enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

SKEETER_REGISTER(Collider) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("is2D", &Collider::is2D);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // An unregistered collider has its body looked up afresh; the cached _body serves registered
  // ones.
  if (!_registered) return PhysicsSystem::FindBody(*this);
  GetWorld().GetSystem<PhysicsSystem>().ResolveAttachments();
  return _body.Get();
}

void Collider::OnEnable() {
  GetWorld().GetSystem<PhysicsSystem>().Register(*this);
}

void Collider::OnDisable() {
  GetWorld().GetSystem<PhysicsSystem>().Unregister(*this);
}

}  // namespace engine
