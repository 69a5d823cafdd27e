/*
 * Keeps colliders in reusable slots and mirrors each 3D one as a Bullet object, with static,
 * unturned, non-trigger boxes also in a box index that answers rays and upright sweeps. Setters
 * record a change in the slot, then move, reinsert or rebuild the object. Step runs Bullet once,
 * copies dynamic poses back and hands the touching pairs to the contact tracker. Ray and sweep
 * queries combine the box index with Bullet, whose bounds are first refreshed where moves left
 * them behind. 2D colliders have no Bullet object and are tested straight from their description.
 */
#include "engine/physics/PhysicsScene.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/physics/Geometry2D.h"

namespace engine {
namespace {

// Resting contacts hover around zero separation; within this they count as touching.
constexpr float kCollisionTouchDistance = 0.01f;
// Longer rays lose float precision in their hit points; the house is tens of metres.
constexpr float kMaxRayDistance = 1000.0f;
// Up to this many colliders on the asked layers, overlaps test them one by one.
constexpr size_t kFewCandidates = 32;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool IsFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

btVector3 ToBullet(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// Quat is built from w first and btQuaternion from x first, so the order changes in each
// direction.
btQuaternion ToBullet(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Quat FromBullet(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// layer must be 0..31, since a larger shift is undefined; mask 0b1010 holds layers 1 and 3.
bool InMask(uint32_t mask, int layer) {
  return (mask >> layer) & 1u;
}

std::string Text(Vec3 v) {
  return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// What is wrong with a pose, or empty.
std::string DescribePoseProblem(Vec3 position, Quat rotation) {
  if (!IsFinite(position)) return fmt::format("position {} is not finite", Text(position));
  // A near-zero quaternion has no direction to normalise, and callers normalise it next.
  if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
    return fmt::format("rotation ({}, {}, {}, {}) is not a usable quaternion", rotation.w,
                       rotation.x, rotation.y, rotation.z);
  }
  return {};
}

// Returns the first problem found, or an empty string. The layer check matters beyond the message:
// the layer indexes the per-layer arrays and serves as a shift count.
std::string DescribeDescProblem(const ColliderDesc& desc) {
  if (std::string problem = DescribePoseProblem(desc.pose.position, desc.pose.rotation);
      !problem.empty()) {
    return problem;
  }
  if (!IsFinite(desc.center)) return fmt::format("center {} is not finite", Text(desc.center));
  if (desc.layer < 0 || desc.layer >= kPhysicsLayerCount) {
    return fmt::format("layer {} is outside 0..{}", desc.layer, kPhysicsLayerCount - 1);
  }
  // Written as !(x >= 0) so that NaN, which fails every ordered comparison, is refused too.
  if (!(desc.friction >= 0) || !std::isfinite(desc.friction) || !(desc.restitution >= 0) ||
      !std::isfinite(desc.restitution)) {
    return fmt::format("friction {} and restitution {} must be finite and not negative",
                       desc.friction, desc.restitution);
  }
  return desc.is2D ? Describe2DShapeProblem(desc.shape, desc.scale)
                   : DescribeShapeProblem(desc.shape, desc.scale);
}

// The negated comparisons also catch NaN. A kinematic body's mass is checked as well, because
// SetKinematic may later make it count.
std::string DescribeBodyProblem(const RigidBodyDesc& desc) {
  if (!(desc.mass > 0) || !std::isfinite(desc.mass)) {
    return fmt::format("mass {} must be positive and finite", desc.mass);
  }
  if (!(desc.linearDamping >= 0 && desc.linearDamping <= 1) ||
      !(desc.angularDamping >= 0 && desc.angularDamping <= 1)) {
    return fmt::format("damping ({}, {}) must be within 0..1", desc.linearDamping,
                       desc.angularDamping);
  }
  return {};
}

// The turn that takes the y axis to `unit`.
Quat TurnFromUp(Vec3 unit) {
  // The cross and dot products give the sine and cosine of the angle between the axes. For unit
  // (1,0,0) the axis is (0,0,-1) and the angle 90 degrees, which turns y onto x.
  Vec3 axis = glm::cross(kUp, unit);
  float sine = glm::length(axis);
  float cosine = glm::dot(kUp, unit);
  // Near-parallel axes leave no cross product to divide by: the same direction needs no turn, the
  // opposite one half a turn about kRight.
  if (sine < 1e-6f) return cosine > 0 ? Quat(1, 0, 0, 0) : glm::angleAxis(glm::pi<float>(), kRight);
  return glm::angleAxis(std::atan2(sine, cosine), axis / sine);
}

// Calls visit(layer) for each layer in the mask, lowest first.
template <typename Visit>
void ForEachLayer(uint32_t layerMask, Visit visit) {
  // rest & (rest - 1) clears the lowest set bit: 0b1010 visits layer 1, becomes 0b1000, visits
  // layer 3 and ends at 0.
  for (uint32_t rest = layerMask; rest != 0; rest &= rest - 1) visit(std::countr_zero(rest));
}

// Sleeping bodies would stop reporting the contacts they rest in. Colliders without a body
// sleep for good: Bullet then skips their bounds each step (SetPose updates them itself),
// and a pair of two sleepers is never tested, so triggers stay awake.
int ActivationOf(bool hasBody, bool isTrigger) {
  return hasBody || isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
}

// Turns the x axis and measures where it lands on the x-y plane, so turns about other axes count
// only through that projection.
float ZAngle(Quat rotation) {
  Vec3 x = rotation * kRight;
  return std::atan2(x.y, x.x);
}

}  // namespace

// One slot. desc and body record what the caller asked for; shape and object are built from them,
// and the remaining fields track where the object stands in the world, the box index and the
// per-layer lists. A slot outlives its collider: alive and generation tell whether an id still
// refers to it.
struct PhysicsScene::Collider {
  // Starts at 1, as 0 marks the null id.
  uint32_t generation = 1;
  bool alive = false;
  ColliderDesc desc;
  std::optional<RigidBodyDesc> body;
  BulletShape shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when there is a body; none in 2D
  // Bullet holds a raw pointer to the object while this is true, so the object must be taken out
  // before it is destroyed.
  bool inWorld = false;
  // desc.layer may already hold a new layer when the collider is taken out, so the list clean-up
  // goes by this one.
  int worldLayer = 0;       // the layer it was put in the world with
  bool indexed = false;     // in the box index, which answers rays and upright sweeps for it
  bool makesPairs = false;  // counted in _pairMakers while in the world
  mutable bool boundsStale = false;  // its broadphase bounds wait in _staleOnLayer
  // Kept because the solver changes the velocities before contacts are read; it gives the relative
  // velocity of a collision.
  Vec3 velocityAtStepStart{0.0f};

  // A body rules out static even when desc.isStatic is set.
  bool IsStatic() const { return !body && desc.isStatic; }
  bool IsDynamic() const { return body && !body->isKinematic; }
  // Without a body or a trigger it pairs only with triggers and dynamic bodies.
  bool PairsOnlyWithOthers() const { return !body && !desc.isTrigger; }
  btRigidBody* RigidBody() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
  // The way from the object's position to the shape's centre in world space: center (0,1,0) with
  // scale 2 and a quarter turn about z gives (-2,0,0).
  Vec3 ShapeOffset() const { return desc.pose.rotation * (desc.center * desc.scale); }
};

// Decides which broadphase pairs reach the narrowphase (see the notes in the header).
class PhysicsScene::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : _scene(scene) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return _scene.PairWanted(
        _scene.ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
        _scene.ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const PhysicsScene& _scene;
};

// Bullet's own test compares the query's group with each proxy's mask too, and proxy masks
// hold the collision matrix, which queries must not see; so the layer test is done here. The
// box index answers for indexed colliders, so rays skip them.
template <class Base>
class PhysicsScene::RayFilter : public Base {
 public:
  RayFilter(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
            uint32_t layerMask, bool includeTriggers)
      : Base(from, to), _scene(scene), _layerMask(layerMask), _includeTriggers(includeTriggers) {
    this->m_collisionFilterGroup = int(kAllLayers);
    this->m_collisionFilterMask = int(layerMask);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider& c = _scene.ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return !c.indexed && InMask(_layerMask, c.desc.layer) &&
           (_includeTriggers || !c.desc.isTrigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // A ray from inside a convex shape reports it at fraction 0; such shapes are skipped.
    if (result.m_hitFraction <= 0) return this->m_closestHitFraction;
    return Base::addSingleResult(result, normalInWorld);
  }

 private:
  const PhysicsScene& _scene;
  uint32_t _layerMask;
  bool _includeTriggers;
};

// The closest ray hit.
class PhysicsScene::RayCollector : public RayFilter<btCollisionWorld::ClosestRayResultCallback> {
 public:
  using RayFilter::RayFilter;
};

// Collects the slots of colliders that really overlap the probe. Bullet may report several
// points per collider and points a little apart (positive distance): both are sorted out.
class PhysicsScene::SphereCollector : public btCollisionWorld::ContactResultCallback {
 public:
  SphereCollector(const PhysicsScene& scene, const btCollisionObject* probe, uint32_t layerMask,
                  bool includeTriggers, std::vector<uint32_t>& slots)
      : _scene(scene),
        _probe(probe),
        _layerMask(layerMask),
        _includeTriggers(includeTriggers),
        _slots(slots) {
    m_collisionFilterGroup = int(kAllLayers);
    m_collisionFilterMask = int(layerMask);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Collider& c = _scene.ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    // Indexed boxes are not skipped here, as the box index is not asked about overlaps.
    return InMask(_layerMask, c.desc.layer) && (_includeTriggers || !c.desc.isTrigger);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* hit = w0->getCollisionObject();
    // Bullet may put the probe on either side, so the other object is the hit.
    if (hit == _probe) hit = w1->getCollisionObject();
    uint32_t slot = uint32_t(hit->getUserIndex());
    // Drops repeats that come in a row; OverlapSphere removes the rest after sorting.
    if (_slots.empty() || _slots.back() != slot) _slots.push_back(slot);
    return 0;
  }

 private:
  const PhysicsScene& _scene;
  const btCollisionObject* _probe;
  uint32_t _layerMask;
  bool _includeTriggers;
  std::vector<uint32_t>& _slots;
};

// Every ray hit outside the box index, as the ray collector filters them.
class PhysicsScene::AllRaysCollector
    : public RayFilter<btCollisionWorld::AllHitsRayResultCallback> {
 public:
  using RayFilter::RayFilter;
};

// The closest hit of a swept sphere or capsule, with the same filters plus one collider to
// ignore (the one being moved) and, when the box index answers for them, the indexed ones.
class PhysicsScene::SweepCollector : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCollector(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                 uint32_t layerMask, bool includeTriggers, int ignoreSlot, bool skipIndexed)
      : ClosestConvexResultCallback(from, to),
        _scene(scene),
        _layerMask(layerMask),
        _includeTriggers(includeTriggers),
        _ignoreSlot(ignoreSlot),
        _skipIndexed(skipIndexed) {
    m_collisionFilterGroup = int(kAllLayers);
    m_collisionFilterMask = int(layerMask);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const Collider& c = _scene.ColliderOf(object);
    // _ignoreSlot is -1 for plain casts, which matches no collider, since slots count from 0.
    return object->getUserIndex() != _ignoreSlot && !(_skipIndexed && c.indexed) &&
           InMask(_layerMask, c.desc.layer) && (_includeTriggers || !c.desc.isTrigger);
  }

 private:
  const PhysicsScene& _scene;
  uint32_t _layerMask;
  bool _includeTriggers;
  int _ignoreSlot;
  bool _skipIndexed;
};

// ---- Set-up

PhysicsScene::PhysicsScene(Log& log)
    : _log(log),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _pairFilter(std::make_unique<PairFilter>(*this)),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                       _solver.get(), _configuration.get())) {
  // Every pair of layers collides until SetLayersCollide says otherwise.
  _collideMasks.fill(kAllLayers);
  // Bullet keeps only the raw pointer, so the filter has to live as long as the broadphase uses
  // it.
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_pairFilter.get());
  _world->setGravity(ToBullet(_gravity));
  // Bounds of sleeping objects are then not recomputed each step; ApplyPose and RefreshStaleBounds
  // must do it after a move.
  _world->setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
  // The world must not outlive its objects' registrations.
  for (Collider& c : _colliders) RemoveFromWorld(c);
}

// ---- Colliders

ColliderId PhysicsScene::CreateCollider(const ColliderDesc& desc) {
  // Nothing has been taken yet, so a refused description uses up no slot and returns the null id.
  if (std::string problem = DescribeDescProblem(desc); !problem.empty()) {
    _log.Error("Physics: cannot create collider (userData {}): {}", desc.userData, problem);
    return {};
  }
  uint32_t slot = TakeSlot();
  // Looked up after TakeSlot, which may grow _colliders.
  Collider& c = _colliders[slot];
  c.alive = true;
  c.desc = desc;
  // Later steps rely on a unit rotation; the check above has ruled out a near-zero length.
  c.desc.pose.rotation = glm::normalize(desc.pose.rotation);
  // A reused slot must not hand its former body or velocity to the new collider.
  c.body.reset();
  c.velocityAtStepStart = Vec3(0.0f);
  ++_liveCount;
  if (desc.is2D) {
    // Kept sorted by slot, which makes 2D overlap results come in id order.
    _slots2D.insert(std::lower_bound(_slots2D.begin(), _slots2D.end(), slot), slot);
  } else {
    c.shape = BulletShape::Build(desc.shape, desc.scale);
    RebuildObject(slot);
  }
  return IdOf(slot);
}

void PhysicsScene::RemoveCollider(ColliderId id) {
  Collider* c = FindForChange(id, "RemoveCollider");
  if (c == nullptr) return;
  // Comes first, so that trigger exits are queued and Bullet lets go of the object before anything
  // is destroyed.
  LeaveWorld(id, *c);
  // The object goes before the shape, because it points to the shape.
  c->object.reset();
  c->shape = BulletShape();
  c->desc.shape.mesh.reset();
  c->body.reset();
  c->alive = false;
  // Generation 0 is the null id's.
  if (++c->generation == 0) c->generation = 1;
  // desc is left in place on removal, so is2D still tells which list to clean.
  if (c->desc.is2D) std::erase(_slots2D, id.index);
  _freeSlots.push_back(id.index);
  --_liveCount;
}

bool PhysicsScene::IsValid(ColliderId id) const {
  return Find(id) != nullptr;
}

bool PhysicsScene::SetPose(ColliderId id, Vec3 position, Quat rotation) {
  Collider* c = FindForChange(id, "SetPose");
  if (c == nullptr) return false;
  // The cheap test runs on each call and the text is built only for a refusal. It has to agree
  // with DescribePoseProblem: an empty message there would let the pose through.
  bool usable = IsFinite(position) && IsFinite(rotation) && glm::length(rotation) >= 1e-6f;
  if (std::string problem = usable ? "" : DescribePoseProblem(position, rotation);
      !problem.empty()) {
    _log.Error("Physics: SetPose on collider {}:{} (userData {}) ignored: {}", id.index,
               id.generation, c->desc.userData, problem);
    return false;
  }
  Pose pose{position, glm::normalize(rotation)};
  // A wrapper that writes back every step's pose unchanged must not cost the body its
  // contact history.
  if (pose.position == c->desc.pose.position && pose.rotation == c->desc.pose.rotation) {
    return true;
  }
  c->desc.pose = pose;
  ApplyPose(*c);
  return true;
}

std::optional<Pose> PhysicsScene::GetPose(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr) return std::nullopt;
  return c->desc.pose;
}

bool PhysicsScene::SetEnabled(ColliderId id, bool enabled) {
  Collider* c = FindForChange(id, "SetEnabled");
  if (c == nullptr) return false;
  if (c->desc.enabled == enabled) return true;
  // For a 2D collider this flag is all there is: its queries read it directly.
  c->desc.enabled = enabled;
  if (!enabled) {
    // Trigger exits follow at the next step. The object itself is kept, so enabling again only has
    // to insert it.
    LeaveWorld(id, *c);
  } else if (c->object) {
    AddToWorld(*c);
  }
  return true;
}

bool PhysicsScene::IsEnabled(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr && c->desc.enabled;
}

bool PhysicsScene::SetLayer(ColliderId id, int layer) {
  Collider* c = FindForChange(id, "SetLayer");
  if (c == nullptr) return false;
  if (layer < 0 || layer >= kPhysicsLayerCount) {
    _log.Error(
        "Physics: SetLayer on collider {}:{} (userData {}) ignored: layer {} is outside 0..{}",
        id.index, id.generation, c->desc.userData, layer, kPhysicsLayerCount - 1);
    return false;
  }
  // Set before the reinsertion: RemoveFromWorld still cleans up by worldLayer, then AddToWorld
  // reads the new layer for group, mask and lists.
  c->desc.layer = layer;
  ReinsertIntoWorld(*c);
  return true;
}

int PhysicsScene::GetLayer(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr ? c->desc.layer : -1;
}

bool PhysicsScene::SetTrigger(ColliderId id, bool isTrigger) {
  Collider* c = FindForChange(id, "SetTrigger");
  if (c == nullptr) return false;
  c->desc.isTrigger = isTrigger;
  if (c->object) {
    // Clears the flag first, so the same lines serve both directions and the other flags stay.
    int flags = c->object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object->setCollisionFlags(flags);
    // A trigger without a body must stay awake to be paired with sleepers. The forced call is
    // needed since Bullet's plain setter does not leave DISABLE_DEACTIVATION.
    c->object->forceActivationState(ActivationOf(c->body.has_value(), isTrigger));
    // Pairs, the pair-maker count and the box index all depend on the trigger flag and are worked
    // out again on insertion.
    ReinsertIntoWorld(*c);
  }
  return true;
}

bool PhysicsScene::SetShape(ColliderId id, const ColliderShape& shape) {
  Collider* c = FindForChange(id, "SetShape");
  if (c == nullptr) return false;
  std::string problem = c->desc.is2D ? Describe2DShapeProblem(shape, c->desc.scale)
                                     : DescribeShapeProblem(shape, c->desc.scale);
  // AddRigidBody holds the same rule from the other side, so no order of calls gives a mesh a
  // body.
  if (problem.empty() && c->body && shape.kind == ShapeKind::TriangleMesh) {
    problem = "a collider with a rigid body cannot be a triangle mesh";
  }
  if (!problem.empty()) {
    _log.Error("Physics: SetShape on collider {}:{} (userData {}) ignored: {}", id.index,
               id.generation, c->desc.userData, problem);
    return false;
  }
  c->desc.shape = shape;
  if (!c->desc.is2D) {
    c->shape = BulletShape::Build(shape, c->desc.scale);
    RebuildObject(id.index);
  }
  return true;
}

bool PhysicsScene::SetCenter(ColliderId id, Vec3 center) {
  Collider* c = FindForChange(id, "SetCenter");
  if (c == nullptr) return false;
  if (!IsFinite(center)) {
    _log.Error("Physics: SetCenter on collider {}:{} (userData {}) ignored: {} is not finite",
               id.index, id.generation, c->desc.userData, Text(center));
    return false;
  }
  c->desc.center = center;
  // The centre is part of the object's transform, not of its shape, so moving the object is
  // enough.
  ApplyPose(*c);
  return true;
}

bool PhysicsScene::SetScale(ColliderId id, Vec3 scale) {
  Collider* c = FindForChange(id, "SetScale");
  if (c == nullptr) return false;
  std::string problem = c->desc.is2D ? Describe2DShapeProblem(c->desc.shape, scale)
                                     : DescribeShapeProblem(c->desc.shape, scale);
  if (!problem.empty()) {
    _log.Error("Physics: SetScale on collider {}:{} (userData {}) ignored: {}", id.index,
               id.generation, c->desc.userData, problem);
    return false;
  }
  c->desc.scale = scale;
  if (!c->desc.is2D) {
    // The scale is built into the shape, so a new scale needs a new shape and object.
    c->shape = BulletShape::Build(c->desc.shape, scale);
    RebuildObject(id.index);
  }
  return true;
}

bool PhysicsScene::SetUserData(ColliderId id, uint64_t userData) {
  Collider* c = FindForChange(id, "SetUserData");
  if (c == nullptr) return false;
  // An exit event carries the userData of the last step in which the pair touched, not a value set
  // since.
  c->desc.userData = userData;
  return true;
}

bool PhysicsScene::SetGroup(ColliderId id, uint64_t group) {
  Collider* c = FindForChange(id, "SetGroup");
  if (c == nullptr) return false;
  if (c->desc.group == group) return true;
  c->desc.group = group;
  // The broadphase keeps pairs it has already accepted.
  ReinsertIntoWorld(*c);
  return true;
}

uint64_t PhysicsScene::GetUserData(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr ? c->desc.userData : 0;
}

// ---- Layers

void PhysicsScene::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
    _log.Error("Physics: SetLayersCollide({}, {}) ignored: layers are 0..{}", a, b,
               kPhysicsLayerCount - 1);
    return;
  }
  // The matrix is symmetric, so asking one way covers both; an unchanged setting skips the
  // reinsertions below.
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both halves are written to keep the matrix symmetric: for layers 1 and 3, bit 3 of mask 1
    // and bit 1 of mask 3.
    _collideMasks[a] |= 1u << b;
    _collideMasks[b] |= 1u << a;
  } else {
    _collideMasks[a] &= ~(1u << b);
    _collideMasks[b] &= ~(1u << a);
  }
  // The broadphase only rechecks pairs of objects that move: make it look again.
  for (Collider& c : _colliders) {
    if (c.inWorld && (c.desc.layer == a || c.desc.layer == b)) ReinsertIntoWorld(c);
  }
}

bool PhysicsScene::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
  return InMask(_collideMasks[a], b);
}

// ---- Rigid bodies

bool PhysicsScene::AddRigidBody(ColliderId id, const RigidBodyDesc& desc) {
  Collider* c = FindForChange(id, "AddRigidBody");
  if (c == nullptr) return false;
  std::string problem = DescribeBodyProblem(desc);
  if (c->body) problem = "the collider already has a rigid body";
  if (c->desc.is2D) problem = "2D colliders take no rigid body";
  if (c->desc.shape.kind == ShapeKind::TriangleMesh) {
    problem = "triangle meshes are for static level geometry and take no rigid body";
  }
  if (!problem.empty()) {
    _log.Error("Physics: AddRigidBody on collider {}:{} (userData {}) ignored: {}", id.index,
               id.generation, c->desc.userData, problem);
    return false;
  }
  c->body = desc;
  // A plain collision object cannot become a btRigidBody, so the object is made anew.
  RebuildObject(id.index);
  return true;
}

bool PhysicsScene::RemoveRigidBody(ColliderId id) {
  Collider* c = FindBodyForChange(id, "RemoveRigidBody");
  if (c == nullptr) return false;
  // Cleared before the rebuild, which then makes a plain object; the body's velocity is not
  // carried over.
  c->body.reset();
  RebuildObject(id.index);
  return true;
}

bool PhysicsScene::HasRigidBody(ColliderId id) const {
  const Collider* c = Find(id);
  return c != nullptr && c->body.has_value();
}

bool PhysicsScene::SetMass(ColliderId id, float mass) {
  Collider* c = FindBodyForChange(id, "SetMass");
  if (c == nullptr) return false;
  if (!(mass > 0) || !std::isfinite(mass)) {
    _log.Error(
        "Physics: SetMass on collider {}:{} (userData {}) ignored: mass {} must be "
        "positive and finite",
        id.index, id.generation, c->desc.userData, mass);
    return false;
  }
  // Stored for kinematic bodies too, which are massless in Bullet; the value is used when
  // SetKinematic(false) rebuilds the body.
  c->body->mass = mass;
  if (c->IsDynamic()) {
    btVector3 inertia(0, 0, 0);
    // Inertia follows from mass and shape, so it has to change with the mass, and the world-space
    // tensor derived from it needs the explicit update.
    c->shape.Get()->calculateLocalInertia(mass, inertia);
    c->RigidBody()->setMassProps(mass, inertia);
    c->RigidBody()->updateInertiaTensor();
  }
  return true;
}

bool PhysicsScene::SetUseGravity(ColliderId id, bool useGravity) {
  Collider* c = FindBodyForChange(id, "SetUseGravity");
  if (c == nullptr) return false;
  c->body->useGravity = useGravity;
  btRigidBody* body = c->RigidBody();
  int flags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // The flag keeps the world from overwriting the body's own gravity in later setGravity calls;
  // the next line changes the value in force now.
  body->setFlags(useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(useGravity && c->IsDynamic() ? ToBullet(_gravity) : btVector3(0, 0, 0));
  return true;
}

bool PhysicsScene::SetKinematic(ColliderId id, bool isKinematic) {
  Collider* c = FindBodyForChange(id, "SetKinematic");
  if (c == nullptr) return false;
  if (c->body->isKinematic == isKinematic) return true;
  c->body->isKinematic = isKinematic;
  // Mass, flags and inertia differ between the two kinds. Either way the body starts at rest, as
  // RebuildObject carries velocity only from a dynamic body to a dynamic one.
  RebuildObject(id.index);
  return true;
}

bool PhysicsScene::SetVelocity(ColliderId id, Vec3 velocity) {
  Collider* c = FindBodyForChange(id, "SetVelocity");
  if (c == nullptr) return false;
  if (!IsFinite(velocity)) {
    _log.Error("Physics: SetVelocity on collider {}:{} (userData {}) ignored: {} is not finite",
               id.index, id.generation, c->desc.userData, Text(velocity));
    return false;
  }
  c->RigidBody()->setLinearVelocity(ToBullet(velocity));
  return true;
}

Vec3 PhysicsScene::GetVelocity(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr || !c->body) return Vec3(0.0f);
  return FromBullet(c->RigidBody()->getLinearVelocity());
}

bool PhysicsScene::SetAngularVelocity(ColliderId id, Vec3 radiansPerSecond) {
  Collider* c = FindBodyForChange(id, "SetAngularVelocity");
  if (c == nullptr) return false;
  if (!IsFinite(radiansPerSecond)) {
    _log.Error(
        "Physics: SetAngularVelocity on collider {}:{} (userData {}) ignored: {} is not finite",
        id.index, id.generation, c->desc.userData, Text(radiansPerSecond));
    return false;
  }
  c->RigidBody()->setAngularVelocity(ToBullet(radiansPerSecond));
  return true;
}

Vec3 PhysicsScene::GetAngularVelocity(ColliderId id) const {
  const Collider* c = Find(id);
  if (c == nullptr || !c->body) return Vec3(0.0f);
  return FromBullet(c->RigidBody()->getAngularVelocity());
}

bool PhysicsScene::SetDamping(ColliderId id, float linear, float angular) {
  Collider* c = FindBodyForChange(id, "SetDamping");
  if (c == nullptr) return false;
  // Works on a copy, so a refused value leaves the body's description as it was.
  RigidBodyDesc changed = *c->body;
  changed.linearDamping = linear;
  changed.angularDamping = angular;
  if (std::string problem = DescribeBodyProblem(changed); !problem.empty()) {
    _log.Error("Physics: SetDamping on collider {}:{} (userData {}) ignored: {}", id.index,
               id.generation, c->desc.userData, problem);
    return false;
  }
  c->body = changed;
  c->RigidBody()->setDamping(linear, angular);
  return true;
}

bool PhysicsScene::AddForce(ColliderId id, Vec3 force) {
  // A force acts through the next step and is then cleared by Bullet; add it before each step to
  // keep pushing.
  return Push(id, force, "AddForce", &btRigidBody::applyCentralForce);
}

bool PhysicsScene::AddImpulse(ColliderId id, Vec3 impulse) {
  // An impulse changes the velocity at once by impulse / mass: 6 on a mass of 2 adds 3.
  return Push(id, impulse, "AddImpulse", &btRigidBody::applyCentralImpulse);
}

// Shared path of AddForce and AddImpulse; apply is the Bullet call to make. It returns true for a
// kinematic body although nothing is applied, and false only when the call is refused.
bool PhysicsScene::Push(ColliderId id, Vec3 amount, std::string_view action,
                        void (btRigidBody::*apply)(const btVector3&)) {
  Collider* c = FindBodyForChange(id, action);
  if (c == nullptr) return false;
  if (!IsFinite(amount)) {
    _log.Error("Physics: {} on collider {}:{} (userData {}) ignored: {} is not finite", action,
               id.index, id.generation, c->desc.userData, Text(amount));
    return false;
  }
  // Kinematic bodies are moved, never pushed.
  if (c->IsDynamic()) (c->RigidBody()->*apply)(ToBullet(amount));
  return true;
}

void PhysicsScene::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    _log.Error("Physics: SetGravity ignored: {} is not finite", Text(gravity));
    return;
  }
  // Kept for SetUseGravity, which hands it to a body that starts following gravity again.
  _gravity = gravity;
  // The world hands its gravity to the bodies that follow it.
  _world->setGravity(ToBullet(gravity));
}

// ---- Stepping

void PhysicsScene::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) {
    _log.Error("Physics: Step({}) ignored: the step must be positive and finite", dt);
    return;
  }
  // Bounds left stale matter to the step only when something can pair with them.
  if (_pairMakers > 0) RefreshStaleBounds(kAllLayers);
  // Has to run before the solver, which overwrites the velocities that events report.
  RememberStartVelocities();
  ClearTriggerManifolds();
  // No substep bookkeeping: exactly one Bullet step of dt. Without bodies or triggers it
  // would neither move nor pair anything.
  if (_pairMakers > 0 || _world->getNonStaticRigidBodies().size() > 0) {
    _world->stepSimulation(dt, 0);
  }
  // The pose in desc is what GetPose and later queries read, so it must follow the simulation.
  ReadBackBodyPoses();
  GatherTouchingPairs();
  // Runs even when Bullet was skipped, so exits queued by ColliderLeft are still sent and old
  // events cleared.
  _tracker.Update(_touches, _touchPoints);
}

void PhysicsScene::RememberStartVelocities() {
  const auto& bodies = _world->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody* body = bodies[i];
    _colliders[uint32_t(body->getUserIndex())].velocityAtStepStart =
        FromBullet(body->getLinearVelocity());
  }
}

// A manifold keeps its points from step to step. Emptying those without a contact response leaves
// trigger pairs with only the points this step finds, so an old overlap cannot keep a pair inside.
void PhysicsScene::ClearTriggerManifolds() {
  int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
    m->clearManifold();
  }
}

void PhysicsScene::ReadBackBodyPoses() {
  const auto& bodies = _world->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody* body = bodies[i];
    Collider& c = _colliders[uint32_t(body->getUserIndex())];
    // A kinematic pose belongs to the caller and is not read back.
    if (!c.IsDynamic()) continue;
    const btTransform& t = body->getWorldTransform();
    c.desc.pose.rotation = FromBullet(t.getRotation());
    // The object sits at the shape's centre, so the offset is taken off again; rotation is stored
    // first because ShapeOffset reads it.
    c.desc.pose.position = FromBullet(t.getOrigin()) - c.ShapeOffset();
  }
}

// Makes at most one Touch per manifold; a pair with several manifolds appears several times and is
// merged by the tracker.
void PhysicsScene::GatherTouchingPairs() {
  _touches.clear();
  _touchPoints.clear();
  int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    // Bullet can keep a manifold for a pair whose bounds overlap, even with no contact points.
    if (m->getNumContacts() == 0) continue;
    uint32_t slot0 = uint32_t(m->getBody0()->getUserIndex());
    uint32_t slot1 = uint32_t(m->getBody1()->getUserIndex());
    const Collider& c0 = _colliders[slot0];
    const Collider& c1 = _colliders[slot1];
    // The touch names the lower id a; Bullet's normals point from body1 to body0.
    bool swapped = IdOf(slot1) < IdOf(slot0);
    const Collider& a = swapped ? c1 : c0;
    const Collider& b = swapped ? c0 : c1;
    ContactTracker::Touch touch;
    touch.a = IdOf(swapped ? slot1 : slot0);
    touch.b = IdOf(swapped ? slot0 : slot1);
    touch.userDataA = a.desc.userData;
    touch.userDataB = b.desc.userData;
    if (a.desc.isTrigger || b.desc.isTrigger) {
      bool overlapping = false;
      for (int p = 0; p < m->getNumContacts() && !overlapping; ++p) {
        // A trigger needs one point without a gap; 0.005 apart is enough for a collision touch but
        // not here.
        overlapping = m->getContactPoint(p).getDistance() <= 0;
      }
      if (!overlapping) continue;
      touch.kind = ContactTracker::PairKind::Trigger;
      touch.aIsTrigger = a.desc.isTrigger;
    } else {
      touch.kind = ContactTracker::PairKind::Collision;
      // firstPoint and pointCount mark a run in _touchPoints; an index is stored, as the vector
      // may move while it grows.
      touch.firstPoint = uint32_t(_touchPoints.size());
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& point = m->getContactPoint(p);
        if (point.getDistance() > kCollisionTouchDistance) continue;
        Vec3 normal = FromBullet(point.m_normalWorldOnB);
        // The contact is placed midway between the two surfaces, and the normal is flipped when a
        // and b were exchanged, so it points from b to a.
        _touchPoints.push_back(
            {FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
             swapped ? -normal : normal, point.getDistance()});
      }
      touch.pointCount = uint32_t(_touchPoints.size()) - touch.firstPoint;
      // The points were all too far apart: this is no touch, and nothing was added to
      // _touchPoints.
      if (touch.pointCount == 0) continue;
      // Taken from before the step, since the solver may have stopped the bodies by now.
      touch.relativeVelocity = a.velocityAtStepStart - b.velocityAtStepStart;
    }
    _touches.push_back(touch);
  }
}

// ---- Queries

std::optional<RaycastHit> PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) const {
  float length = glm::length(direction);
  // !(length > 1e-6f) also refuses a NaN length. An infinite maxDistance is allowed and cut to
  // kMaxRayDistance below.
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(length > 1e-6f)) {
    _log.Error(
        "Physics: Raycast from {} along {} over {} m ignored: needs a finite origin and a "
        "non-zero direction",
        Text(origin), Text(direction), maxDistance);
    return std::nullopt;
  }
  if (maxDistance <= 0) return std::nullopt;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  Vec3 unit = direction / length;
  std::optional<RaycastHit> best;
  if (auto boxHit = _boxIndex.Raycast(origin, unit, maxDistance, layerMask)) {
    best = HitOf(boxHit->key, origin + unit * boxHit->distance, boxHit->normal, boxHit->distance);
    // Bullet now searches only up to the box hit, so a hit it finds replaces best without a
    // comparison: a box at 4 m shortens the ray to 4 m.
    maxDistance = boxHit->distance;
  }
  // Layers holding nothing but indexed boxes need no Bullet ray.
  if (!AnyUnindexedOn(layerMask)) return best;
  RefreshStaleBounds(layerMask);
  btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * maxDistance);
  RayCollector collector(*this, from, to, layerMask, includeTriggers);
  _world->rayTest(from, to, collector);
  if (!collector.hasHit()) return best;
  Vec3 normal = FromBullet(collector.m_hitNormalWorld);
  // The fraction is of the shortened ray: 0.5 of 4 m is 2 m. A zero normal is replaced by one
  // facing back along the ray.
  return HitOf(uint32_t(collector.m_collisionObject->getUserIndex()),
               FromBullet(collector.m_hitPointWorld),
               glm::length(normal) > 1e-12f ? glm::normalize(normal) : -unit,
               collector.m_closestHitFraction * maxDistance);
}

int PhysicsScene::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                             std::span<RaycastHit> buffer, bool includeTriggers) const {
  float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(length > 1e-6f)) {
    _log.Error(
        "Physics: RaycastAll from {} along {} over {} m ignored: needs a finite origin and a "
        "non-zero direction",
        Text(origin), Text(direction), maxDistance);
    return 0;
  }
  if (maxDistance <= 0 || buffer.empty()) return 0;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  Vec3 unit = direction / length;
  _allHits.clear();
  _indexHits.clear();
  // No collider can come from both sources, since RayFilter leaves indexed ones to the index.
  _boxIndex.RaycastAll(origin, unit, maxDistance, layerMask, _indexHits);
  for (const auto& h : _indexHits) {
    _allHits.push_back(HitOf(h.key, origin + unit * h.distance, h.normal, h.distance));
  }
  if (AnyUnindexedOn(layerMask)) {
    RefreshStaleBounds(layerMask);
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * maxDistance);
    AllRaysCollector collector(*this, from, to, layerMask, includeTriggers);
    _world->rayTest(from, to, collector);
    for (int i = 0; i < collector.m_collisionObjects.size(); ++i) {
      Vec3 normal = FromBullet(collector.m_hitNormalWorld[i]);
      _allHits.push_back(HitOf(uint32_t(collector.m_collisionObjects[i]->getUserIndex()),
                               FromBullet(collector.m_hitPointWorld[i]),
                               glm::length(normal) > 1e-12f ? glm::normalize(normal) : -unit,
                               collector.m_hitFractions[i] * maxDistance));
    }
  }
  // Sorted before cutting to the buffer, so a short buffer holds the nearest hits.
  std::sort(_allHits.begin(), _allHits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  size_t count = std::min(buffer.size(), _allHits.size());
  std::copy_n(_allHits.begin(), count, buffer.begin());
  return int(count);
}

std::optional<RaycastHit> PhysicsScene::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   bool includeTriggers) const {
  if (!CheckCast("SphereCast", origin, radius, direction, maxDistance)) return std::nullopt;
  if (maxDistance <= 0) return std::nullopt;
  // A sphere is a capsule whose core has no length; -1 ignores no collider.
  return Sweep({origin, origin, radius}, glm::normalize(direction),
               std::min(maxDistance, kMaxRayDistance), layerMask, includeTriggers, -1);
}

std::optional<RaycastHit> PhysicsScene::CapsuleCast(Vec3 point1, Vec3 point2, float radius,
                                                    Vec3 direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    bool includeTriggers) const {
  if (!CheckCast("CapsuleCast", point1, radius, direction, maxDistance) || !IsFinite(point2)) {
    return std::nullopt;
  }
  if (maxDistance <= 0) return std::nullopt;
  return Sweep({point1, point2, radius}, glm::normalize(direction),
               std::min(maxDistance, kMaxRayDistance), layerMask, includeTriggers, -1);
}

// Logs and returns false for arguments a cast cannot use. An infinite distance passes, as the
// callers cap it.
bool PhysicsScene::CheckCast(std::string_view what, Vec3 origin, float radius, Vec3 direction,
                             float maxDistance) const {
  if (IsFinite(origin) && IsFinite(direction) && glm::length(direction) > 1e-6f &&
      !std::isnan(maxDistance) && radius > 0 && std::isfinite(radius)) {
    return true;
  }
  _log.Error(
      "Physics: {} from {} along {} over {} m with radius {} ignored: needs finite points, a "
      "non-zero direction and a positive radius",
      what, Text(origin), Text(direction), maxDistance, radius);
  return false;
}

// Returns the nearest hit of the shape moved along unit. The box index is asked only for a capsule
// standing along y or a sphere, whose core is zero; Bullet then takes the colliders outside the
// index, or all of them when the shape leans.
std::optional<RaycastHit> PhysicsScene::Sweep(const SweptShape& shape, Vec3 unit, float distance,
                                              uint32_t layerMask, bool includeTriggers,
                                              int ignoreSlot) const {
  Vec3 core = shape.b - shape.a;
  bool upright = std::abs(core.x) < 1e-6f && std::abs(core.z) < 1e-6f;
  std::optional<RaycastHit> best;
  if (upright) {
    Vec3 center = (shape.a + shape.b) * 0.5f;
    float half = std::abs(core.y) * 0.5f;
    // ignoreSlot is not passed on: the one collider ever ignored is a moving capsule or sphere,
    // and the index holds only boxes.
    if (auto h =
            _boxIndex.SweepUprightCapsule(center, half, shape.radius, unit, distance, layerMask)) {
      best = HitOf(h->key, h->point, h->normal, h->distance);
      // Bullet need not look beyond the box already met.
      distance = h->distance;
      if (!AnyUnindexedOn(layerMask)) return best;
    } else if (!AnyUnindexedOn(layerMask)) {
      return std::nullopt;
    }
  }
  auto other =
      SweepWithBullet(shape, unit, distance, layerMask, includeTriggers, ignoreSlot, upright);
  // Equal distances keep the box hit. best is empty when the shape leans or no box was met.
  return other && (!best || other->distance < best->distance) ? other : best;
}

std::optional<RaycastHit> PhysicsScene::SweepWithBullet(const SweptShape& shape, Vec3 unit,
                                                        float distance, uint32_t layerMask,
                                                        bool includeTriggers, int ignoreSlot,
                                                        bool skipIndexed) const {
  Vec3 core = shape.b - shape.a;
  float coreLength = glm::length(core);
  btSphereShape sphere(shape.radius);
  // Bullet's capsule height is the core's length without the caps, which is how SweptShape
  // measures it.
  btCapsuleShape capsule(shape.radius, coreLength);
  btConvexShape* probe = coreLength > 1e-6f ? static_cast<btConvexShape*>(&capsule) : &sphere;
  // Bullet's capsule runs along its y axis.
  Quat turn = coreLength > 1e-6f ? TurnFromUp(core / coreLength) : Quat(1, 0, 0, 0);
  Vec3 center = (shape.a + shape.b) * 0.5f;
  btTransform from(ToBullet(turn), ToBullet(center));
  btTransform to(ToBullet(turn), ToBullet(center + unit * distance));
  SweepCollector collector(*this, from.getOrigin(), to.getOrigin(), layerMask, includeTriggers,
                           ignoreSlot, skipIndexed);
  // The sweep finds its candidates by broadphase bounds, so stale ones could hide a collider that
  // has moved.
  RefreshStaleBounds(layerMask);
  _world->convexSweepTest(probe, from, to, collector);
  if (!collector.hasHit()) return std::nullopt;
  Vec3 normal = FromBullet(collector.m_hitNormalWorld);
  return HitOf(uint32_t(collector.m_hitCollisionObject->getUserIndex()),
               FromBullet(collector.m_hitPointWorld),
               glm::length(normal) > 1e-12f ? glm::normalize(normal) : -unit,
               collector.m_closestHitFraction * distance);
}

RaycastHit PhysicsScene::HitOf(uint32_t slot, Vec3 point, Vec3 normal, float distance) const {
  return {point, normal, distance, IdOf(slot), _colliders[slot].desc.userData};
}

bool PhysicsScene::AnyUnindexedOn(uint32_t layerMask) const {
  return (layerMask & _unindexedLayers) != 0;
}

// Sets the layer's bit when it has a collider in the world that is not in the box index: 10 slots
// with 10 indexed clear it, an 11th that is a sphere sets it. Call it after either count changes.
void PhysicsScene::NoteIndexing(int layer) {
  uint32_t bit = 1u << layer;
  bool unindexed = _layerSlots[size_t(layer)].size() > _indexedOnLayer[size_t(layer)];
  _unindexedLayers = unindexed ? _unindexedLayers | bit : _unindexedLayers & ~bit;
}

// ---- Characters

CharacterMoveResult PhysicsScene::MoveCharacter(ColliderId id, Vec3 velocity, float dt,
                                                const CharacterMoveSettings& settings) {
  CharacterMoveResult result;
  Collider* c = FindForChange(id, "MoveCharacter");
  if (c == nullptr) return result;
  // Filled before the checks on the shape, so a refused move reports the character where it
  // stands.
  result.position = c->desc.pose.position;
  result.velocity = velocity;
  const ColliderShape& shape = c->desc.shape;
  if ((shape.kind != ShapeKind::Capsule && shape.kind != ShapeKind::Sphere) || c->desc.is2D ||
      !IsFinite(velocity) || !(dt >= 0) || !std::isfinite(dt)) {
    _log.Error(
        "Physics: MoveCharacter on collider {}:{} (userData {}) ignored: needs a capsule or "
        "sphere in 3D, a finite velocity and a time step of at least 0",
        id.index, id.generation, c->desc.userData);
    return result;
  }
  SweptShape swept = CharacterShape(*c);
  // up only sorts hits into floor, wall and ceiling; it does not turn the shape.
  Vec3 up = glm::length(settings.up) > 1e-6f ? glm::normalize(settings.up) : kUp;
  // A 45 degree limit gives 0.707: a 30 degree slope has upness 0.866 and is floor, a 60 degree
  // one has 0.5 and is wall.
  float floorCos = std::cos(glm::radians(settings.floorMaxAngleDegrees));
  Vec3 motion = velocity * dt;
  // The collider stays put during the loop; moved is added to the swept shape and applied once at
  // the end.
  Vec3 moved(0.0f);
  // Each round moves up to an obstacle and keeps the motion along its surface. When the rounds run
  // out, what is left of the motion is dropped.
  for (int slide = 0; slide < settings.maxSlides; ++slide) {
    float length = glm::length(motion);
    // Nothing is left to move, or the last hit took all of it; unit would divide by almost zero.
    if (length < 1e-7f) break;
    Vec3 unit = motion / length;
    SweptShape from{swept.a + moved, swept.b + moved, swept.radius};
    // Looks safeMargin further than the move, so that an obstacle just past the end is kept at a
    // distance as well.
    auto hit = Sweep(from, unit, length + settings.safeMargin, settings.layerMask,
                     settings.includeTriggers, int(id.index));
    if (!hit) {
      moved += motion;
      break;
    }
    // Stops safeMargin short: a move of 1, a margin of 0.01 and a hit at 0.5 travel 0.49 and leave
    // 0.51. When already closer than the margin it stays put and does not back off.
    float travel = std::max(0.0f, hit->distance - settings.safeMargin);
    moved += unit * travel;
    ++result.collisions;
    Vec3 n = hit->normal;
    float upness = glm::dot(n, up);
    if (upness >= floorCos) {
      // The flags add up over the rounds, so one move can report both floor and wall; floorNormal
      // is from the last floor met.
      result.onFloor = true;
      result.floorNormal = n;
    } else if (upness <= -floorCos) {
      result.onCeiling = true;
    } else {
      result.onWall = true;
    }
    Vec3 rest = unit * (length - travel);
    // Removes the part pointing into the surface: a rest of (0.3,-0.4,0) on normal (0,1,0) leaves
    // (0.3,0,0).
    motion = rest - n * glm::dot(rest, n);
    // The velocity loses the same part, so a caller that feeds it into the next move does not go
    // on pressing into the surface.
    result.velocity -= n * glm::dot(result.velocity, n);
  }
  result.position = c->desc.pose.position + moved;
  // Goes through SetPose, so bounds and contacts follow, and a move of zero changes nothing.
  SetPose(id, result.position, c->desc.pose.rotation);
  return result;
}

PhysicsScene::SweptShape PhysicsScene::CharacterShape(const Collider& c) const {
  Vec3 center = c.desc.pose.position + c.ShapeOffset();
  const ColliderShape& shape = c.desc.shape;
  Vec3 scale = glm::abs(c.desc.scale);
  if (shape.kind == ShapeKind::Sphere) {
    // A sphere cannot be stretched, so the largest scale counts.
    float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
    return {center, center, radius};
  }
  int axis = int(shape.axis);
  // The two axes across the capsule: for y (1) they are z (2) and x (0).
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  float radius = shape.radius * std::max(scale[u], scale[v]);
  // height includes the caps, so the radius comes off: height 2, radius 0.5 and scale 1 give 0.5
  // either side. A capsule too short for its caps becomes a sphere.
  float half = std::max(0.0f, shape.height * scale[axis] * 0.5f - radius);
  Vec3 along(0.0f);
  along[axis] = half;
  along = c.desc.pose.rotation * along;
  return {center - along, center + along, radius};
}

int PhysicsScene::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                std::span<ColliderId> buffer, bool includeTriggers) const {
  if (!IsFinite(center) || !(radius > 0) || !std::isfinite(radius)) {
    _log.Error(
        "Physics: OverlapSphere at {} with radius {} ignored: needs a finite centre and a "
        "positive radius",
        Text(center), radius);
    return 0;
  }
  if (buffer.empty()) return 0;
  _overlapSlots.clear();
  size_t candidates = 0;
  ForEachLayer(layerMask, [&](int layer) { candidates += _layerSlots[size_t(layer)].size(); });
  // A view cone asks about one sparse layer (the mosquito's): testing its few colliders
  // beats walking the broadphase over the whole house.
  if (candidates <= kFewCandidates) {
    TestEachCandidate(center, radius, layerMask, includeTriggers);
  } else {
    RefreshStaleBounds(layerMask);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereCollector collector(*this, &probe, layerMask, includeTriggers, _overlapSlots);
    _world->contactTest(&probe, collector);
  }
  // Slot order is id order: a slot holds one live generation at a time.
  std::sort(_overlapSlots.begin(), _overlapSlots.end());
  _overlapSlots.erase(std::unique(_overlapSlots.begin(), _overlapSlots.end()), _overlapSlots.end());
  // Cut after sorting, so a short buffer gets the lowest ids found, whichever path found them.
  size_t count = std::min(buffer.size(), _overlapSlots.size());
  for (size_t i = 0; i < count; ++i) buffer[i] = IdOf(_overlapSlots[i]);
  return int(count);
}

void PhysicsScene::TestEachCandidate(Vec3 center, float radius, uint32_t layerMask,
                                     bool includeTriggers) const {
  btVector3 low = ToBullet(center - Vec3(radius)), high = ToBullet(center + Vec3(radius));
  // The probe for the narrowphase, made only when a shape other than a sphere comes near.
  std::optional<btSphereShape> sphere;
  std::optional<btCollisionObject> probe;
  std::optional<SphereCollector> collector;
  ForEachLayer(layerMask, [&](int layer) {
    for (uint32_t slot : _layerSlots[size_t(layer)]) {
      const Collider& c = _colliders[slot];
      // contactPairTest does not ask needsCollision, so the trigger filter is applied here; the
      // layer is given by the list.
      if (!includeTriggers && c.desc.isTrigger) continue;
      if (c.desc.shape.kind == ShapeKind::Sphere) {
        // Two spheres need no narrowphase.
        Vec3 scale = glm::abs(c.desc.scale);
        float reach = radius + c.desc.shape.radius * std::max({scale.x, scale.y, scale.z});
        Vec3 gap = c.desc.pose.position + c.ShapeOffset() - center;
        // Compares squares to avoid a root; touching counts. Radii 1 and 0.5 reach 1.5, so a gap
        // of 1.4 overlaps (1.96 <= 2.25).
        if (glm::dot(gap, gap) <= reach * reach) _overlapSlots.push_back(slot);
        continue;
      }
      // The shape's own bounds: its broadphase ones may lag a move.
      btVector3 min, max;
      c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), min, max);
      if (!TestAabbAgainstAabb2(low, high, min, max)) continue;
      if (!probe) {
        sphere.emplace(radius);
        probe.emplace();
        probe->setCollisionShape(&*sphere);
        probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
        // sphere and probe must stay in place from here on, as the probe and the collector hold
        // their addresses.
        collector.emplace(*this, &*probe, layerMask, includeTriggers, _overlapSlots);
      }
      _world->contactPairTest(&*probe, c.object.get(), *collector);
    }
  });
}

namespace {

// A 2D collider's shape on the x-y plane.
struct FlatShape {
  bool isCircle = false;
  Circle2D circle;
  Box2D box;
};

FlatShape Flatten(const ColliderDesc& desc) {
  float angle = ZAngle(desc.pose.rotation);
  Vec2 scale(desc.scale.x, desc.scale.y);
  // The sign of the scale is kept here, so a mirrored object mirrors its centre, while the sizes
  // below use the absolute value.
  Vec2 offset = Vec2(desc.center.x, desc.center.y) * scale;
  float c = std::cos(angle), s = std::sin(angle);
  // The offset turns with the object: (1,0) at 90 degrees lands at (0,1) from its position.
  Vec2 center = Vec2(desc.pose.position.x, desc.pose.position.y) +
                Vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
  FlatShape flat;
  if (desc.shape.kind == ShapeKind::Sphere) {
    flat.isCircle = true;
    flat.circle = {center, desc.shape.radius * std::max(std::abs(scale.x), std::abs(scale.y))};
  } else {
    flat.box = {center, Vec2(desc.shape.halfExtents.x, desc.shape.halfExtents.y) * glm::abs(scale),
                angle};
  }
  return flat;
}

}  // namespace

std::optional<RaycastHit2D> PhysicsScene::Raycast2D(Vec2 origin, Vec2 direction, float maxDistance,
                                                    uint32_t layerMask) const {
  float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(length > 1e-6f)) {
    _log.Error(
        "Physics: Raycast2D from ({}, {}) along ({}, {}) over {} m ignored: needs a finite "
        "origin and a non-zero direction",
        origin.x, origin.y, direction.x, direction.y, maxDistance);
    return std::nullopt;
  }
  // Zero is allowed, unlike in Raycast: a shape around the origin is still hit at distance 0.
  if (maxDistance < 0) return std::nullopt;
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  Vec2 unit = direction / length;
  std::optional<RaycastHit2D> best;
  for (uint32_t slot : _slots2D) {
    const Collider& c = _colliders[slot];
    // 2D colliders are never in the Bullet world, so enabled and layer are tested here.
    if (!c.desc.enabled || !InMask(layerMask, c.desc.layer)) continue;
    FlatShape flat = Flatten(c.desc);
    std::optional<RayHit2D> hit = flat.isCircle
                                      ? RaycastCircle(origin, unit, maxDistance, flat.circle)
                                      : RaycastBox(origin, unit, maxDistance, flat.box);
    // On equal distances the first one stays, which is the lower slot.
    if (!hit || (best && hit->distance >= best->distance)) continue;
    best = RaycastHit2D{origin + unit * hit->distance, hit->normal, hit->distance, IdOf(slot),
                        c.desc.userData};
  }
  return best;
}

int PhysicsScene::OverlapCircle2D(Vec2 center, float radius, uint32_t layerMask,
                                  std::span<ColliderId> buffer) const {
  if (!IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    _log.Error(
        "Physics: OverlapCircle2D at ({}, {}) with radius {} ignored: needs a finite centre "
        "and a radius of at least 0",
        center.x, center.y, radius);
    return 0;
  }
  Circle2D probe{center, radius};
  size_t count = 0;
  for (uint32_t slot : _slots2D) {
    // _slots2D is sorted, so a full buffer holds the lowest ids that overlap.
    if (count == buffer.size()) break;
    const Collider& c = _colliders[slot];
    if (!c.desc.enabled || !InMask(layerMask, c.desc.layer)) continue;
    FlatShape flat = Flatten(c.desc);
    bool overlaps =
        flat.isCircle ? CirclesOverlap(probe, flat.circle) : CircleOverlapsBox(probe, flat.box);
    if (overlaps) buffer[count++] = IdOf(slot);
  }
  return int(count);
}

// ---- Internals

PhysicsScene::Collider* PhysicsScene::Find(ColliderId id) {
  if (id.index >= _colliders.size()) return nullptr;
  Collider& c = _colliders[id.index];
  // The null id has generation 0, which no slot carries, so it fails here without a test of its
  // own.
  return c.alive && c.generation == id.generation ? &c : nullptr;
}

const PhysicsScene::Collider* PhysicsScene::Find(ColliderId id) const {
  return const_cast<PhysicsScene*>(this)->Find(id);
}

// For calls that change a collider: an unknown id is logged under action. Plain reads use Find and
// stay quiet.
PhysicsScene::Collider* PhysicsScene::FindForChange(ColliderId id, std::string_view action) {
  Collider* c = Find(id);
  if (c == nullptr) {
    _log.Error("Physics: {} on collider {}:{} ignored: no such collider (removed or never made)",
               action, id.index, id.generation);
  }
  return c;
}

// Callers may use c->RigidBody() without a null check, since a body comes with an object:
// AddRigidBody refuses 2D colliders and rebuilds the object at once.
PhysicsScene::Collider* PhysicsScene::FindBodyForChange(ColliderId id, std::string_view action) {
  Collider* c = FindForChange(id, action);
  if (c != nullptr && !c->body) {
    _log.Error("Physics: {} on collider {}:{} (userData {}) ignored: it has no rigid body", action,
               id.index, id.generation, c->desc.userData);
    return nullptr;
  }
  return c;
}

const PhysicsScene::Collider& PhysicsScene::ColliderOf(const btCollisionObject* object) const {
  return _colliders[uint32_t(object->getUserIndex())];
}

ColliderId PhysicsScene::IdOf(uint32_t slot) const {
  return {slot, _colliders[slot].generation};
}

uint32_t PhysicsScene::TakeSlot() {
  // The most recently freed slot goes first; its generation was raised on removal, so old ids do
  // not match it.
  if (!_freeSlots.empty()) {
    uint32_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    return slot;
  }
  _colliders.emplace_back();
  return uint32_t(_colliders.size() - 1);
}

// Replaces the Bullet object after a change that is not made in place, and puts the new one in the
// world if the collider is enabled.
void PhysicsScene::RebuildObject(uint32_t slot) {
  Collider& c = _colliders[slot];
  // A dynamic body keeps its motion; a kinematic one's came from its moves and is dropped.
  Vec3 velocity(0.0f), angularVelocity(0.0f);
  if (btRigidBody* old = c.RigidBody(); old != nullptr && !old->isKinematicObject()) {
    velocity = FromBullet(old->getLinearVelocity());
    angularVelocity = FromBullet(old->getAngularVelocity());
  }
  RemoveFromWorld(c);
  c.object = MakeObject(c, slot);
  if (btRigidBody* body = c.RigidBody(); body != nullptr && c.IsDynamic()) {
    body->setLinearVelocity(ToBullet(velocity));
    body->setAngularVelocity(ToBullet(angularVelocity));
  }
  if (c.desc.enabled) AddToWorld(c);
}

std::unique_ptr<btCollisionObject> PhysicsScene::MakeObject(const Collider& c,
                                                            uint32_t slot) const {
  btTransform transform(ToBullet(c.desc.pose.rotation),
                        ToBullet(c.desc.pose.position + c.ShapeOffset()));
  std::unique_ptr<btCollisionObject> object;
  if (c.body) {
    bool kinematic = c.body->isKinematic;
    // Bullet wants kinematic bodies massless: they are moved, never pushed.
    float mass = kinematic ? 0.0f : c.body->mass;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) c.shape.Get()->calculateLocalInertia(mass, inertia);
    // There is no motion state: poses are written to and read from the object's own transform.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape.Get(), inertia);
    info.m_startWorldTransform = transform;
    info.m_friction = c.desc.friction;
    info.m_restitution = c.desc.restitution;
    info.m_linearDamping = c.body->linearDamping;
    info.m_angularDamping = c.body->angularDamping;
    auto body = std::make_unique<btRigidBody>(info);
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Set before the body is added, because adding it hands over the world's gravity unless this
    // flag is there.
    if (!c.body->useGravity) {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    object = std::move(body);
  } else {
    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.Get());
    object->setWorldTransform(transform);
    object->setFriction(c.desc.friction);
    object->setRestitution(c.desc.restitution);
    object->setCollisionFlags(object->getCollisionFlags() |
                              (c.desc.isStatic ? btCollisionObject::CF_STATIC_OBJECT
                                               : btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  if (c.desc.isTrigger) {
    object->setCollisionFlags(object->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  object->forceActivationState(ActivationOf(c.body.has_value(), c.desc.isTrigger));
  // The way back from Bullet to the collider: ColliderOf and the query results read the slot from
  // here.
  object->setUserIndex(int(slot));
  return object;
}

void PhysicsScene::AddToWorld(Collider& c) {
  // Nothing to do for a 2D collider or for one already in, which Bullet must not be given twice.
  if (c.inWorld || !c.object) return;
  int group = int(1u << c.desc.layer);
  int mask = int(_collideMasks[c.desc.layer]);
  if (btRigidBody* body = c.RigidBody()) {
    _world->addRigidBody(body, group, mask);
  } else {
    _world->addCollisionObject(c.object.get(), group, mask);
  }
  c.inWorld = true;
  c.worldLayer = c.desc.layer;
  // Stored, so that removal takes off exactly what was added even if desc or body has changed
  // since.
  c.makesPairs = c.desc.isTrigger || c.IsDynamic();
  _pairMakers += c.makesPairs;
  auto& slots = _layerSlots[size_t(c.worldLayer)];
  uint32_t slot = uint32_t(c.object->getUserIndex());
  // Sorted insertion lets RemoveFromWorld find the slot by binary search.
  slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
  // Runs after the slot is listed, as NoteIndexing compares the list's length with the indexed
  // count.
  UpdateBoxIndex(c);
}

void PhysicsScene::RemoveFromWorld(Collider& c) {
  if (!c.inWorld) return;
  if (btRigidBody* body = c.RigidBody()) {
    _world->removeRigidBody(body);
  } else {
    _world->removeCollisionObject(c.object.get());
  }
  c.inWorld = false;
  _pairMakers -= c.makesPairs;
  c.makesPairs = false;
  // An entry left behind would make RefreshStaleBounds update an object that is out of the world.
  if (c.boundsStale) {
    std::erase(_staleOnLayer[size_t(c.worldLayer)], uint32_t(c.object->getUserIndex()));
    c.boundsStale = false;
  }
  // inWorld is false by now, so this only takes the box out.
  UpdateBoxIndex(c);
  auto& slots = _layerSlots[size_t(c.worldLayer)];
  auto at = std::lower_bound(slots.begin(), slots.end(), uint32_t(c.object->getUserIndex()));
  if (at != slots.end() && *at == uint32_t(c.object->getUserIndex())) slots.erase(at);
  // Noted again, because the list has become shorter since UpdateBoxIndex did it.
  NoteIndexing(c.worldLayer);
}

void PhysicsScene::ReinsertIntoWorld(Collider& c) {
  if (!c.inWorld) return;
  RemoveFromWorld(c);
  AddToWorld(c);
}

void PhysicsScene::LeaveWorld(ColliderId id, Collider& c) {
  // Only for a real departure: ReinsertIntoWorld and RebuildObject use RemoveFromWorld alone, so a
  // trigger pair still overlapping afterwards goes on with Stay.
  if (c.inWorld) _tracker.ColliderLeft(id);
  RemoveFromWorld(c);
}

void PhysicsScene::ApplyPose(Collider& c) {
  if (!c.object) return;
  btTransform transform(ToBullet(c.desc.pose.rotation),
                        ToBullet(c.desc.pose.position + c.ShapeOffset()));
  c.object->setWorldTransform(transform);
  // A kinematic body keeps its last pose as the start of the move Bullet turns into a
  // velocity; everything else jumps.
  bool jumps = !(c.body && c.body->isKinematic);
  if (jumps) c.object->setInterpolationWorldTransform(transform);
  // AddToWorld works out bounds and index afresh, so a collider outside the world needs only its
  // transform.
  if (!c.inWorld) return;
  UpdateBoxIndex(c);
  // Moving bounds through Bullet's broadphase costs more than the move itself; for a collider
  // that nothing present can pair with, it waits until a query or the step needs it.
  if (c.PairsOnlyWithOthers()) {
    // The flag keeps a slot from being listed twice when it moves several times before a refresh.
    if (!c.boundsStale)
      _staleOnLayer[size_t(c.worldLayer)].push_back(uint32_t(c.object->getUserIndex()));
    c.boundsStale = true;
  } else {
    _world->updateSingleAabb(c.object.get());
  }
  // Contact points carried over from before a jump describe where the collider was.
  if (jumps) {
    _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(),
                                                                _dispatcher.get());
  }
}

// Const because queries call it: the bounds are a cache of the pose, and boundsStale is mutable
// for this. Only the asked layers are brought up to date.
void PhysicsScene::RefreshStaleBounds(uint32_t layerMask) const {
  ForEachLayer(layerMask, [&](int layer) {
    auto& stale = _staleOnLayer[size_t(layer)];
    for (uint32_t slot : stale) {
      const Collider& c = _colliders[slot];
      _world->updateSingleAabb(c.object.get());
      c.boundsStale = false;
    }
    stale.clear();
  });
}

void PhysicsScene::UpdateBoxIndex(Collider& c) {
  uint32_t slot = uint32_t(c.object->getUserIndex());
  const Quat& r = c.desc.pose.rotation;
  // q and -q turn alike, so w near 1 and w near -1 both mean no turn, and the box's sides lie
  // along the world axes.
  bool unturned = std::abs(std::abs(r.w) - 1.0f) < 1e-6f;
  // Triggers are left out, so index queries need no trigger filter.
  bool wanted = c.inWorld && c.IsStatic() && !c.desc.isTrigger &&
                c.desc.shape.kind == ShapeKind::Box && unturned;
  // Taken out first and added again below, which covers moves, layer changes and boxes that no
  // longer qualify.
  if (c.indexed) {
    _boxIndex.Remove(slot);
    --_indexedOnLayer[size_t(c.worldLayer)];
    c.indexed = false;
  }
  if (wanted) {
    Vec3 center = c.desc.pose.position + c.ShapeOffset();
    Vec3 half = c.desc.shape.halfExtents * glm::abs(c.desc.scale);
    _boxIndex.Add(slot, c.worldLayer, center - half, center + half);
    ++_indexedOnLayer[size_t(c.worldLayer)];
    c.indexed = true;
  }
  NoteIndexing(c.worldLayer);
}

bool PhysicsScene::PairWanted(const Collider& a, const Collider& b) const {
  if (!InMask(_collideMasks[a.desc.layer], b.desc.layer)) return false;
  // Group 0 means no group, so two colliders that both have 0 may still pair.
  if (a.desc.group != 0 && a.desc.group == b.desc.group) return false;
  // Comes before the trigger test, so a static trigger reports nothing about static colliders.
  if (a.IsStatic() && b.IsStatic()) return false;
  // Of the rest, a pair needs a trigger or a dynamic body: two kinematic colliders pass through
  // each other unnoticed.
  return a.desc.isTrigger || b.desc.isTrigger || a.IsDynamic() || b.IsDynamic();
}

}  // namespace engine
