#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;

// A shape of the physics world on a scene object: its pose and scale come from the object's
// transform, its layer from the object's layer. The object's PhysicsSystem keeps it in step
// (see the notes at the end of PhysicsSystem.h). Derived types give the shape.
class Collider : public Component {
  SKEETER_TYPE(Collider, Component)

 public:
  // Reports overlaps instead of pushing back.
  bool isTrigger = false;
  // Where the shape sits in the object's own (scaled) space.
  Vec3 center{0.0f};
  // Takes part in the 2D queries only, on the x-y plane (boxes and spheres).
  bool is2D = false;

  // The enabled rigid body on this object or its nearest parent; null for static colliders.
  Rigidbody* AttachedRigidbody() const;
  // The collider in the world's PhysicsScene; null while disabled or when its shape is bad.
  ColliderId Id() const { return _id; }

 protected:
  void OnEnable() final;
  void OnDisable() final;

  // The shape the fields describe; it is not used while DescribeFieldProblem says why not.
  virtual ColliderShape ShapeFromFields() const = 0;
  virtual std::string DescribeFieldProblem() const { return {}; }
  // For types that build their data when enabled.
  virtual void PrepareShape() {}
  // False while there is nothing to build yet (a mesh still to come): left out quietly.
  virtual bool HasShape() const { return true; }

 private:
  friend class PhysicsSystem;

  // How the collider takes part in the simulation.
  enum class Role : uint8_t { Static, Kinematic, Dynamic };

  // What the physics world was last given (or refused), to spot changes cheaply.
  struct Applied {
    ColliderShape shape;
    Vec3 center{0.0f};
    Vec3 scale{1.0f};
    int layer = 0;
    bool isTrigger = false;
    bool is2D = false;
    Role role = Role::Static;
    RigidBodyDesc body;
    uint64_t group = 0;  // the parts of one body never touch each other
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
  };

  uint64_t _key = 0;  // the collider's userData in the scene; 0 before its first enable
  ColliderId _id;
  bool _registered = false;
  size_t _registeredIndex = 0;
  uint64_t _registrationSerial = 0;
  Ref<Rigidbody> _body;
  bool _needsAttach = false;
  const Transform* _parentSeen = nullptr;
  Applied _applied;
};

}  // namespace engine
