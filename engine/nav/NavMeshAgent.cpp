/*
 * Walks an object by steering a crowd agent and copying the result to the transform. JoinCrowd
 * keeps the crowd and tries to place the agent; after that BeforeStep hands changed settings and
 * moves made in code to the crowd, and AfterStep brings position and heading back. A set _crowd
 * with an invalid _id means there is a mesh but the agent is not on it, so the game's calls test
 * IsOnNavMesh before they use the id. The wanted point stays in _destination so that it can be
 * planned again after a join or a move.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObjectPath.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

SKEETER_REGISTER(NavMeshAgent) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("destinationSnapRadius", &NavMeshAgent::destinationSnapRadius)
      .Method("ResetPath", &NavMeshAgent::ResetPath)
      .Method("SetStopped", &NavMeshAgent::SetStopped);
}

namespace {

// A transform further than this from where the agent put it was moved by someone else.
constexpr float kMovedTolerance = 1e-3f;
// In m/s across the ground. Below it the direction of the velocity says too little to turn by.
constexpr float kFacingMinSpeed = 0.05f;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// With == a NaN would differ from itself for ever. Bits also tell 0.0 from -0.0, which costs no
// more than one extra send.
bool SameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Bit by bit, so that settings the crowd refused (a NaN speed) are not sent every frame.
bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return SameBits(a.radius, b.radius) && SameBits(a.height, b.height) &&
         SameBits(a.speed, b.speed) && SameBits(a.acceleration, b.acceleration) &&
         SameBits(a.angularSpeed, b.angularSpeed) &&
         SameBits(a.stoppingDistance, b.stoppingDistance) && SameBits(a.baseOffset, b.baseOffset) &&
         a.obstacleAvoidance == b.obstacleAvoidance && a.avoidancePriority == b.avoidancePriority &&
         a.areaMask == b.areaMask && a.autoBraking == b.autoBraking;
}

}  // namespace

// Settings without a field in the component, such as obstacleAvoidance, keep their NavAgentParams
// default.
NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.angularSpeed = angularSpeed;
  p.stoppingDistance = stoppingDistance;
  p.baseOffset = baseOffset;
  p.avoidancePriority = avoidancePriority;
  p.areaMask = areaMask;
  p.autoBraking = autoBraking;
  return p;
}

void NavMeshAgent::OnEnable() {
  GetWorld().GetSystem<NavigationSystem>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  // Enabling again therefore does not resume the old walk, whereas _stopped is kept and applied at
  // the next join.
  _hasDestination = false;
  GetWorld().GetSystem<NavigationSystem>().RemoveAgent(*this);
}

// ---- Joining and leaving the crowd

void NavMeshAgent::JoinCrowd(NavCrowd& crowd) {
  // Kept even if the placement below fails, since BeforeStep and Warp then try again with it.
  _crowd = &crowd;
  _offMeshReported = false;
  TryJoin(crowd);
}

// Does not touch _hasDestination, so a walk under way is planned again when the agent joins its
// next crowd.
void NavMeshAgent::LeaveCrowd() {
  if (_crowd) _crowd->RemoveAgent(_id);
  _crowd = nullptr;
  _id = {};
  _offMesh = false;
}

// The mesh is searched at the feet: with a baseOffset of 1, a transform at y = 1 is looked up at y
// = 0.
bool NavMeshAgent::NearMesh(Vec3 position) const {
  const NavMesh* mesh = GetWorld().GetSystem<NavigationSystem>().Mesh();
  Vec3 feet = position - kUp * baseOffset;
  return mesh && mesh->FindNearestPoint(feet, NavCrowd::kPlacementRadius, areaMask).has_value();
}

bool NavMeshAgent::TryJoin(NavCrowd& crowd) {
  Vec3 position = GetTransform().Position();
  _sentParams = Params();
  // Marked as off the mesh before the attempt, so that both failure returns leave the place noted
  // for BeforeStep; success clears it.
  _offMesh = true;
  _offMeshAt = position;
  if (!NearMesh(position)) {
    ReportOffMesh("cannot be placed");
    return false;
  }
  _id = crowd.AddAgent(position, _sentParams);
  if (!crowd.IsValid(_id)) return false;  // the crowd said why (settings, full)
  _offMesh = false;
  _offMeshReported = false;
  // A new crowd agent knows nothing of an earlier SetStopped.
  if (_stopped) crowd.Stop(_id);
  // Sets _written to the placed position; with a stale value the next BeforeStep would take the
  // difference for a move made in code.
  FollowCrowd();
  if (_hasDestination) Plan(_destination);
  return true;
}

// Logs once until a join, a warp or a new crowd clears the flag; otherwise an object moving about
// off the mesh would log at each retry.
void NavMeshAgent::ReportOffMesh(const char* what) {
  if (_offMeshReported) return;
  _offMeshReported = true;
  Vec3 p = GetTransform().Position();
  GetWorld().GetLog().Error(
      "NavMeshAgent on '{}' {}: no navigation mesh within {} m of ({}, {}, {}) (base offset "
      "{}); it joins once moved there, warped or enabled again",
      NavObjectPath(GetGameObject()), what, NavCrowd::kPlacementRadius, p.x, p.y, p.z, baseOffset);
}

// ---- Each frame, from the NavigationSystem

void NavMeshAgent::BeforeStep(NavCrowd& crowd) {
  Vec3 now = GetTransform().Position();
  if (!IsOnNavMesh()) {
    // TryJoin notes the new place, so an object that stays still costs no mesh search each frame.
    if (_offMesh && glm::distance(now, _offMeshAt) > kMovedTolerance) TryJoin(crowd);
    return;
  }
  // Sent first, so that a warp or a plan below already uses the new settings.
  SendParams();
  if (glm::distance(now, _written) <= kMovedTolerance) return;
  // Moved in code: the crowd agent goes there too and walks on from there.
  bool walking = crowd.HasPath(_id);
  if (!crowd.Warp(_id, now)) return;  // the crowd warned; the object goes back
  // Plans to the point the game asked for, not to the mesh point it was moved to earlier.
  if (walking) Plan(_destination);
  FollowCrowd();
}

void NavMeshAgent::AfterStep(float dt) {
  if (!IsOnNavMesh()) return;
  FollowCrowd();
  if (updateRotation) TurnTowards(_crowd->Velocity(_id), dt);
}

void NavMeshAgent::SendParams() {
  NavAgentParams params = Params();
  if (SameParams(params, _sentParams)) return;
  // Stored even if the crowd refuses, so the error appears once per change and not every frame.
  _sentParams = params;
  if (!_crowd->SetParams(_id, params)) {
    GetWorld().GetLog().Error("NavMeshAgent on '{}': keeps its previous settings (see above)",
                              NavObjectPath(GetGameObject()));
  }
}

void NavMeshAgent::FollowCrowd() {
  Transform& transform = GetTransform();
  transform.SetPosition(_crowd->Position(_id));
  // Read back from the transform, so that any rounding in SetPosition is already in the value
  // BeforeStep compares with.
  _written = transform.Position();
}

void NavMeshAgent::TurnTowards(Vec3 velocity, float dt) {
  Vec2 flat(velocity.x, velocity.z);
  // The negated test also stops a NaN, and a negative speed would give clamp a lower bound above
  // its upper one.
  if (glm::length(flat) < kFacingMinSpeed || !(angularSpeed > 0.0f)) return;
  Transform& transform = GetTransform();
  Quat rotation = transform.Rotation();
  Vec3 forward = rotation * kForward;
  // Looking straight up or down leaves no heading to turn from.
  if (std::hypot(forward.x, forward.z) < 1e-3f) return;
  float current = std::atan2(forward.x, forward.z);
  float wanted = std::atan2(flat.x, flat.y);
  // Takes the short way round: from 170 to -170 degrees the difference of -340 becomes 20.
  float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
  // At 120 deg/s and a step of 0.1 s the turn is at most 12 degrees.
  float maxTurn = glm::radians(angularSpeed) * dt;
  turn = std::clamp(turn, -maxTurn, maxTurn);
  // Multiplied from the left, the turn is about the world's up axis and keeps any pitch or roll.
  transform.SetRotation(glm::angleAxis(turn, kUp) * rotation);
}

// ---- The game's side

bool NavMeshAgent::Plan(Vec3 point) {
  bool planned = _crowd->SetDestination(_id, point, destinationSnapRadius);
  _status = _crowd->PathStatus(_id);
  _planFailed = !planned;
  // A point that failed is not tried again at a later join.
  if (!planned) _hasDestination = false;
  return planned;
}

bool NavMeshAgent::SetDestination(Vec3 point) {
  if (!IsFinite(point)) {
    GetWorld().GetLog().Error("NavMeshAgent on '{}': destination ({}, {}, {}) is not finite",
                              NavObjectPath(GetGameObject()), point.x, point.y, point.z);
    // ResetPath clears _planFailed, so the failure is recorded after it.
    ResetPath();
    _status = NavPathStatus::Invalid;
    _planFailed = true;
    return false;
  }
  if (!IsActiveAndEnabled()) {
    GetWorld().GetLog().Error("NavMeshAgent on '{}': SetDestination while disabled or inactive",
                              NavObjectPath(GetGameObject()));
    return false;
  }
  _destination = point;
  if (!_crowd) {  // no mesh yet: planned once one is built
    _hasDestination = true;
    return true;
  }
  if (!IsOnNavMesh()) {
    ReportOffMesh("cannot walk to a destination");
    _planFailed = true;
    return false;
  }
  _hasDestination = true;
  // A changed areaMask must reach the crowd before the path is planned, not at the next step.
  SendParams();
  return Plan(point);
}

Vec3 NavMeshAgent::Destination() const {
  if (IsOnNavMesh()) {
    if (auto onMesh = _crowd->Destination(_id)) return *onMesh;
  }
  return _hasDestination ? _destination : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
  _hasDestination = false;
  _planFailed = false;
  if (IsOnNavMesh()) _crowd->ResetPath(_id);
}

bool NavMeshAgent::HasPath() const {
  return IsOnNavMesh() && _crowd->HasPath(_id);
}

bool NavMeshAgent::PathPending() const {
  return _hasDestination && !_crowd && IsActiveAndEnabled();
}

NavPathStatus NavMeshAgent::PathStatus() const {
  return _status;
}

float NavMeshAgent::RemainingDistance() const {
  // Tested first, because a missing path otherwise reads as 0, which looks like arrival.
  if (_planFailed) return std::numeric_limits<float>::infinity();
  if (IsOnNavMesh()) return _crowd->RemainingDistance(_id);
  return PathPending() ? glm::distance(GetTransform().Position(), _destination) : 0.0f;
}

bool NavMeshAgent::HasArrived() const {
  return IsOnNavMesh() && _crowd->HasArrived(_id);
}

void NavMeshAgent::SetStopped(bool stopped) {
  // Remembered off the mesh too; TryJoin passes it on.
  _stopped = stopped;
  if (!IsOnNavMesh()) return;
  if (stopped)
    _crowd->Stop(_id);
  else
    _crowd->Resume(_id);
}

Vec3 NavMeshAgent::Velocity() const {
  return IsOnNavMesh() ? _crowd->Velocity(_id) : Vec3(0.0f);
}

void NavMeshAgent::SetVelocity(Vec3 velocity) {
  if (!IsFinite(velocity)) {
    GetWorld().GetLog().Error("NavMeshAgent on '{}': velocity ({}, {}, {}) is not finite",
                              NavObjectPath(GetGameObject()), velocity.x, velocity.y, velocity.z);
    return;
  }
  if (IsOnNavMesh()) _crowd->SetVelocity(_id, velocity);
}

bool NavMeshAgent::Warp(Vec3 point) {
  if (!IsFinite(point)) {
    GetWorld().GetLog().Error("NavMeshAgent on '{}': cannot warp to ({}, {}, {}), not finite",
                              NavObjectPath(GetGameObject()), point.x, point.y, point.z);
    return false;
  }
  _hasDestination = false;
  _planFailed = false;
  if (IsOnNavMesh()) {
    if (!_crowd->Warp(_id, point)) return false;  // the crowd warned; it stays
    _status = _crowd->PathStatus(_id);
    FollowCrowd();
    return true;
  }
  // TryJoin takes its position from the transform, so the move has to come first.
  GetTransform().SetPosition(point);
  if (!_crowd) return true;  // joins there once enabled or once a mesh is built
  _offMeshReported = false;
  return TryJoin(*_crowd);
}

bool NavMeshAgent::IsOnNavMesh() const {
  return _crowd && _crowd->IsValid(_id);
}

}  // namespace engine
