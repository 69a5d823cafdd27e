#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

// Agents that walk a navigation mesh to their destinations and steer around each other.
// The mesh must outlive the crowd.
class NavCrowd {
 public:
  NavCrowd(const NavMesh& mesh, Log& log, int maxAgents = 128);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Placed on the closest mesh point within kPlacementRadius of position (minus the base
  // offset); an invalid id and an error when there is none or the crowd is full.
  NavAgentId AddAgent(Vec3 position, const NavAgentParams& params);
  void RemoveAgent(NavAgentId id);
  bool IsValid(NavAgentId id) const;
  int AgentCount() const { return _aliveCount; }

  // A point off the mesh is moved to the nearest mesh point within `snapRadius` (and the
  // snap extents); one the agent cannot reach is replaced by the reachable point closest to
  // it (a partial path). False, with the agent left standing, when there is no mesh near
  // enough or no path at all.
  bool SetDestination(NavAgentId id, Vec3 point, float snapRadius = 0.0f);
  void ResetPath(NavAgentId id);
  // Of the last SetDestination.
  NavPathStatus PathStatus(NavAgentId id) const;
  // The destination moved onto the mesh; empty without one.
  std::optional<Vec3> Destination(NavAgentId id) const;
  // Has a destination it has not reached yet.
  bool HasPath(NavAgentId id) const;
  // Reached its destination (see the notes on arrival).
  bool HasArrived(NavAgentId id) const;
  // Along the path; 0 without one or once arrived.
  float RemainingDistance(NavAgentId id) const;

  void Stop(NavAgentId id);
  void Resume(NavAgentId id);
  bool IsStopped(NavAgentId id) const;
  void SetVelocity(NavAgentId id, Vec3 velocity);
  Vec3 Velocity(NavAgentId id) const;

  // Moves the agent to the mesh point closest to position and drops its path.
  bool Warp(NavAgentId id, Vec3 position);
  Vec3 Position(NavAgentId id) const;  // on the mesh plus the base offset
  Vec3 Forward(NavAgentId id) const;   // where it faces, turned at its angular speed

  bool SetParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams Params(NavAgentId id) const;
  void SetEnabled(NavAgentId id, bool enabled);
  bool IsEnabled(NavAgentId id) const;

  void Update(float dt);

  static constexpr float kPlacementRadius = 2.0f;
  static constexpr float kArrivalTolerance = 0.05f;
  // An agent with a path that covers less than a quarter of its speed's worth of ground in
  // kProgressWindow is held up (see the notes).
  static constexpr float kProgressWindow = 1.0f;
  static constexpr float kGiveWayTime = 1.5f;

 private:
  struct Agent {
    uint32_t generation = 0;
    bool alive = false;
    int crowdIndex = -1;  // -1 while disabled
    NavAgentParams params;
    bool enabled = true;
    bool stopped = false;
    bool hasDestination = false;
    bool arrived = false;
    NavPathStatus status = NavPathStatus::Invalid;
    Vec3 destination{0.0f};  // on the mesh: where it walks to
    Vec3 requested{0.0f};    // as asked, for planning again
    float snapRadius = 0.0f;
    Vec3 meshPosition{0.0f};  // kept while disabled
    Vec3 forward = kForward;
    Vec3 checkpoint{0.0f};  // where it was when the progress window began
    float checkpointAge = 0.0f;
    float givingWayFor = 0.0f;  // seconds left stepping back for another agent
  };

  Agent* Find(NavAgentId id);
  const Agent* Find(NavAgentId id) const;
  dtCrowdAgent* CrowdAgent(const Agent& agent) const;
  bool CheckParams(const NavAgentParams& params);
  dtCrowdAgentParams ToDetour(const NavAgentParams& params);
  int FilterSlot(int areaMask);
  bool JoinCrowd(Agent& agent, Vec3 meshPosition);
  void LeaveCrowd(Agent& agent);
  void DropPath(Agent& agent);
  bool PlanPath(Agent& agent, Vec3 point, float snapRadius);
  // The mesh polygon for a destination, and the destination moved onto it; 0 when none.
  unsigned int FindTarget(const Agent& agent, Vec3 point, float snapRadius, Vec3& onMesh);
  void FollowPath(Agent& agent, const unsigned int* polys, int polyCount, unsigned int targetRef,
                  Vec3 target);
  void ApplySpeedLimit(Agent& agent);
  void DetectArrival(Agent& agent);
  void MarkArrived(Agent& agent);
  void WatchProgress(Agent& agent, float dt);
  const Agent* BlockerAhead(const Agent& agent) const;
  bool GivesWayTo(const Agent& agent, const Agent& other) const;
  void GiveWay(Agent& agent, const Agent& other);
  void EndGivingWay(Agent& agent);
  void TurnTowardsVelocity(Agent& agent, float dt);

  const NavMesh& _mesh;
  Log& _log;
  dtCrowd* _crowd = nullptr;
  int _maxAgents;
  std::vector<Agent> _agents;
  std::vector<uint32_t> _freeSlots;
  std::vector<int> _slotOfCrowdIndex;  // -1 for unused Detour agents
  std::vector<int> _filterMasks;       // area mask of each Detour filter slot in use
  int _aliveCount = 0;
};

}  // namespace engine

// Notes
//
// Built on Detour's crowd, with these additions:
// - Paths are searched when SetDestination is called, not queued over later frames, so the
//   answer (complete, partial, invalid) is known at once and the agent starts walking on the
//   next Update. A partial path is followed to its end, the reachable point closest to the
//   destination, where the agent arrives; PathStatus tells it from a complete one.
// - Arrival: Detour has none. An agent has arrived once the rest of its path is within its
//   stopping distance (at least kArrivalTolerance); it then stops dead. Before that its speed
//   is capped so that, braking at its acceleration, it comes to rest at that distance
//   (unless autoBraking is off: then it walks at full speed up to the arrival point).
//   When others crowd its goal it also counts as arrived once it is held up within three
//   radii (plus the stopping distance) of it.
// - Giving way: Detour's avoidance cannot settle two agents meeting head-on in a gap only
//   one fits through (a door, between a fridge and a wall); they push at each other for
//   ever. When an agent is held up with another agent right ahead, the one with the higher
//   avoidancePriority (the later added on a tie) steps back for kGiveWayTime and then
//   plans its way again, by which time the other has usually gone through.
// - Stop keeps the path and brakes the agent at its acceleration; Resume walks on.
//   SetVelocity replaces the current velocity at once; the agent then steers as usual, so a
//   zero velocity plus Stop holds an agent exactly where it is.
// - A disabled agent leaves the Detour crowd: it is not simulated, nobody steers around it,
//   and it drops its path. Enabling it puts it back where it was.
// - Facing: Detour moves agents along their velocity; Forward turns towards it at the
//   agent's angular speed for whoever draws the agent.
// Detour keeps up to 16 query filters; agents with more than 16 different area masks share
// the all-areas filter (with a warning).
