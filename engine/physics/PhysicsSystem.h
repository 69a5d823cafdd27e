#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/LayerTable.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

class GameObject;
class Rigidbody;

// The physics of one world: keeps a PhysicsScene in step with the Collider and Rigidbody
// components, steps it each fixed step and hands the contacts to the components involved.
// Made on first use by World::GetSystem<PhysicsSystem>(). See the notes at the end.
class PhysicsSystem : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  // Colliders made in the scene directly keep userData 0 (it names no component here).
  PhysicsScene& Scene() { return _scene; }
  const PhysicsScene& Scene() const { return _scene; }
  // The world's layer names.
  LayerTable& Layers();
  const LayerTable& Layers() const;

  // The component behind a scene collider; null when it has gone.
  Collider* ColliderOf(ColliderId id) const;
  size_t ColliderCount() const { return _colliders.size(); }

  // Brings the scene in line with the components now; each fixed step starts with it.
  // Queries between fixed steps see the poses of the last one unless this is called.
  void SyncTransforms();

  void FixedStep() override;
  void ComponentLeaving(Component& component) override;

 private:
  friend class Collider;
  friend class Physics;
  friend class Rigidbody;
  using Applied = Collider::Applied;
  using Role = Collider::Role;

  // A collider's userData: a slot here with a generation, so that a key kept past the
  // component's end reads as absent.
  struct KeySlot {
    Ref<Collider> collider;
    uint32_t generation = 1;
  };

  struct CollisionCopy {
    uint64_t keyA = 0;
    uint64_t keyB = 0;
    size_t firstPoint = 0;
    size_t pointCount = 0;
    Vec3 relativeVelocity{0.0f};
  };

  // ---- Membership, from the components' OnEnable / OnDisable / end.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  uint64_t TakeKey(Collider& collider);
  void ReleaseKey(uint64_t key);
  Ref<Collider> ColliderByKey(uint64_t key) const;

  // ---- Which body each collider moves with, and which collider carries each body.
  static Rigidbody* FindBody(const Collider& collider);
  void ResolveAttachments();
  void PickSimulatedColliders();
  static bool CanCarryBody(const Collider& collider);
  static Role RoleOf(const Collider& collider);
  void CacheVelocity(Rigidbody& body);
  // The scene collider that carries the body's simulation now (a dynamic one only, when
  // asked); null when there is none.
  ColliderId CarrierId(const Rigidbody& body, bool dynamicOnly) const;

  // ---- Each fixed step: components to scene, step, scene to components, contacts.
  void ApplyMoves();
  void ApplyForces();
  void UpdateBodySettings(Rigidbody& body);
  // What the collider's fields and transform ask of the scene now.
  void Wanted(Collider& collider, Applied& wanted) const;
  void Sync(Collider& collider);
  std::string DescribeProblem(Collider& collider, const Applied& wanted) const;
  void Create(Collider& collider, const Applied& wanted);
  void ApplyRole(Collider& collider, const Applied& wanted);
  void WriteBackBodies();
  void DeliverContacts();
  void DeliverTrigger(const TriggerEvent& event);
  void DeliverCollision(const CollisionCopy& event);
  void FillCollision(const Ref<Collider>& self, const Ref<Collider>& other,
                     const CollisionCopy& event, bool selfIsA);
  template <class Send>
  void ForEachReceiver(const Collider& collider, Send&& send);

  std::string Describe(const Collider& collider) const;
  // Scratch ids for one query's results.
  std::span<ColliderId> QueryIds(size_t count);

  PhysicsScene _scene;
  std::vector<Collider*> _colliders;  // registered (enabled on an active object)
  std::vector<Rigidbody*> _bodies;    // registered
  std::vector<KeySlot> _keys;
  std::vector<uint32_t> _freeKeys;
  uint64_t _nextSerial = 1;
  bool _attachPending = false;  // some collider's body or some body's collider may change
  bool _attachAll = false;      // every collider looks for its body again

  // Scratch kept between steps so a step allocates nothing once warmed up.
  std::vector<TriggerEvent> _triggerEvents;
  std::vector<CollisionCopy> _collisionEvents;
  std::vector<ContactPoint> _contactPoints;
  std::vector<Collider*> _bestCarrier;
  std::vector<ColliderId> _queryIds;
  Applied _wanted;
  Collision _collision;
};

}  // namespace engine

// Notes
//
// Membership. A collider joins the scene in its OnEnable (enabled, on an active object), with
// its transform's pose, and leaves in its OnDisable, so disabling it, deactivating its object
// or destroying it takes it out at once; its trigger pairs then exit at the next fixed step.
// A rigid body counts while it is enabled. A collider whose shape is unusable is reported
// once and kept out until its fields change; a MeshCollider without triangles waits quietly.
//
// Keeping in step. Each fixed step starts with SyncTransforms: rigid bodies' MovePosition /
// MoveRotation are written to their transforms; then every registered collider compares its
// fields (shape, center, isTrigger, is2D), its object's layer, lossy scale and pose, and its
// body's settings with what the scene was last given, and passes on only the differences, so
// fields set by code need no setters (about 30 ns a collider when nothing changed, see
// bench/physics). A bad value set by code is reported once; the collider keeps its last good
// shape. MeshCollider reads its triangle lists when enabled and in SetMesh only.
//
// Bodies. A collider moves with the enabled Rigidbody on its object or its nearest parent.
// One collider carries each body's simulation: solid before trigger, on the body's own
// object before its children, earliest enabled first (picked again when colliders or bodies
// join or leave). The body's other colliders ride along as kinematic parts that follow their
// transforms (a step behind a dynamic body): they push but add no mass, and the parts of one
// body never touch each other. Triangle meshes and 2D colliders stay static. After each step
// a dynamic body writes its pose back to its object's transform; a transform moved by code
// meanwhile teleports the body. A body turned kinematic loses its velocity; a body handed to
// another carrier keeps it. A body without a collider is not simulated. Colliders without a
// body are static: they follow their transforms when moved by code, and never report
// contacts with one another. Reparenting a collider's own object re-attaches it at the next
// step.
//
// Contacts. After the write-back, this step's trigger events (exits, enters, stays) and then
// collision enters go to every component of each side's object, naming the other side's
// collider, and, when that side's body is on another object, to that object's components
// too. Like the usual engine, disabled components get them as well; components of an
// inactive object do not (a deactivated object still makes the other side exit). An enter
// or stay whose other side's component has gone is dropped; an exit is always delivered,
// with a Ref that reads absent when the other side was destroyed. Handlers may destroy,
// deactivate or add anything: the events were copied first and every side is looked up
// through its key.
