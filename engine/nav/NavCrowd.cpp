/*
 * Walks agents over a navigation mesh with Detour's crowd, behind handles that go stale on
 * removal. An agent keeps its slot in _agents for life, but has a crowd index only while enabled;
 * _slotOfCrowdIndex leads back from that index to the slot. SetDestination plans the path at once
 * and gives it to Detour as a corridor. Update then caps speeds, lets Detour move everyone, and
 * afterwards settles arrivals, standoffs and facing. Positions passed in and out include the base
 * offset, while those kept inside lie on the mesh.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "poly refs are 32-bit");

constexpr int kMaxPathPolys = 1024;
constexpr int kCorridorPolys = 256;  // what dtCrowd gives each agent's corridor
constexpr int kRemainingCorners = 64;
constexpr float kFacingMinSpeed = 0.05f;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 ToVec3(const float* p) {
  return {p[0], p[1], p[2]};
}

// Drops the height, so the y of the result is the world's z.
Vec2 Flat(const float* p) {
  return {p[0], p[2]};
}

// Sampling presets for Low, Medium, Good and High, as in Recast's demo.
void SetUpAvoidance(dtCrowd& crowd) {
  struct Preset {
    unsigned char divs, rings, depth;
  };
  const Preset presets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    // Starts from Detour's own settings and changes four fields. The index is the avoidance level
    // less one, as ToDetour computes it: Medium is 2, so it uses preset 1, {5, 2, 2}.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(i);
    params.velBias = 0.5f;
    params.adaptiveDivs = presets[i].divs;
    params.adaptiveRings = presets[i].rings;
    params.adaptiveDepth = presets[i].depth;
    crowd.setObstacleAvoidanceParams(i, &params);
  }
}

// The rest of the path, when the corners Detour found this frame reach its end.
bool KnownRemaining(const dtCrowdAgent& ag, float& remaining) {
  // False means that the distance is not known, not that it is long; `remaining` is then left
  // unset. This is the case while Detour is still planning and while the agent steps aside on a
  // velocity.
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  // FollowPath clears the corners, so there are none until the next crowd update finds them.
  if (ag.ncorners == 0) {
    // Within one convex poly the straight line is the path.
    if (ag.corridor.getPathCount() != 1) return false;
    remaining = dtVdist(ag.npos, ag.corridor.getTarget());
    return true;
  }
  // Detour keeps only the next few corners. Without the end flag on the last one the path goes on
  // beyond them, and their sum would be too short.
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
  remaining = dtVdist(ag.npos, ag.cornerVerts);
  for (int i = 1; i < ag.ncorners; ++i)
    remaining += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
  return true;
}

float ArrivalDistance(const NavAgentParams& params) {
  // With a stopping distance of 0 an agent would have to hit the target exactly, so the tolerance
  // is the least distance that counts.
  return std::max(params.stoppingDistance, NavCrowd::kArrivalTolerance);
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, Log& log, int maxAgents)
    : _mesh(mesh), _log(log), _maxAgents(std::clamp(maxAgents, 1, 4096)) {
  // Detour scales its neighbour grid and its search box for placing agents by this radius, so it
  // does not go below 0.5 even for a thin agent.
  float maxRadius = std::max(0.5f, mesh.AgentShape().radius);
  _crowd = dtAllocCrowd();
  if (!_crowd || !_crowd->init(_maxAgents, maxRadius, mesh.DetourMesh())) {
    _log.Error("navigation crowd: could not set up room for {} agents", _maxAgents);
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    return;
  }
  SetUpAvoidance(*_crowd);
  // Filter 0 walks all areas. FilterSlot falls back on it when the filters run out, so it has to
  // stay the first.
  _filterMasks.push_back(kNavAllAreas);
  _crowd->getEditableFilter(0)->setIncludeFlags(NavPolyFlagsForMask(kNavAllAreas));
  _slotOfCrowdIndex.assign(_maxAgents, -1);
}

NavCrowd::~NavCrowd() {
  dtFreeCrowd(_crowd);
}

// Null for a handle that was never given out, whose agent is removed, or whose slot has passed to
// a newer agent. The pointer leads into a vector that AddAgent may grow, so it must not be kept
// across that call.
NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
  if (id.index >= _agents.size()) return nullptr;
  Agent& agent = _agents[id.index];
  return agent.alive && agent.generation == id.generation ? &agent : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
  return const_cast<NavCrowd*>(this)->Find(id);
}

// Null while the agent is disabled, as it then has no place in the crowd.
dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const {
  return agent.crowdIndex >= 0 ? _crowd->getEditableAgent(agent.crowdIndex) : nullptr;
}

bool NavCrowd::IsValid(NavAgentId id) const {
  return Find(id) != nullptr;
}

bool NavCrowd::CheckParams(const NavAgentParams& p) {
  // Needed besides the range checks below: every comparison with NaN is false, so NaN would pass
  // them.
  bool finite = std::isfinite(p.radius) && std::isfinite(p.height) && std::isfinite(p.speed) &&
                std::isfinite(p.acceleration) && std::isfinite(p.angularSpeed) &&
                std::isfinite(p.stoppingDistance) && std::isfinite(p.baseOffset);
  if (!finite || p.radius <= 0.0f || p.height <= 0.0f || p.speed < 0.0f || p.acceleration < 0.0f ||
      p.angularSpeed < 0.0f || p.stoppingDistance < 0.0f) {
    _log.Error(
        "navigation crowd: agent settings out of range (radius {}, height {}, speed {}, "
        "acceleration {}, angular speed {}, stopping distance {}, base offset {}); all must be "
        "finite, radius and height above 0, the others but the base offset at least 0",
        p.radius, p.height, p.speed, p.acceleration, p.angularSpeed, p.stoppingDistance,
        p.baseOffset);
    return false;
  }
  // ToDetour turns this value into a preset index, so a number cast into the enum from outside its
  // range has to stop here.
  int avoidance = static_cast<int>(p.obstacleAvoidance);
  if (avoidance < static_cast<int>(NavAvoidance::None) ||
      avoidance > static_cast<int>(NavAvoidance::High)) {
    _log.Error("navigation crowd: obstacle avoidance {} is not one of None to High", avoidance);
    return false;
  }
  return true;
}

// Agents with the same mask share a filter. Slots are not given back when their agents go, so the
// limit counts the different masks seen over the crowd's life, not those in use at one time.
int NavCrowd::FilterSlot(int areaMask) {
  for (size_t i = 0; i < _filterMasks.size(); ++i) {
    if (_filterMasks[i] == areaMask) return static_cast<int>(i);
  }
  if (_filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    _log.Warning("navigation crowd: more than {} area masks in use; mask {} walks all areas",
                 DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask);
    return 0;
  }
  int slot = static_cast<int>(_filterMasks.size());
  _filterMasks.push_back(areaMask);
  _crowd->getEditableFilter(slot)->setIncludeFlags(NavPolyFlagsForMask(areaMask));
  return slot;
}

// Not a pure conversion: it may claim a new filter slot for the area mask. It also sets maxSpeed
// to the full speed, so a cap on an agent already in the crowd has to be applied again afterwards.
dtCrowdAgentParams NavCrowd::ToDetour(const NavAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.acceleration;
  d.maxSpeed = p.speed;
  // Both ranges grow with the agent: a radius of 0.4 looks for neighbours within 4.8 m and for
  // shortcuts within 12 m.
  d.collisionQueryRange = p.radius * 12.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // No separation: it pushes agents apart from metres away and can cancel the pull of a goal
  // next to another agent for good. Avoidance and Detour's overlap fix keep them apart.
  if (p.obstacleAvoidance != NavAvoidance::None) {
    d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.obstacleAvoidance) - 1);
  }
  d.queryFilterType = static_cast<unsigned char>(FilterSlot(p.areaMask));
  return d;
}

// Puts the agent on the mesh near the given point; on false it is left outside the crowd. The
// agent must be an element of _agents, because its slot is worked out from its address.
bool NavCrowd::JoinCrowd(Agent& agent, Vec3 meshPosition) {
  dtCrowdAgentParams params = ToDetour(agent.params);
  int index = _crowd->addAgent(&meshPosition.x, &params);
  if (index < 0) {
    _log.Error("navigation crowd: full ({} agents)", _maxAgents);
    return false;
  }
  // Detour hands out an index even when it finds no poly under the agent, and marks the state
  // instead. Such an agent could not move, so its place is given back.
  if (_crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
    _crowd->removeAgent(index);
    _log.Error("navigation crowd: no mesh under ({}, {}, {})", meshPosition.x, meshPosition.y,
               meshPosition.z);
    return false;
  }
  agent.crowdIndex = index;
  agent.meshPosition = ToVec3(_crowd->getAgent(index)->npos);
  _slotOfCrowdIndex[index] = static_cast<int>(&agent - _agents.data());
  return true;
}

void NavCrowd::LeaveCrowd(Agent& agent) {
  if (agent.crowdIndex < 0) return;
  // Read before the removal: this is what Position reports for a disabled agent, and where
  // SetEnabled puts it back.
  agent.meshPosition = ToVec3(_crowd->getAgent(agent.crowdIndex)->npos);
  _crowd->removeAgent(agent.crowdIndex);
  _slotOfCrowdIndex[agent.crowdIndex] = -1;
  agent.crowdIndex = -1;
}

NavAgentId NavCrowd::AddAgent(Vec3 position, const NavAgentParams& params) {
  if (!_crowd || !CheckParams(params)) return {};
  if (!IsFinite(position)) {
    _log.Error("navigation crowd: cannot add an agent at a position that is not finite");
    return {};
  }
  // The offset is taken off here and added again in Position: at height 1.0 with an offset of 0.2,
  // the mesh is searched around 0.8.
  Vec3 feet = position - kUp * params.baseOffset;
  auto onMesh = _mesh.FindNearestPoint(feet, kPlacementRadius, params.areaMask);
  if (!onMesh) {
    _log.Error("navigation crowd: no mesh within {} m of ({}, {}, {}) to place an agent on",
               kPlacementRadius, feet.x, feet.y, feet.z);
    return {};
  }
  uint32_t index;
  if (!_freeSlots.empty()) {
    index = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(_agents.size());
    _agents.emplace_back();
  }
  Agent& agent = _agents[index];
  // A reused slot starts afresh except for its generation. Were that reset too, handles to the
  // slot's earlier agents could match the new one.
  uint32_t generation = agent.generation;
  agent = Agent{};
  agent.generation = generation;
  agent.params = params;
  if (!JoinCrowd(agent, *onMesh)) {
    // The slot goes back without a new generation, since no handle to it was given out.
    _freeSlots.push_back(index);
    return {};
  }
  agent.alive = true;
  ++_aliveCount;
  return {index, agent.generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent) return;
  LeaveCrowd(*agent);
  agent->alive = false;
  ++agent->generation;  // every old handle now reads as invalid
  _freeSlots.push_back(id.index);
  --_aliveCount;
}

// Leaves `status` alone, so callers that need it to read Invalid set it themselves. Resetting the
// move target also ends a step aside.
void NavCrowd::DropPath(Agent& agent) {
  agent.hasDestination = false;
  agent.arrived = false;
  agent.givingWayFor = 0.0f;
  if (agent.crowdIndex >= 0) _crowd->resetMoveTarget(agent.crowdIndex);
}

void NavCrowd::FollowPath(Agent& agent, const dtPolyRef* polys, int polyCount, dtPolyRef targetRef,
                          Vec3 target) {
  // Detour's corridor takes fewer polys than its size: 255 are handed over directly, 256 are not.
  if (polyCount >= kCorridorPolys) {
    // Too long for the corridor in one piece: let Detour plan it in parts.
    _crowd->requestMoveTarget(agent.crowdIndex, targetRef, &target.x);
    return;
  }
  // Hand Detour the path already found, as its own planner would when done.
  dtCrowdAgent* ag = CrowdAgent(agent);
  ag->corridor.setCorridor(&target.x, polys, polyCount);
  // The walls and corners Detour remembers belong to the old path. With stale corners,
  // KnownRemaining would measure the wrong path when PlanPath sets the speed limit right after
  // this.
  ag->boundary.reset();
  ag->targetRef = targetRef;
  dtVcopy(ag->targetPos, &target.x);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->ncorners = 0;
}

bool NavCrowd::SetDestination(NavAgentId id, Vec3 point, float snapRadius) {
  Agent* agent = Find(id);
  return agent && PlanPath(*agent, point, snapRadius);
}

// Returns 0 when no mesh is found, and `onMesh` then holds nothing of use. The agent must be in
// the crowd, as its own filter decides which areas count.
dtPolyRef NavCrowd::FindTarget(const Agent& agent, Vec3 point, float snapRadius, Vec3& onMesh) {
  const dtQueryFilter* filter = _crowd->getFilter(CrowdAgent(agent)->params.queryFilterType);
  dtNavMeshQuery& query = *_mesh.DetourQuery();
  Vec3 extents = _mesh.SnapExtents();
  dtPolyRef ref = 0;
  if (_mesh.Reaches(point, extents))
    query.findNearestPoly(&point.x, &extents.x, filter, &ref, &onMesh.x);
  // Written as a negation so that a NaN radius also ends the search here.
  if (ref || !(snapRadius > 0.0f)) return ref;
  // Further off (a task spot over a bed's footprint): the nearest mesh point in the radius.
  auto nearest = _mesh.FindNearestPoint(point, snapRadius, agent.params.areaMask);
  if (!nearest) return 0;
  // The search by radius gives only a point, so a second query on that point finds the poly it
  // belongs to.
  query.findNearestPoly(&nearest->x, &extents.x, filter, &ref, &onMesh.x);
  return ref;
}

bool NavCrowd::PlanPath(Agent& agent, Vec3 point, float snapRadius) {
  // Set first, so that each early return below leaves Invalid behind. Those returns also drop the
  // path the agent had: a failed request does not leave it walking to the old goal.
  agent.status = NavPathStatus::Invalid;
  agent.givingWayFor = 0.0f;
  dtCrowdAgent* ag = CrowdAgent(agent);
  // Besides disabled agents this turns away those that Detour does not have in its walking state,
  // such as one crossing an off-mesh link.
  if (!ag || !IsFinite(point) || ag->state != DT_CROWDAGENT_STATE_WALKING) {
    DropPath(agent);
    return false;
  }
  const dtQueryFilter* filter = _crowd->getFilter(ag->params.queryFilterType);
  dtNavMeshQuery& query = *_mesh.DetourQuery();
  Vec3 target;
  dtPolyRef targetRef = FindTarget(agent, point, snapRadius, target);
  dtPolyRef startRef = ag->corridor.getFirstPoly();
  if (!targetRef || !startRef) {
    DropPath(agent);
    return false;
  }
  std::array<dtPolyRef, kMaxPathPolys> polys;
  int polyCount = 0;
  dtStatus status = query.findPath(startRef, targetRef, ag->npos, &target.x, filter, polys.data(),
                                   &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) {
    DropPath(agent);
    return false;
  }
  agent.status = NavPathStatus::Complete;
  if (polys[polyCount - 1] != targetRef) {
    // Cut off from it: walk to the reachable point closest to it.
    targetRef = polys[polyCount - 1];
    Vec3 closest = target;
    query.closestPointOnPoly(targetRef, &target.x, &closest.x, nullptr);
    target = closest;
    agent.status = NavPathStatus::Partial;
  }
  agent.destination = target;
  // The point as asked for is kept beside the one found, because EndGivingWay plans anew from it.
  // A path that was partial can so become complete later.
  agent.requested = point;
  agent.snapRadius = snapRadius;
  agent.hasDestination = true;
  agent.arrived = false;
  // Progress is measured afresh from here; otherwise time spent on the previous path would count
  // against this one.
  agent.checkpoint = ToVec3(ag->npos);
  agent.checkpointAge = 0.0f;
  FollowPath(agent, polys.data(), polyCount, targetRef, target);
  // Keeps a stopped agent at speed 0 under its new path. Otherwise the corners were just cleared,
  // so only a path within one poly can already be braked for.
  ApplySpeedLimit(agent);
  return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
  if (Agent* agent = Find(id)) DropPath(*agent);
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->status : NavPathStatus::Invalid;
}

std::optional<Vec3> NavCrowd::Destination(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || !agent->hasDestination) return std::nullopt;
  return agent->destination;
}

bool NavCrowd::HasPath(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->hasDestination && !agent->arrived;
}

// The destination is kept after arrival, so HasPath and HasArrived are never true together, and
// both are false once the path is dropped.
bool NavCrowd::HasArrived(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->hasDestination && agent->arrived;
}

// Also 0 when there is no agent, no destination or no place in the crowd, so 0 alone does not tell
// that the agent has arrived.
float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent || !agent->hasDestination || agent->arrived) return 0.0f;
  dtCrowdAgent* ag = CrowdAgent(*agent);
  if (!ag) return 0.0f;
  // While Detour plans or the agent steps aside there is no corridor to the goal to measure; the
  // straight line is the least it can be.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)
    return dtVdist(ag->npos, &agent->destination.x);
  std::array<float, kRemainingCorners * 3> corners;
  std::array<unsigned char, kRemainingCorners> flags;
  std::array<dtPolyRef, kRemainingCorners> refs;
  int count =
      ag->corridor.findCorners(corners.data(), flags.data(), refs.data(), kRemainingCorners,
                               _mesh.DetourQuery(), _crowd->getFilter(ag->params.queryFilterType));
  if (count == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
  float remaining = dtVdist(ag->npos, corners.data());
  for (int i = 1; i < count; ++i) remaining += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  // Past the corners we looked at, count the rest as a straight line.
  if (!(flags[count - 1] & DT_STRAIGHTPATH_END))
    remaining += dtVdist(&corners[(count - 1) * 3], ag->corridor.getTarget());
  return remaining;
}

void NavCrowd::Stop(NavAgentId id) {
  Agent* agent = Find(id);
  if (!agent) return;
  // Set before EndGivingWay, whose new plan applies the speed limit and must already see the agent
  // as stopped. The destination stays, so Resume walks on.
  agent->stopped = true;
  // Stepping aside runs on a velocity, which a speed limit does not hold back.
  if (agent->givingWayFor > 0.0f) EndGivingWay(*agent);
  ApplySpeedLimit(*agent);
}

void NavCrowd::Resume(NavAgentId id) {
  if (Agent* agent = Find(id)) {
    agent->stopped = false;
    ApplySpeedLimit(*agent);
  }
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->stopped;
}

void NavCrowd::SetVelocity(NavAgentId id, Vec3 velocity) {
  Agent* agent = Find(id);
  dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  if (!ag || !IsFinite(velocity)) return;
  // Both the current velocity and the one Detour steers towards are set. The next update chooses
  // its steering anew and changes speed from here within the acceleration.
  dtVcopy(ag->vel, &velocity.x);
  dtVcopy(ag->nvel, &velocity.x);
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
  const Agent* agent = Find(id);
  const dtCrowdAgent* ag = agent ? CrowdAgent(*agent) : nullptr;
  return ag ? ToVec3(ag->vel) : Vec3(0.0f);
}

bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Agent* agent = Find(id);
  if (!agent || !IsFinite(position)) return false;
  Vec3 feet = position - kUp * agent->params.baseOffset;
  auto onMesh = _mesh.FindNearestPoint(feet, kPlacementRadius, agent->params.areaMask);
  // Checked before anything is dropped: an agent that cannot be warped keeps its path and its
  // place.
  if (!onMesh) {
    _log.Warning("navigation crowd: no mesh within {} m of ({}, {}, {}) to warp to",
                 kPlacementRadius, feet.x, feet.y, feet.z);
    return false;
  }
  DropPath(*agent);
  agent->status = NavPathStatus::Invalid;
  if (agent->crowdIndex < 0) {
    // A disabled agent only has its position noted; SetEnabled joins the crowd there.
    agent->meshPosition = *onMesh;
    return true;
  }
  // Detour owns agent positions; the way to move one is to take it out and put it back.
  LeaveCrowd(*agent);
  // LeaveCrowd has just stored the old spot, so the agent can return to it if the new one fails.
  // If both fail it is outside the crowd, and `enabled` has to say so.
  Vec3 previous = agent->meshPosition;
  if (JoinCrowd(*agent, *onMesh)) return true;
  if (!JoinCrowd(*agent, previous)) agent->enabled = false;
  return false;
}

Vec3 NavCrowd::Position(NavAgentId id) const {
  const Agent* agent = Find(id);
  if (!agent) return Vec3(0.0f);
  const dtCrowdAgent* ag = CrowdAgent(*agent);
  Vec3 feet = ag ? ToVec3(ag->npos) : agent->meshPosition;
  return feet + kUp * agent->params.baseOffset;
}

Vec3 NavCrowd::Forward(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->forward : kForward;
}

bool NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Agent* agent = Find(id);
  if (!agent || !CheckParams(params)) return false;
  agent->params = params;
  if (agent->crowdIndex >= 0) {
    dtCrowdAgentParams d = ToDetour(params);
    _crowd->updateAgentParameters(agent->crowdIndex, &d);
    // ToDetour has put the full speed back, which would release a stopped or braking agent until
    // the next Update.
    ApplySpeedLimit(*agent);
  }
  return true;
}

NavAgentParams NavCrowd::Params(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent ? agent->params : NavAgentParams{};
}

// Disabling drops the destination for good and keeps the position. Enabling can fail, when the
// crowd is full or there is no mesh there; the agent then stays disabled.
void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
  Agent* agent = Find(id);
  if (!agent || agent->enabled == enabled) return;
  if (!enabled) {
    DropPath(*agent);
    LeaveCrowd(*agent);
    agent->enabled = false;
    return;
  }
  if (JoinCrowd(*agent, agent->meshPosition)) agent->enabled = true;
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
  const Agent* agent = Find(id);
  return agent && agent->enabled;
}

// Writes the cap into Detour's copy only. The speed in the agent's own settings stays whole, so
// the cap lifts by itself when its cause is gone.
void NavCrowd::ApplySpeedLimit(Agent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  float speed = agent.params.speed;
  float remaining;
  if (agent.stopped) {
    speed = 0.0f;
  } else if (agent.params.autoBraking && agent.hasDestination && !agent.arrived &&
             KnownRemaining(*ag, remaining)) {
    // Brake in time to come to rest at the stopping distance: v^2 = 2 a d.
    float room = std::max(0.0f, remaining - agent.params.stoppingDistance);
    // With acceleration 8 and speed 3.5, 1 m of room allows 4 m/s, so the full speed stays; at 0.5
    // m the cap is about 2.8. Braking sets in at about 0.77 m.
    speed = std::min(speed, std::sqrt(2.0f * agent.params.acceleration * room));
  }
  ag->params.maxSpeed = speed;
}

void NavCrowd::DetectArrival(Agent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  // The check on `arrived` matters for the next test: MarkArrived leaves the target state at NONE,
  // which would otherwise read as a lost path.
  if (!ag || !agent.hasDestination || agent.arrived) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
      ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
    // Detour lost the way while replanning.
    agent.status = NavPathStatus::Invalid;
    DropPath(agent);
    return;
  }
  float remaining;
  if (KnownRemaining(*ag, remaining) && remaining <= ArrivalDistance(agent.params))
    MarkArrived(agent);
}

void NavCrowd::MarkArrived(Agent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  // hasDestination stays true, which is how HasArrived tells arrival from having no path. With the
  // velocities zeroed the agent stands at once instead of sliding on while it slows down.
  agent.arrived = true;
  _crowd->resetMoveTarget(agent.crowdIndex);
  dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
  dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
  dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
}

void NavCrowd::WatchProgress(Agent& agent, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  Vec3 position = ToVec3(ag->npos);
  bool walking = agent.hasDestination && !agent.arrived && !agent.stopped &&
                 agent.params.speed > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  // Moving the checkpoint along keeps time spent waiting or planning from counting as being held
  // up.
  if (!walking) {
    agent.checkpoint = position;
    agent.checkpointAge = 0.0f;
    return;
  }
  agent.checkpointAge += dt;
  if (agent.checkpointAge < kProgressWindow) return;
  // Measured straight from the checkpoint, so walking in circles or being pushed to and fro counts
  // as little progress.
  float moved = glm::distance(Flat(ag->npos), Flat(&agent.checkpoint.x));
  float expected = agent.params.speed * agent.checkpointAge;
  agent.checkpoint = position;
  agent.checkpointAge = 0.0f;
  // A quarter of the full speed is enough: at 3.5 m/s and one second since the checkpoint, that is
  // 0.875 m.
  if (moved >= 0.25f * expected) return;

  float remaining;
  // Close enough to call it done: with radius 0.4 and no stopping distance, within 1.2 m along the
  // path.
  if (KnownRemaining(*ag, remaining) &&
      remaining <= 3.0f * agent.params.radius + agent.params.stoppingDistance) {
    MarkArrived(agent);  // others stand where it wanted to go
    return;
  }
  const Agent* other = BlockerAhead(agent);
  if (other && GivesWayTo(agent, *other)) GiveWay(agent, *other);
}

const NavCrowd::Agent* NavCrowd::BlockerAhead(const Agent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  for (int j = 0; j < ag->nneis; ++j) {
    const dtCrowdAgent* near = _crowd->getAgent(ag->neis[j].idx);
    Vec2 toNear = Flat(near->npos) - Flat(ag->npos);
    // Nearly touching: two agents of radius 0.4 block each other within 1.1 m. The second test
    // skips those beside or behind the way this agent wants to go.
    float reach = ag->params.radius + near->params.radius + 0.3f;
    if (glm::dot(toNear, toNear) > reach * reach || glm::dot(toNear, Flat(ag->dvel)) <= 0.0f)
      continue;
    int slot = _slotOfCrowdIndex[ag->neis[j].idx];
    if (slot >= 0) return &_agents[slot];
  }
  return nullptr;
}

bool NavCrowd::GivesWayTo(const Agent& agent, const Agent& other) const {
  // Standing agents will not trade places.
  if (!other.hasDestination || other.arrived || other.stopped) return false;
  const dtCrowdAgent* ag = CrowdAgent(agent);
  const dtCrowdAgent* near = CrowdAgent(other);
  // Only an agent that wants to come this way is in a standoff with this one. One that is
  // already stepping back towards us needs room behind it, so we step back too.
  bool comingThisWay = glm::dot(Flat(near->dvel), Flat(ag->npos) - Flat(near->npos)) > 0.0f;
  if (!comingThisWay) return false;
  if (other.givingWayFor > 0.0f) return true;
  // The higher number yields, so 60 steps aside for 50. On equal numbers the later slot yields;
  // both agents are in one array, so exactly one of the two does.
  if (agent.params.avoidancePriority != other.params.avoidancePriority)
    return agent.params.avoidancePriority > other.params.avoidancePriority;
  return &agent > &other;
}

void NavCrowd::GiveWay(Agent& agent, const Agent& other) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  const dtCrowdAgent* blocker = CrowdAgent(other);
  Vec2 away = Flat(ag->npos) - Flat(blocker->npos);
  float length = glm::length(away);
  // Agents on the same spot have no direction between them; the velocity is then zero and this one
  // just waits.
  away = length > 1e-3f ? away / length : Vec2(0.0f);
  Vec3 velocity = Vec3(away.x, 0.0f, away.y) * (0.5f * agent.params.speed);
  // This replaces the path as Detour's target, so it takes a new plan, made by EndGivingWay, to
  // walk on.
  _crowd->requestMoveVelocity(agent.crowdIndex, &velocity.x);
  agent.givingWayFor = kGiveWayTime;
}

void NavCrowd::EndGivingWay(Agent& agent) {
  agent.givingWayFor = 0.0f;
  PlanPath(agent, agent.requested, agent.snapRadius);
}

void NavCrowd::TurnTowardsVelocity(Agent& agent, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  Vec2 flat(ag->vel[0], ag->vel[2]);
  // At a crawl the direction of the velocity means little, so the agent keeps its facing.
  if (glm::length(flat) < kFacingMinSpeed) return;
  float current = std::atan2(agent.forward.x, agent.forward.z);
  float wanted = std::atan2(flat.x, flat.y);
  // Wraps the difference so that the agent turns the short way: from 170 to -170 degrees the raw
  // difference is -340, and the turn is 20. Yaw 0 faces +z, and 90 degrees +x.
  float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
  float maxTurn = glm::radians(agent.params.angularSpeed) * dt;
  float yaw = current + std::clamp(turn, -maxTurn, maxTurn);
  agent.forward = Vec3(std::sin(yaw), 0.0f, std::cos(yaw));
}

void NavCrowd::Update(float dt) {
  if (!_crowd || !std::isfinite(dt) || dt <= 0.0f) return;
  // Speed caps: stopped agents and agents braking for the end of their path.
  for (Agent& agent : _agents) {
    if (agent.alive) ApplySpeedLimit(agent);
  }
  // Detour plans, steers, avoids, moves and keeps every enabled agent on the mesh.
  _crowd->update(dt, nullptr);
  // Arrivals, agents held up by others, then facing.
  for (Agent& agent : _agents) {
    if (!agent.alive || agent.crowdIndex < 0) continue;
    DetectArrival(agent);
    // Progress is not watched during a step aside, since moving away from the goal is intended.
    // When the time is up the path is planned anew from where the agent now stands.
    if (agent.givingWayFor > 0.0f) {
      agent.givingWayFor -= dt;
      if (agent.givingWayFor <= 0.0f) EndGivingWay(agent);
    } else {
      WatchProgress(agent, dt);
    }
    TurnTowardsVelocity(agent, dt);
  }
}

}  // namespace engine
