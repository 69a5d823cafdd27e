/*
 * Reads and sets a body's velocities in the physics scene while a collider carries it, and in
 * local copies otherwise. Forces and target poses are only gathered here, for PhysicsSystem to
 * take up. OnEnable registers the body with that system and OnDisable takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

SKEETER_REGISTER(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag);
}

void Rigidbody::OnEnable() {
  GetWorld().GetSystem<PhysicsSystem>().Register(*this);
}

void Rigidbody::OnDisable() {
  GetWorld().GetSystem<PhysicsSystem>().Unregister(*this);
}

Vec3 Rigidbody::Velocity() const {
  PhysicsSystem& system = GetWorld().GetSystem<PhysicsSystem>();
  ColliderId id = system.CarrierId(*this, false);
  return id.IsNull() ? _velocity : system.Scene().GetVelocity(id);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  // The copy is set even when a collider carries the body. Meanwhile Velocity() reads the scene,
  // so the copy can lag behind.
  _velocity = velocity;
  PhysicsSystem& system = GetWorld().GetSystem<PhysicsSystem>();
  if (ColliderId id = system.CarrierId(*this, false); !id.IsNull()) {
    system.Scene().SetVelocity(id, velocity);
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  PhysicsSystem& system = GetWorld().GetSystem<PhysicsSystem>();
  ColliderId id = system.CarrierId(*this, false);
  return id.IsNull() ? _angularVelocity : system.Scene().GetAngularVelocity(id);
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  _angularVelocity = radiansPerSecond;
  PhysicsSystem& system = GetWorld().GetSystem<PhysicsSystem>();
  if (ColliderId id = system.CarrierId(*this, false); !id.IsNull()) {
    system.Scene().SetAngularVelocity(id, radiansPerSecond);
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      _force += force;
      break;
    case ForceMode::Acceleration:
      // Acceleration times mass is force: 3 on a mass of 2 adds 6. The mass comes from _desc, not
      // from the raw field.
      _force += force * _desc.mass;
      break;
    case ForceMode::Impulse:
      _impulse += force;
      break;
    case ForceMode::VelocityChange:
      _impulse += force * _desc.mass;
      break;
  }
}

void Rigidbody::MovePosition(Vec3 position) {
  // A later call replaces a pose still waiting; poses do not add up as forces do.
  _movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
  _moveRotation = rotation;
}

}  // namespace engine
