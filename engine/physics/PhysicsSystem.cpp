/*
 * Mirrors Collider and Rigidbody components into a PhysicsScene, steps that scene and carries the
 * results back to transforms and event handlers. What the scene was last asked for is remembered
 * in a collider's _applied, so a sync compares it with the present fields and sends the
 * differences. A body's motion runs through one chosen collider, its _primary, and the velocity is
 * parked on the Rigidbody while that carrier changes. The lists of colliders and bodies hold raw
 * pointers, so a component must be unregistered before it dies, while contact events name
 * colliders by generation-checked keys. Within a sync the order is moves, attachments, body
 * settings, colliders, forces, because each stage reads what the earlier ones wrote.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/core/World.h"
#include "engine/physics/BulletShape.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bitwise, so that a value that stays NaN counts as unchanged and is reported only once.
template <class T>
bool Same(const T& a, const T& b) {
  // T must have no padding bytes, since they would take part in the comparison. 0.0f and -0.0f
  // count as different here.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The mesh is compared by pointer, so a new mesh object counts as a change even if its triangles
// are equal.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && Same(a.halfExtents, b.halfExtents) && Same(a.radius, b.radius) &&
         Same(a.height, b.height) && a.axis == b.axis && a.mesh == b.mesh;
}

bool SameBody(const RigidBodyDesc& a, const RigidBodyDesc& b) {
  return Same(a.mass, b.mass) && a.useGravity == b.useGravity && a.isKinematic == b.isKinematic &&
         Same(a.linearDamping, b.linearDamping) && Same(a.angularDamping, b.angularDamping);
}

// Drag per second as Bullet's damping (the fraction of velocity lost per second), so that
// velocity shrinks by exp(-drag * t).
float DampingOf(float drag) {
  // Drag 0 gives damping 0, and drag 0.693 gives about 0.5, which halves the velocity in one
  // second.
  return 1.0f - std::exp(-drag);
}

// NaN fails the first comparison and infinity fails the second.
bool UsableDrag(float drag) {
  return drag >= 0 && std::isfinite(drag);
}

// The generation sits in the high half and the slot index in the low half: index 5 with generation
// 1 gives 0x100000005. The cast must come before the shift, because shifting a 32-bit value by 32
// is undefined.
uint64_t MakeKey(uint32_t index, uint32_t generation) {
  return (uint64_t(generation) << 32) | index;
}

template <class Send>
void SendToObject(GameObject& object, Send& send) {
  // Checked once per object, before its first component is called.
  if (!object.ActiveInHierarchy()) return;
  // Index loop: a handler may add components.
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) send(*components[i]);
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : WorldSystem(world), _scene(world.GetLog()) {}

LayerTable& PhysicsSystem::Layers() {
  return GetWorld().Layers();
}

const LayerTable& PhysicsSystem::Layers() const {
  return GetWorld().Layers();
}

PhysicsSystem::~PhysicsSystem() = default;

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
  if (!_scene.IsValid(id)) return nullptr;
  return ColliderByKey(_scene.GetUserData(id)).Get();
}

// ---- Membership

void PhysicsSystem::Register(Collider& c) {
  if (c._registered) return;
  // The key outlives disabling and is given back in ComponentLeaving, so an exit event can still
  // name a collider that was merely disabled.
  if (c._key == 0) c._key = TakeKey(c);
  c._registered = true;
  // Lets Unregister remove the entry without searching the list.
  c._registeredIndex = _colliders.size();
  // Renewed at every registration, so a collider that is disabled and enabled again ranks as the
  // latest when carriers are picked.
  c._registrationSerial = _nextSerial++;
  _colliders.push_back(&c);
  // Must precede Wanted, which takes the collision group from the body.
  c._body = FindBody(c);
  c._parentSeen = c.GetTransform().Parent();
  c._needsAttach = false;
  // Bodies pick their carriers, and carriers take their bodies, at the next sync.
  _attachPending = true;
  c.PrepareShape();
  // With no scene collider yet, Wanted answers Role::Static. The real role follows in Sync, once
  // the carriers have been picked.
  Wanted(c, _wanted);
  Create(c, _wanted);
}

void PhysicsSystem::Unregister(Collider& c) {
  if (!c._registered) return;
  // The velocity has to be read while the scene collider still exists, so this comes before
  // RemoveCollider. The next carrier then starts with it.
  if (Rigidbody* body = c._body.Get(); body != nullptr && body->_primary == &c) {
    CacheVelocity(*body);
    body->_primary = nullptr;
    _attachPending = true;
  }
  if (!c._id.IsNull()) _scene.RemoveCollider(c._id);
  c._id = {};
  // The recorded role has to match the scene: CarrierId trusts it, and a stale Dynamic would make
  // it return an id that is now null.
  c._applied.role = Role::Static;
  // The last entry fills the gap: removing B from {A, B, C} leaves {A, C}, with C's index now 1.
  // This changes the list order, which is why carriers are ranked by serial and not by position.
  Collider* last = _colliders.back();
  _colliders[c._registeredIndex] = last;
  last->_registeredIndex = c._registeredIndex;
  _colliders.pop_back();
  c._registered = false;
}

void PhysicsSystem::Register(Rigidbody& body) {
  if (body._registered) return;
  body._registered = true;
  body._registeredIndex = _bodies.size();
  // Serials start at 1, so a group can't be 0, which means "no group". A body keeps its group when
  // it is enabled again.
  if (body._group == 0) body._group = _nextSerial++;
  _bodies.push_back(&body);
  UpdateBodySettings(body);
  // Any collider at or below this object may now have a nearer body, so they all search again.
  _attachPending = _attachAll = true;
}

void PhysicsSystem::Unregister(Rigidbody& body) {
  if (!body._registered) return;
  // Must come before _primary is cleared, because the carrier is found through it.
  CacheVelocity(body);
  body._primary = nullptr;
  Rigidbody* last = _bodies.back();
  _bodies[body._registeredIndex] = last;
  last->_registeredIndex = body._registeredIndex;
  _bodies.pop_back();
  body._registered = false;
  // Colliders may still point at this body, whose _registeredIndex is now stale. The full search
  // replaces those pointers before PickSimulatedColliders uses the index.
  _attachPending = _attachAll = true;
}

// Takes the component out of the raw pointer lists before it goes, and retires a collider's key so
// that events still waiting for delivery no longer find it.
void PhysicsSystem::ComponentLeaving(Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    Unregister(*c);
    if (c->_key != 0) ReleaseKey(c->_key);
    c->_key = 0;
  } else if (auto* body = dynamic_cast<Rigidbody*>(&component)) {
    Unregister(*body);
  }
}

// Reuses a freed slot when there is one. Its generation was raised on release, so the new key
// differs from the earlier ones for that slot until the 32-bit counter wraps.
uint64_t PhysicsSystem::TakeKey(Collider& c) {
  uint32_t index;
  if (!_freeKeys.empty()) {
    index = _freeKeys.back();
    _freeKeys.pop_back();
  } else {
    index = uint32_t(_keys.size());
    _keys.emplace_back();
  }
  _keys[index].collider = &c;
  return MakeKey(index, _keys[index].generation);
}

void PhysicsSystem::ReleaseKey(uint64_t key) {
  // The cast keeps the low 32 bits, which are the slot index.
  KeySlot& slot = _keys[uint32_t(key)];
  slot.collider = nullptr;
  // Generation 0 would make key 0, which means "no key".
  if (++slot.generation == 0) slot.generation = 1;
  _freeKeys.push_back(uint32_t(key));
}

// Returns an empty Ref for an unknown or outdated key. Key 0 reads as slot 0 with generation 0,
// which no slot holds, so it is absent too.
Ref<Collider> PhysicsSystem::ColliderByKey(uint64_t key) const {
  uint32_t index = uint32_t(key);
  if (index >= _keys.size() || _keys[index].generation != uint32_t(key >> 32)) return {};
  return _keys[index].collider;
}

// ---- Attachments

Rigidbody* PhysicsSystem::FindBody(const Collider& c) {
  // Searches the collider's own object first and then its ancestors. A body that isn't registered
  // is passed over and the search goes on upwards, so a disabled body doesn't hide an enabled one
  // on a parent.
  const TypeInfo& bodyType = Rigidbody::StaticType();
  for (const Transform* t = &c.GetTransform(); t != nullptr; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      if (!component->GetType().IsA(bodyType)) continue;
      auto* body = static_cast<Rigidbody*>(component.get());
      if (body->_registered) return body;
    }
  }
  return nullptr;
}

void PhysicsSystem::ResolveAttachments() {
  if (!_attachPending) return;
  // Cleared before the work; a reparenting noticed later, in Sync, sets it again for the next
  // pass.
  _attachPending = false;
  for (Collider* c : _colliders) {
    if (!_attachAll && !c->_needsAttach) continue;
    c->_body = FindBody(*c);
    c->_needsAttach = false;
    c->_parentSeen = c->GetTransform().Parent();
  }
  _attachAll = false;
  // Runs after the loop, since ranking the candidates needs every collider's body to be settled.
  PickSimulatedColliders();
}

void PhysicsSystem::PickSimulatedColliders() {
  // One slot per body, indexed by _registeredIndex. A body left with nullptr has no usable
  // collider and ends up without a carrier.
  _bestCarrier.assign(_bodies.size(), nullptr);
  for (Collider* c : _colliders) {
    Rigidbody* body = c->_body.Get();
    if (body == nullptr || !CanCarryBody(*c)) continue;
    // Solid before trigger (a trigger carrier would fall through the floor), then on the
    // body's own object before its children, then the earliest enabled.
    auto rank = [body](const Collider* x) {
      // Tuples compare left to right and false sorts before true. A solid child collider with
      // serial 9 gives (false, true, 9) and beats a trigger on the body's own object with serial
      // 3, (true, false, 3).
      return std::tuple(x->isTrigger, &x->GetGameObject() != &body->GetGameObject(),
                        x->_registrationSerial);
    };
    Collider*& best = _bestCarrier[body->_registeredIndex];
    if (best == nullptr || rank(c) < rank(best)) best = c;
  }
  for (size_t i = 0; i < _bodies.size(); ++i) {
    Rigidbody& body = *_bodies[i];
    if (body._primary == _bestCarrier[i]) continue;
    // The body's motion passes to its new carrier.
    CacheVelocity(body);
    body._primary = _bestCarrier[i];
  }
}

// The shape kind comes from _applied, the last recorded request, while is2D is read from the live
// field.
bool PhysicsSystem::CanCarryBody(const Collider& c) {
  return !c.is2D && c._applied.shape.kind != ShapeKind::TriangleMesh;
}

// Kinematic covers two cases: the carrier of a kinematic body, and the other colliders of a body
// that someone else carries.
PhysicsSystem::Role PhysicsSystem::RoleOf(const Collider& c) {
  const Rigidbody* body = c._body.Get();
  if (body == nullptr || !CanCarryBody(c)) return Role::Static;
  return !body->_desc.isKinematic && body->_primary == &c ? Role::Dynamic : Role::Kinematic;
}

// Goes by the role last applied, not the one wanted. A carrier that was just picked therefore
// gives a null id until Sync has made its scene body.
ColliderId PhysicsSystem::CarrierId(const Rigidbody& body, bool dynamicOnly) const {
  const Collider* carrier = body._primary.Get();
  if (carrier == nullptr) return {};
  Role role = carrier->_applied.role;
  if (role == Role::Static || (dynamicOnly && role != Role::Dynamic)) return {};
  return carrier->_id;
}

// Without a dynamic carrier the stored velocity stays as it is, so a value cached earlier survives
// until a new carrier takes it over.
void PhysicsSystem::CacheVelocity(Rigidbody& body) {
  ColliderId id = CarrierId(body, true);
  if (id.IsNull()) return;
  body._velocity = _scene.GetVelocity(id);
  body._angularVelocity = _scene.GetAngularVelocity(id);
}

// ---- The fixed step

void PhysicsSystem::FixedStep() {
  // Write-back comes before the contacts so that handlers see the poses of this step. A transform
  // that a handler moves is then picked up by the next sync instead of being overwritten.
  SyncTransforms();
  _scene.Step(GetWorld().GetTime().FixedDeltaTime());
  WriteBackBodies();
  DeliverContacts();
}

void PhysicsSystem::SyncTransforms() {
  ApplyMoves();
  ResolveAttachments();
  for (Rigidbody* body : _bodies) UpdateBodySettings(*body);
  for (Collider* c : _colliders) Sync(*c);
  // Comes last because Sync may only just have given the carrier its dynamic scene body.
  ApplyForces();
}

// Position and rotation are separate optionals, so one can be requested without the other. Both
// are reset, so a request acts once.
void PhysicsSystem::ApplyMoves() {
  for (Rigidbody* body : _bodies) {
    if (body->_movePosition) body->GetTransform().SetPosition(*body->_movePosition);
    if (body->_moveRotation) body->GetTransform().SetRotation(*body->_moveRotation);
    body->_movePosition.reset();
    body->_moveRotation.reset();
  }
}

void PhysicsSystem::ApplyForces() {
  for (Rigidbody* body : _bodies) {
    ColliderId id = CarrierId(*body, true);
    if (!id.IsNull() && body->_force != Vec3(0.0f)) _scene.AddForce(id, body->_force);
    if (!id.IsNull() && body->_impulse != Vec3(0.0f)) _scene.AddImpulse(id, body->_impulse);
    // Cleared even when nothing took them: a force on a kinematic or uncarried body is dropped,
    // not saved for later.
    body->_force = Vec3(0.0f);
    body->_impulse = Vec3(0.0f);
  }
}

void PhysicsSystem::UpdateBodySettings(Rigidbody& body) {
  // The flags need no validation and are copied at every sync; the numbers below are examined only
  // when they change.
  body._desc.useGravity = body.useGravity;
  body._desc.isKinematic = body.isKinematic;
  if (body._settingsRead && Same(body.mass, body._seenMass) && Same(body.drag, body._seenDrag) &&
      Same(body.angularDrag, body._seenAngularDrag)) {
    return;
  }
  body._settingsRead = true;
  // Stored before validation, so a bad value isn't reported again at the next sync.
  body._seenMass = body.mass;
  body._seenDrag = body.drag;
  body._seenAngularDrag = body.angularDrag;
  Log& log = GetWorld().GetLog();
  if (body.mass > 0 && std::isfinite(body.mass)) {
    body._desc.mass = body.mass;
  } else {
    log.Error("Physics: Rigidbody on '{}': mass {} must be positive and finite; keeping {}",
              body.Name(), body.mass, body._desc.mass);
  }
  // The two drags are accepted or refused together: a bad angularDrag also holds back a good new
  // drag. Mass is judged separately.
  if (UsableDrag(body.drag) && UsableDrag(body.angularDrag)) {
    body._desc.linearDamping = DampingOf(body.drag);
    body._desc.angularDamping = DampingOf(body.angularDrag);
  } else {
    log.Error(
        "Physics: Rigidbody on '{}': drag {} and angularDrag {} must be finite and not "
        "negative; keeping the last usable ones",
        body.Name(), body.drag, body.angularDrag);
  }
}

void PhysicsSystem::Wanted(Collider& c, Applied& wanted) const {
  wanted.shape = c.ShapeFromFields();
  const Transform& t = c.GetTransform();
  wanted.center = c.center;
  wanted.scale = t.LossyScale();
  wanted.layer = c.GetGameObject().Layer();
  wanted.isTrigger = c.isTrigger;
  wanted.is2D = c.is2D;
  wanted.position = t.Position();
  wanted.rotation = t.Rotation();
  const Rigidbody* body = c._body.Get();
  // Given whatever the role is, so a triangle mesh that stays static still shares its body's
  // group.
  wanted.group = body != nullptr ? body->_group : 0;
  // The role is held at Static until a scene collider exists, because a rigid body can only be
  // added to one.
  wanted.role = c._id.IsNull() ? Role::Static : RoleOf(c);
  if (wanted.role == Role::Dynamic) {
    wanted.body = body->_desc;
  } else if (wanted.role == Role::Kinematic) {
    // Leaves out the body's own mass and damping. Kinematic parts thus compare equal when those
    // change, and ApplyRole has nothing to do.
    wanted.body = RigidBodyDesc{.isKinematic = true};
  } else {
    wanted.body = RigidBodyDesc{};
  }
}

// An empty string means the shape can be used. Problems with the component's own fields take
// precedence over those of shape and scale.
std::string PhysicsSystem::DescribeProblem(Collider& c, const Applied& wanted) const {
  if (std::string problem = c.DescribeFieldProblem(); !problem.empty()) return problem;
  return wanted.is2D ? Describe2DShapeProblem(wanted.shape, wanted.scale)
                     : DescribeShapeProblem(wanted.shape, wanted.scale);
}

void PhysicsSystem::Create(Collider& c, const Applied& wanted) {
  // Remembered even when refused, so that a bad value is reported once.
  c._applied = wanted;
  // A new scene collider has no rigid body yet. ApplyRole compares against this to see that one
  // must be added.
  c._applied.role = Role::Static;
  c._id = {};
  // Having no shape yet is not an error, so nothing is logged.
  if (!c.HasShape()) return;
  if (std::string problem = DescribeProblem(c, wanted); !problem.empty()) {
    GetWorld().GetLog().Error("Physics: {} is left out of the physics world: {}", Describe(c),
                              problem);
    return;
  }
  ColliderDesc desc;
  desc.shape = wanted.shape;
  desc.pose = {wanted.position, wanted.rotation};
  desc.center = wanted.center;
  desc.scale = wanted.scale;
  desc.layer = wanted.layer;
  desc.isTrigger = wanted.isTrigger;
  // Without a body it is static; with one the body decides.
  desc.isStatic = true;
  desc.is2D = wanted.is2D;
  // Scene events carry this value back, and ColliderByKey turns it into the component again.
  desc.userData = c._key;
  desc.group = wanted.group;
  c._id = _scene.CreateCollider(desc);
}

void PhysicsSystem::Sync(Collider& c) {
  // A reparented collider looks for its body again at the next sync.
  if (c.GetTransform().Parent() != c._parentSeen) {
    c._needsAttach = true;
    _attachPending = true;
  }
  // Scratch shared by all colliders, so its content holds only until the next Register or Sync.
  Applied& wanted = _wanted;
  Wanted(c, wanted);
  Applied& have = c._applied;
  bool shapeChanged = !SameShape(wanted.shape, have.shape) || !Same(wanted.scale, have.scale);
  bool moved = !Same(wanted.position, have.position) || !Same(wanted.rotation, have.rotation);
  if (c._id.IsNull() || wanted.is2D != have.is2D) {
    // Refused before, or moving between the 2D and 3D worlds: made anew once what was
    // refused may have changed (a bad shape is not retried at every move).
    bool retry =
        shapeChanged || wanted.is2D != have.is2D ||
        ((moved || !Same(wanted.center, have.center)) && DescribeProblem(c, wanted).empty());
    // A refused collider that merely moves is tried again only if its problem has gone. A changed
    // shape or scale is tried regardless, so a new bad value gets its own report.
    if (!retry) return;
    if (!c._id.IsNull()) _scene.RemoveCollider(c._id);
    Create(c, wanted);
    if (c._id.IsNull()) return;
    // Create stored Static because Wanted ran without an id. Asking again now yields the true
    // role.
    Wanted(c, wanted);  // now with its body
    ApplyRole(c, wanted);
    return;
  }
  if (shapeChanged) {
    if (std::string problem = DescribeProblem(c, wanted); !problem.empty()) {
      GetWorld().GetLog().Error("Physics: {} keeps its last good shape: {}", Describe(c), problem);
    } else {
      if (!SameShape(wanted.shape, have.shape)) _scene.SetShape(c._id, wanted.shape);
      if (!Same(wanted.scale, have.scale)) _scene.SetScale(c._id, wanted.scale);
    }
    // Recorded even when refused, so the same bad shape isn't reported at the next sync.
    have.shape = wanted.shape;
    have.scale = wanted.scale;
  }
  if (!Same(wanted.center, have.center)) _scene.SetCenter(c._id, wanted.center);
  if (wanted.layer != have.layer) _scene.SetLayer(c._id, wanted.layer);
  if (wanted.isTrigger != have.isTrigger) _scene.SetTrigger(c._id, wanted.isTrigger);
  if (wanted.group != have.group) _scene.SetGroup(c._id, wanted.group);
  have.center = wanted.center;
  have.group = wanted.group;
  have.layer = wanted.layer;
  have.isTrigger = wanted.isTrigger;
  ApplyRole(c, wanted);
  // The pose follows the role change, so it reaches the collider in its new role. For a dynamic
  // carrier nothing code left alone counts as moved, because WriteBackBodies recorded its
  // transform.
  if (moved) _scene.SetPose(c._id, wanted.position, wanted.rotation);
  have.position = wanted.position;
  have.rotation = wanted.rotation;
}

void PhysicsSystem::ApplyRole(Collider& c, const Applied& wanted) {
  Applied& have = c._applied;
  // Body settings mean nothing to a static collider, so they aren't compared for one.
  if (wanted.role == have.role &&
      (wanted.role == Role::Static || SameBody(wanted.body, have.body))) {
    return;
  }
  Rigidbody* body = c._body.Get();
  if (wanted.role == have.role) {
    // The same dynamic body with new settings.
    if (!Same(wanted.body.mass, have.body.mass)) _scene.SetMass(c._id, wanted.body.mass);
    if (wanted.body.useGravity != have.body.useGravity) {
      _scene.SetUseGravity(c._id, wanted.body.useGravity);
    }
    if (!Same(wanted.body.linearDamping, have.body.linearDamping) ||
        !Same(wanted.body.angularDamping, have.body.angularDamping)) {
      _scene.SetDamping(c._id, wanted.body.linearDamping, wanted.body.angularDamping);
    }
  } else {
    // Still being the primary means the body itself stopped being dynamic, so its motion ends. A
    // collider that lost its place to another carrier skips this, which leaves the cached velocity
    // for the successor.
    bool turnedKinematic = have.role == Role::Dynamic && body != nullptr && body->_primary == &c;
    if (turnedKinematic) {
      body->_velocity = Vec3(0.0f);
      body->_angularVelocity = Vec3(0.0f);
    }
    // Going between Dynamic and Kinematic replaces the scene body: the old one is removed first,
    // then one is added with the new settings.
    if (have.role != Role::Static) _scene.RemoveRigidBody(c._id);
    if (wanted.role != Role::Static) _scene.AddRigidBody(c._id, wanted.body);
    if (wanted.role == Role::Dynamic && body != nullptr) {
      // The new scene body takes up the velocity saved by CacheVelocity, so a change of carrier
      // doesn't stop the motion.
      _scene.SetVelocity(c._id, body->_velocity);
      _scene.SetAngularVelocity(c._id, body->_angularVelocity);
    }
  }
  have.role = wanted.role;
  have.body = wanted.body;
}

void PhysicsSystem::WriteBackBodies() {
  for (Rigidbody* body : _bodies) {
    // Dynamic carriers only: kinematic ones take their pose from the transforms, not the other way
    // round.
    ColliderId id = CarrierId(*body, true);
    std::optional<Pose> pose = id.IsNull() ? std::nullopt : _scene.GetPose(id);
    if (!pose) continue;
    Collider* carrier = body->_primary.Get();
    Transform& bodyTransform = body->GetTransform();
    Transform& carrierTransform = carrier->GetTransform();
    if (&bodyTransform == &carrierTransform) {
      bodyTransform.SetPositionAndRotation(pose->position, pose->rotation);
    } else {
      // The carrier keeps its place on the body: move the body so the carrier lands on the pose.
      Quat toBody = glm::inverse(bodyTransform.Rotation());
      Quat relativeRotation = toBody * carrierTransform.Rotation();
      // The carrier's offset in the body's frame. With an unrotated body at (0,0,0) and carrier at
      // (0,1,0), this is (0,1,0).
      Vec3 relativePosition = toBody * (carrierTransform.Position() - bodyTransform.Position());
      // Solves body * relative = pose for the body's rotation. Normalizing keeps rounding errors
      // from building up over many steps.
      Quat rotation = glm::normalize(pose->rotation * glm::inverse(relativeRotation));
      // With the offset (0,1,0), a pose at (3,5,0) without rotation puts the body at (3,4,0). If
      // the pose is turned 90 degrees about z, the offset becomes (-1,0,0) and the body goes to
      // (4,5,0).
      bodyTransform.SetPositionAndRotation(pose->position - rotation * relativePosition, rotation);
    }
    // What the transform reads now is what the scene has: not a move by code.
    carrier->_applied.position = carrierTransform.Position();
    // Read back from the transform instead of copied from the pose, because the comparison in Sync
    // is bitwise and rounding on the way through would look like a move.
    carrier->_applied.rotation = carrierTransform.Rotation();
  }
}

// ---- Contacts

void PhysicsSystem::DeliverContacts() {
  // Copied first: handlers may change the scene.
  std::span<const TriggerEvent> triggers = _scene.TriggerEvents();
  _triggerEvents.assign(triggers.begin(), triggers.end());
  _collisionEvents.clear();
  _contactPoints.clear();
  for (const CollisionEvent& e : _scene.CollisionEnterEvents()) {
    // Keeps an offset and a count instead of a span, since _contactPoints may reallocate as it
    // grows. Events with 2 and 3 points get offsets 0 and 2.
    _collisionEvents.push_back(
        {e.userDataA, e.userDataB, _contactPoints.size(), e.points.size(), e.relativeVelocity});
    _contactPoints.insert(_contactPoints.end(), e.points.begin(), e.points.end());
  }
  for (const TriggerEvent& e : _triggerEvents) DeliverTrigger(e);
  for (const CollisionCopy& e : _collisionEvents) DeliverCollision(e);
}

void PhysicsSystem::DeliverTrigger(const TriggerEvent& e) {
  Ref<Collider> trigger = ColliderByKey(e.triggerUserData);
  Ref<Collider> other = ColliderByKey(e.otherUserData);
  // Enter and stay handlers take a Collider reference and so need both sides; exit passes a Ref,
  // which may be empty.
  if (e.kind != TriggerEventKind::Exit && (!trigger || !other)) return;
  auto deliver = [&](const Ref<Collider>& self, const Ref<Collider>& to) {
    if (!self) return;
    ForEachReceiver(*self, [&](Component& receiver) {
      if (e.kind == TriggerEventKind::Exit) {
        receiver.OnTriggerExit(to);
      } else if (Collider* seen = to.Get()) {
        // The other side is looked up again for each receiver, because an earlier handler may have
        // destroyed it.
        if (e.kind == TriggerEventKind::Enter) {
          receiver.OnTriggerEnter(*seen);
        } else {
          receiver.OnTriggerStay(*seen);
        }
      }
    });
  };
  deliver(trigger, other);
  deliver(other, trigger);
}

void PhysicsSystem::DeliverCollision(const CollisionCopy& e) {
  Ref<Collider> a = ColliderByKey(e.keyA);
  Ref<Collider> b = ColliderByKey(e.keyB);
  if (!a || !b) return;
  FillCollision(a, b, e, true);
  ForEachReceiver(*a, [&](Component& receiver) { receiver.OnCollisionEnter(_collision); });
  // _collision is shared scratch, so it is refilled from b's point of view after a's receivers
  // have run.
  FillCollision(b, a, e, false);
  ForEachReceiver(*b, [&](Component& receiver) { receiver.OnCollisionEnter(_collision); });
}

void PhysicsSystem::FillCollision(const Ref<Collider>& self, const Ref<Collider>& other,
                                  const CollisionCopy& e, bool selfIsA) {
  _collision.collider = other;
  _collision.rigidbody = other ? other->_body : Ref<Rigidbody>();
  _collision.thisCollider = self;
  auto first = _contactPoints.begin() + std::ptrdiff_t(e.firstPoint);
  _collision.contacts.assign(first, first + std::ptrdiff_t(e.pointCount));
  // The scene's normals point from b towards a.
  if (!selfIsA) {
    for (ContactPoint& p : _collision.contacts) p.normal = -p.normal;
  }
  // Gives the velocity of self relative to the other side. If a moves at (2,0,0) and b rests, a is
  // told (2,0,0) and b is told (-2,0,0).
  _collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
}

template <class Send>
void PhysicsSystem::ForEachReceiver(const Collider& c, Send&& send) {
  GameObject& own = c.GetGameObject();
  const Rigidbody* body = c._body.Get();
  GameObject* bodyObject = body != nullptr ? &body->GetGameObject() : nullptr;
  SendToObject(own, send);
  // A body on the collider's own object was served by the call above; without this check its
  // components would hear of the event twice.
  if (bodyObject != nullptr && bodyObject != &own) SendToObject(*bodyObject, send);
}

// The buffer grows but doesn't shrink. The span points into it, so a later call that asks for more
// may invalidate an earlier span.
std::span<ColliderId> PhysicsSystem::QueryIds(size_t count) {
  if (_queryIds.size() < count) _queryIds.resize(count);
  return std::span(_queryIds).first(count);
}

std::string PhysicsSystem::Describe(const Collider& c) const {
  return fmt::format("{} on '{}'", c.GetType().Name(), c.Name());
}

}  // namespace engine
