/*
 * Owns the world's navigation mesh and the crowd built on it, and answers point and path queries
 * from that mesh. The crowd refers to the mesh and agents join the crowd, so SetMesh and ClearMesh
 * take the agents out first, then drop the crowd, then the mesh. Agents stay registered across a
 * swap, and Update steps them together through the crowd.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavObjectPath.h"

namespace engine {
namespace {

// Searches are clipped to the mesh bounds, so an endless radius is just a large one.
constexpr float kLargestRadius = 1e6f;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {}

// Defaulted here, where NavCrowd and NavMesh are complete types, as unique_ptr needs to delete
// them.
NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::CheckQuery(Vec3 point, const char* query) const {
  if (!IsFinite(point)) {
    GetWorld().GetLog().Error("navigation: {} at a point that is not finite ({}, {}, {})", query,
                              point.x, point.y, point.z);
    return false;
  }
  if (!_mesh) {
    // Warns once until SetMesh resets the flag, so repeated queries without a mesh do not flood
    // the log.
    if (!_warnedNoMesh) {
      GetWorld().GetLog().Warning(
          "navigation: {} before any NavMeshSurface has built a navigation mesh; nothing is "
          "found until one has",
          query);
      _warnedNoMesh = true;
    }
    return false;
  }
  return true;
}

std::optional<NavMeshHit> NavigationSystem::SamplePosition(Vec3 point, float maxDistance,
                                                           int areaMask) const {
  // NaN needs its own test because NaN < 0 is false. Infinity passes and is cut to kLargestRadius
  // below.
  if (std::isnan(maxDistance) || maxDistance < 0.0f) {
    GetWorld().GetLog().Error("navigation: SamplePosition with a radius of {}, expected at least 0",
                              maxDistance);
    return std::nullopt;
  }
  if (!CheckQuery(point, "SamplePosition")) return std::nullopt;
  auto found = _mesh->FindNearestPoint(point, std::min(maxDistance, kLargestRadius), areaMask);
  if (!found) return std::nullopt;
  return NavMeshHit{*found, glm::distance(*found, point)};
}

NavPath NavigationSystem::CalculatePath(Vec3 from, Vec3 to, int areaMask) const {
  // A failed check returns a default NavPath, which is Invalid and has no corners.
  if (!CheckQuery(from, "CalculatePath") || !CheckQuery(to, "CalculatePath")) return {};
  return _mesh->CalculatePath(from, to, areaMask);
}

void NavigationSystem::SetMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface& owner) {
  // A null mesh leaves the current mesh, crowd and owner untouched.
  if (!mesh) return;
  // A surface that rebuilds its own mesh gets no warning; only a different one still alive does.
  if (const NavMeshSurface* previous = _owner.Get(); previous && previous != &owner) {
    GetWorld().GetLog().Warning(
        "navigation: the mesh of NavMeshSurface on '{}' replaces the one of '{}'; keep one "
        "surface per scene",
        NavObjectPath(owner.GetGameObject()), NavObjectPath(previous->GetGameObject()));
  }
  for (NavMeshAgent* agent : _agents) agent->LeaveCrowd();
  _crowd.reset();
  _mesh = std::move(mesh);
  _owner = &owner;
  _warnedNoMesh = false;
  _crowd = std::make_unique<NavCrowd>(*_mesh, GetWorld().GetLog(), kMaxAgents);
  // Agents registered before this mesh existed join now; later ones join in AddAgent.
  for (NavMeshAgent* agent : _agents) agent->JoinCrowd(*_crowd);
}

void NavigationSystem::ClearMesh(const NavMeshSurface& owner) {
  // A surface that has been replaced must not take down its successor's mesh.
  if (_owner.Get() != &owner) return;
  for (NavMeshAgent* agent : _agents) agent->LeaveCrowd();
  _crowd.reset();
  _mesh.reset();
  _owner = nullptr;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  // A second entry would make the agent step twice in each Update.
  if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
  _agents.push_back(&agent);
  if (_crowd) agent.JoinCrowd(*_crowd);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  auto it = std::find(_agents.begin(), _agents.end(), &agent);
  // An agent already removed is ignored, so removal may be repeated.
  if (it == _agents.end()) return;
  _agents.erase(it);
  agent.LeaveCrowd();
}

void NavigationSystem::Update() {
  if (!_crowd) return;
  float dt = GetWorld().GetTime().DeltaTime();
  // Settings changed in code and transforms moved in code reach the crowd first; then the
  // crowd steps and the transforms follow it.
  for (NavMeshAgent* agent : _agents) agent->BeforeStep(*_crowd);
  _crowd->Update(dt);
  for (NavMeshAgent* agent : _agents) agent->AfterStep(dt);
}

void NavigationSystem::ComponentLeaving(Component& component) {
  // Other components fail the cast and are ignored. An agent must go, since the list keeps plain
  // pointers that Update follows.
  if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) RemoveAgent(*agent);
}

}  // namespace engine
