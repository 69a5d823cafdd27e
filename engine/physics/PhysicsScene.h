#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxObstacleIndex.h"
#include "engine/physics/BulletShape.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btVector3;
class btSequentialImpulseConstraintSolver;

namespace engine {

// A 3D physics world on Bullet, reached through plain collider ids: colliders with layers,
// triggers and optional rigid bodies, ray and sphere queries, 2D queries over colliders
// flagged 2D, and contact events handed out as buffers after each Step. Knows nothing of
// scene objects; a collider's userData lets a wrapper find its own. See the notes at the end.
class PhysicsScene {
 public:
  explicit PhysicsScene(Log& log);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // ---- Colliders
  // The null id (and an error) when the desc is unusable.
  ColliderId CreateCollider(const ColliderDesc& desc);
  void RemoveCollider(ColliderId id);
  bool IsValid(ColliderId id) const;
  size_t ColliderCount() const { return _liveCount; }

  // For colliders moved by code; a dynamic body is teleported, a kinematic one moves there
  // over the next step (pushing what is in the way).
  bool SetPose(ColliderId id, Vec3 position, Quat rotation);
  std::optional<Pose> GetPose(ColliderId id) const;
  bool SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  bool SetLayer(ColliderId id, int layer);
  int GetLayer(ColliderId id) const;  // -1 for an invalid id
  bool SetTrigger(ColliderId id, bool isTrigger);
  bool SetShape(ColliderId id, const ColliderShape& shape);
  bool SetCenter(ColliderId id, Vec3 center);
  bool SetScale(ColliderId id, Vec3 scale);
  bool SetUserData(ColliderId id, uint64_t userData);
  bool SetGroup(ColliderId id, uint64_t group);
  uint64_t GetUserData(ColliderId id) const;  // 0 for an invalid id

  // ---- Layers: which layers' colliders touch each other (all pairs by default).
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // ---- Rigid bodies, one per collider at most (not on triangle meshes or 2D colliders).
  bool AddRigidBody(ColliderId id, const RigidBodyDesc& desc);
  bool RemoveRigidBody(ColliderId id);
  bool HasRigidBody(ColliderId id) const;
  bool SetMass(ColliderId id, float mass);
  bool SetUseGravity(ColliderId id, bool useGravity);
  bool SetKinematic(ColliderId id, bool isKinematic);
  bool SetVelocity(ColliderId id, Vec3 velocity);
  Vec3 GetVelocity(ColliderId id) const;
  bool SetAngularVelocity(ColliderId id, Vec3 radiansPerSecond);
  Vec3 GetAngularVelocity(ColliderId id) const;
  // Fractions of velocity lost per second, each within 0..1.
  bool SetDamping(ColliderId id, float linear, float angular);
  // Through the centre of mass, on dynamic bodies; a force acts over the next Step only.
  bool AddForce(ColliderId id, Vec3 force);
  bool AddImpulse(ColliderId id, Vec3 impulse);

  void SetGravity(Vec3 gravity);
  Vec3 GetGravity() const { return _gravity; }

  // One simulation step of dt seconds, then this step's contact events.
  void Step(float dt);

  // ---- Queries
  // Closest hit along the ray; colliders the ray starts inside are not hit.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers,
                                    bool includeTriggers = true) const;
  // Every hit along the ray, nearest first; writes at most buffer.size() and returns how many.
  int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 std::span<RaycastHit> buffer, bool includeTriggers = true) const;
  // The first collider a sphere meets moving from origin along direction: distance is how far
  // its centre travels, point is where they touch. See the notes on starting in contact.
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kAllLayers,
                                       bool includeTriggers = true) const;
  // The same for a capsule whose core runs from point1 to point2.
  std::optional<RaycastHit> CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                        float maxDistance, uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = true) const;
  // Colliders whose shapes overlap the sphere, lowest ids first; writes at most
  // buffer.size() and returns how many it wrote.
  int OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::span<ColliderId> buffer,
                    bool includeTriggers = true) const;
  // Over 2D colliders only, in the x-y plane. A ray that starts inside a shape hits it at
  // distance 0.
  std::optional<RaycastHit2D> Raycast2D(Vec2 origin, Vec2 direction, float maxDistance,
                                        uint32_t layerMask = kAllLayers) const;
  int OverlapCircle2D(Vec2 center, float radius, uint32_t layerMask,
                      std::span<ColliderId> buffer) const;

  // ---- Characters
  // Moves a capsule or sphere collider by velocity * dt, stopping short of what it meets on
  // the mask's layers and sliding along it, up to maxSlides times; then sets its pose.
  // Colliders moved this way are usually bodiless (moved by code). See the notes.
  CharacterMoveResult MoveCharacter(ColliderId id, Vec3 velocity, float dt,
                                    const CharacterMoveSettings& settings = {});

  // ---- Contacts of the last Step (valid until the next one).
  std::span<const TriggerEvent> TriggerEvents() const { return _tracker.TriggerEvents(); }
  std::span<const CollisionEvent> CollisionEnterEvents() const {
    return _tracker.CollisionEnterEvents();
  }

 private:
  struct Collider;
  class PairFilter;
  template <class Base>
  class RayFilter;
  class RayCollector;
  class SphereCollector;
  class SweepCollector;
  class AllRaysCollector;
  // A capsule's core from a to b (the same point for a sphere), and its radius.
  struct SweptShape {
    Vec3 a{0.0f}, b{0.0f};
    float radius = 0;
  };

  Collider* Find(ColliderId id);
  const Collider* Find(ColliderId id) const;
  // Find for a change: logs an error naming the action when the id is not valid.
  Collider* FindForChange(ColliderId id, std::string_view action);
  Collider* FindBodyForChange(ColliderId id, std::string_view action);
  bool Push(ColliderId id, Vec3 amount, std::string_view action,
            void (btRigidBody::*apply)(const btVector3&));
  const Collider& ColliderOf(const btCollisionObject* object) const;
  ColliderId IdOf(uint32_t slot) const;
  uint32_t TakeSlot();

  // Creates the Bullet object anew from the collider's settings (keeping a body's velocity)
  // and puts it in the world when enabled.
  void RebuildObject(uint32_t slot);
  std::unique_ptr<btCollisionObject> MakeObject(const Collider& collider, uint32_t slot) const;
  void AddToWorld(Collider& collider);
  void RemoveFromWorld(Collider& collider);
  // Out and back in, so the broadphase forgets and refinds the collider's pairs.
  void ReinsertIntoWorld(Collider& collider);
  // Out of the world for good or for now: its trigger pairs exit at the next step.
  void LeaveWorld(ColliderId id, Collider& collider);
  void ApplyPose(Collider& collider);
  // Brings the broadphase bounds of colliders on these layers up to their poses.
  void RefreshStaleBounds(uint32_t layerMask) const;
  void TestEachCandidate(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) const;
  bool PairWanted(const Collider& a, const Collider& b) const;
  // Static unturned boxes go to the box index, which answers rays and upright sweeps itself.
  void UpdateBoxIndex(Collider& collider);
  bool AnyUnindexedOn(uint32_t layerMask) const;
  // Keeps _unindexedLayers right for the layer after its colliders or index entries change.
  void NoteIndexing(int layer);
  RaycastHit HitOf(uint32_t slot, Vec3 point, Vec3 normal, float distance) const;
  std::optional<RaycastHit> Sweep(const SweptShape& shape, Vec3 unit, float distance,
                                  uint32_t layerMask, bool includeTriggers, int ignoreSlot) const;
  std::optional<RaycastHit> SweepWithBullet(const SweptShape& shape, Vec3 unit, float distance,
                                            uint32_t layerMask, bool includeTriggers,
                                            int ignoreSlot, bool skipIndexed) const;
  SweptShape CharacterShape(const Collider& collider) const;
  bool CheckCast(std::string_view what, Vec3 origin, float radius, Vec3 direction,
                 float maxDistance) const;

  void RememberStartVelocities();
  // Bullet keeps old points in a manifold while they still look deep enough; a trigger only
  // wants this step's overlap.
  void ClearTriggerManifolds();
  void ReadBackBodyPoses();
  void GatherTouchingPairs();

  Log& _log;
  // Declared in the order Bullet needs them built; destroyed the other way round.
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<PairFilter> _pairFilter;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::vector<Collider> _colliders;  // by slot index
  std::vector<uint32_t> _freeSlots;
  std::vector<uint32_t> _slots2D;  // ascending
  // Slots of the colliders in the Bullet world, by layer, ascending.
  std::array<std::vector<uint32_t>, kPhysicsLayerCount> _layerSlots;
  size_t _liveCount = 0;
  std::array<uint32_t, kPhysicsLayerCount> _collideMasks;
  Vec3 _gravity{0.0f, -9.81f, 0.0f};

  ContactTracker _tracker;
  std::vector<ContactTracker::Touch> _touches;
  std::vector<ContactPoint> _touchPoints;
  mutable std::vector<uint32_t> _overlapSlots;
  BoxObstacleIndex _boxIndex;
  std::array<uint32_t, kPhysicsLayerCount> _indexedOnLayer{};
  uint32_t _unindexedLayers = 0;  // layers with colliders the box index does not answer for
  mutable std::vector<BoxObstacleIndex::Hit> _indexHits;
  mutable std::vector<RaycastHit> _allHits;
  // Triggers and dynamic bodies in the world: without them no pair can form.
  int _pairMakers = 0;
  // Slots whose broadphase bounds lag their pose, by the layer they are in the world with.
  mutable std::array<std::vector<uint32_t>, kPhysicsLayerCount> _staleOnLayer;
};

}  // namespace engine

// Notes
//
// Layers and filters. Each collider sits on one layer (0..31). Two colliders form a contact
// pair only when the collision matrix lets their layers collide, both are enabled, they do
// not share a non-zero group (the parts of one body), not both are static (static = no rigid
// body and flagged static), and at least one is a trigger or a dynamic body. Queries ignore
// the matrix: they test the caller's layer mask against the collider's layer, and nothing else.
//
// Overlap is decided on the shapes, never on bounding boxes: a trigger pair's contact points
// are cleared before each step (Bullet keeps stale ones while they look deep enough), and a
// collider that jumps (SetPose on anything but a kinematic body) drops the contact points
// of its pairs. Setting the pose a collider already has does nothing.
//
// Triggers. A pair with at least one trigger reports Enter on the first step its shapes
// overlap, Stay on every later step they still do, and Exit on the first step they do not,
// or at the next step after either side is disabled or removed; the event keeps the userData
// both sides had. When both sides are triggers the lower id reports as the trigger. Within
// one step's buffer: exits first, then enters, then stays, each ordered by pair.
//
// Collisions. A pair without triggers where at least one side is a dynamic body reports one
// enter event when its shapes come within 1 cm, and again only after they have parted.
//
// Bodies. Dynamic bodies never sleep, so contacts keep being reported while they rest.
// A collider without a body that is not flagged static counts as moved by code: it pushes
// dynamic bodies but is never pushed.
//
// 2D colliders live outside the Bullet world: they take part in Raycast2D and
// OverlapCircle2D only. Their pose is read as a position in x-y and a turn about z.
//
// Overlaps on layers holding few colliders (the usual view-cone query against the mosquito's
// layer) test those colliders one by one; busier masks go through Bullet's broadphase.
//
// A collider without a body or a trigger that moves keeps its old broadphase bounds until a
// query on its layer or a step with triggers or dynamic bodies in the world needs them.
//
// Static boxes that are not turned (walls, floors, furniture) are answered by a box index with
// exact shapes; everything else goes through Bullet, whose boxes carry rounded 4 cm margins.
//
// Casts. A sphere or capsule cast that starts touching or overlapping a collider hits it at
// distance 0 when the move goes further into it, and passes when the move leaves it.
// MoveCharacter stops each slide safeMargin short of the surface, so a character resting on
// a floor keeps sliding along it; a move classifies each surface it meets by the angle of
// its normal to `up`: floor up to floorMaxAngle, ceiling from 180 - floorMaxAngle, else wall.
//
// Not thread-safe; queries share scratch space.
