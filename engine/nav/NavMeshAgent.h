#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavCrowd;

// Walks its object over the world's navigation mesh to a destination. While enabled it is in
// the NavigationSystem's crowd; each frame, after the components' Update, its transform
// follows the crowd agent (raised by baseOffset) and turns towards where it walks.
class NavMeshAgent : public Component {
  SKEETER_TYPE(NavMeshAgent, Component)

 public:
  // Changes made in code reach the crowd by the next step.
  float speed = 3.5f;           // m/s
  float angularSpeed = 120.0f;  // deg/s
  float acceleration = 8.0f;    // m/s^2
  float stoppingDistance = 0.0f;
  float radius = 0.4f;  // for steering round others; the surface's bake keeps walls clear
  float height = 2.0f;
  float baseOffset = 0.0f;  // from the mesh up to the transform's position
  bool autoBraking = true;
  int avoidancePriority = 50;
  int areaMask = kNavAllAreas;
  bool updateRotation = true;  // off: the game turns the object itself
  // A destination off the mesh (a task spot over a bed) is moved to the nearest mesh point
  // within this distance.
  float destinationSnapRadius = 2.0f;

  // True when it walks there: by a complete path, or by a partial one to the reachable point
  // closest to it (PathStatus says which). False, with the agent left standing, when there is
  // no mesh within destinationSnapRadius of it or no path at all (PathStatus Invalid,
  // RemainingDistance infinite, never HasArrived), or when the agent is disabled or off the
  // mesh. Before any mesh is built it is kept and planned once one is (true then).
  bool SetDestination(Vec3 point);
  // Where it is going, moved onto the mesh once planned; its own position without one.
  Vec3 Destination() const;
  void ResetPath();
  bool HasPath() const;
  // Only while a destination waits for the first mesh; paths are planned at once otherwise.
  bool PathPending() const;
  NavPathStatus PathStatus() const;
  // Along the path (0 once arrived or without one; straight-line while pending; infinite
  // after a destination that could not be planned).
  float RemainingDistance() const;
  // Reached the end of the path of its last SetDestination.
  bool HasArrived() const;

  bool IsStopped() const { return _stopped; }
  void SetStopped(bool stopped);
  Vec3 Velocity() const;
  // Replaces the current velocity at once (zero halts it); it then steers on as usual.
  void SetVelocity(Vec3 velocity);
  // Moves it to the mesh point nearest `point` and drops its path.
  bool Warp(Vec3 point);
  bool IsOnNavMesh() const;

  // The crowd settings the fields stand for.
  NavAgentParams Params() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  // Called by the NavigationSystem.
  void JoinCrowd(NavCrowd& crowd);
  void LeaveCrowd();
  void BeforeStep(NavCrowd& crowd);
  void AfterStep(float dt);

  bool TryJoin(NavCrowd& crowd);
  bool NearMesh(Vec3 position) const;
  bool Plan(Vec3 point);
  void SendParams();
  void FollowCrowd();
  void TurnTowards(Vec3 velocity, float dt);
  void ReportOffMesh(const char* what);

  NavCrowd* _crowd = nullptr;  // while in one
  NavAgentId _id;
  NavAgentParams _sentParams;
  bool _stopped = false;
  bool _hasDestination = false;  // wanted, planned or waiting for a mesh
  Vec3 _destination{0.0f};
  NavPathStatus _status = NavPathStatus::Invalid;
  bool _planFailed = false;  // the last destination could not be planned
  Vec3 _written{0.0f};       // the position it last gave the transform
  bool _offMesh = false;     // could not join this crowd; retried once the transform moves
  Vec3 _offMeshAt{0.0f};
  bool _offMeshReported = false;
};

}  // namespace engine

// Notes
//
// Moving the transform in code while the agent is on the mesh (a task puts a human at its
// spot) warps the crowd agent there, keeping its destination; otherwise the crowd would pull
// the object back. An agent that could not be placed (no mesh within NavCrowd's placement
// radius) tries again whenever its transform moves, it is enabled or warped, or a new mesh
// is built.
