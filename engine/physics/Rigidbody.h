#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes the colliders of its object and of its children move as one body. A dynamic body
// falls and is pushed, and drives its object's transform; a kinematic one follows its
// transform (or MovePosition) and pushes what is in the way. Without a collider it is not
// simulated. See PhysicsSystem.h's notes.
class Rigidbody : public Component {
  SKEETER_TYPE(Rigidbody, Component)

 public:
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  // Velocity lost per second: v shrinks by exp(-drag * t).
  float drag = 0.0f;
  float angularDrag = 0.05f;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about each axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  // Acts over the next fixed step (forces added between steps wait for it); ignored by
  // kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: sweep to this pose over the next fixed step, pushing what is in the
  // way. Dynamic bodies are placed there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // The collider whose shape carries the simulated body; null when the body has none.
  Collider* SimulatedCollider() const { return _primary.Get(); }

 protected:
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsSystem;

  Ref<Collider> _primary;
  uint64_t _group = 0;  // shared by its colliders in the scene
  bool _registered = false;
  size_t _registeredIndex = 0;
  // Kept while no collider carries the body, and handed on when one does.
  Vec3 _velocity{0.0f};
  Vec3 _angularVelocity{0.0f};
  std::optional<Vec3> _movePosition;
  std::optional<Quat> _moveRotation;
  Vec3 _force{0.0f};
  Vec3 _impulse{0.0f};
  // The settings as the scene takes them, and the raw fields they were made from (a bad
  // value is reported once).
  RigidBodyDesc _desc;
  float _seenMass = 1.0f;
  float _seenDrag = 0.0f;
  float _seenAngularDrag = 0.05f;
  bool _settingsRead = false;
};

}  // namespace engine
