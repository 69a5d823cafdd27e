/*
 * Finds a path over the navigation mesh between a destination and the ground below the start
 * point, and hands its corners to a line renderer. Awake prepares the line and draws once; after
 * that each physics step draws again. A draw first needs both ends on the mesh: the destination
 * falls back to another point when none is near, while a missing point below the player ends the
 * draw. The run log hears only changes in the number of corners.
 */
#include "game/levels/guidance/NavmeshPathDraw.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(NavmeshPathDraw) {
  t.Field("destination", &NavmeshPathDraw::destination);
  t.Field("startPoint", &NavmeshPathDraw::startPoint);
  t.Field("PositionOffset", &NavmeshPathDraw::PositionOffset);
  t.Field("lr", &NavmeshPathDraw::lr);
  t.Field("recalculatePath", &NavmeshPathDraw::recalculatePath);
  t.Field("recalculationTime", &NavmeshPathDraw::recalculationTime);
  t.Field("groundLayers", &NavmeshPathDraw::groundLayers);
  t.Field("lerpDuration", &NavmeshPathDraw::lerpDuration);
  t.Field("animateSteps", &NavmeshPathDraw::animateSteps);
  t.Field("fps", &NavmeshPathDraw::fps);
  t.Method("Draw", &NavmeshPathDraw::Draw);
  t.Method("Stop", &NavmeshPathDraw::Stop);
}

void NavmeshPathDraw::Awake() {
  PrepareLine();
  path = {};
  Draw();
}

// Runs before the first Draw, so the line already has its material and world-space setting when it
// receives points.
void NavmeshPathDraw::PrepareLine() {
  auto* line = lr.Get();
  if (!line) return;
  line->useWorldSpace = true;
  // A material assigned to the line beforehand wins; the resource is loaded only when there is
  // none.
  if (!line->SharedMaterial()) {
    auto material =
        GetWorld().GetSystem<engine::AssetDatabase>().LoadResource<engine::Material>(kMaterialPath);
    if (!material) {
      GetWorld().GetLog().Error("NavmeshPathDraw: no path material at resource \"{}\"",
                                kMaterialPath);
    }
    // Must come before GetMaterial below, which takes the line's own copy from the shared
    // material.
    line->SetSharedMaterial(material);
  }
  // The line's own copy, so the queue does not change every user of the shared material.
  line->GetMaterial()->renderQueue = kRenderQueue;
}

void NavmeshPathDraw::FixedUpdate() {
  Draw();
}

void NavmeshPathDraw::Draw() {
  auto* target = destination.Get();
  if (!target) return;
  stopped = false;
  // The destination's own object stays where the designer put it; only the path's end
  // moves onto the mesh.
  engine::Vec3 end = GetNearestNavMeshPosition(target->Position());
  engine::Vec3 below;
  // Without ground or mesh below the start point, the path and the line keep what the last
  // successful draw gave them.
  if (!GetNavMeshPointBelowPlayer(below)) return;
  const auto& nav = GetWorld().GetSystem<engine::NavigationSystem>();
  // Runs from the destination to the player, so the first corner lies at the destination's end.
  path = nav.CalculatePath(end, below, engine::NavigationSystem::AllAreas);
  float start = startPoint ? startPoint->Position().y : 0;
  float raise = PositionOffset + below.y + start;
  // A copy, so that raising the line's points leaves the corners in the path as they were
  // calculated.
  std::vector<engine::Vec3> points = path.corners;
  for (auto& corner : points) corner.y += raise;
  if (auto* line = lr.Get()) line->SetPositions(std::move(points));
  LogPath(path.corners.size());
}

engine::Vec3 NavmeshPathDraw::GetNearestNavMeshPosition(engine::Vec3 targetPosition) const {
  const auto& nav = GetWorld().GetSystem<engine::NavigationSystem>();
  if (auto hit = nav.SamplePosition(targetPosition, kDestinationSearch,
                                    engine::NavigationSystem::AllAreas)) {
    return hit->position;
  }
  // With no mesh within the search distance the start point stands in for the destination, and the
  // world origin if that is unset too.
  return startPoint ? startPoint->Position() : engine::Vec3{0};
}

bool NavmeshPathDraw::GetNavMeshPointBelowPlayer(engine::Vec3& pointOnNavMesh) const {
  // Set first so that each failing return below leaves a zero vector rather than an old value.
  pointOnNavMesh = engine::Vec3{0};
  auto* start = startPoint.Get();
  if (!start) return false;
  engine::World& world = GetWorld();
  uint32_t ground = engine::Physics::GetMask(world, {"Ground"});
  // The mosquito may fly at any height, so the ray has no length limit, and the mask keeps it from
  // stopping on furniture or other layers.
  auto hit = engine::Physics::Raycast(world, start->Position(), {0, -1, 0},
                                      engine::Physics::kInfinity, ground);
  if (!hit) return false;
  const auto& nav = world.GetSystem<engine::NavigationSystem>();
  // The ground that was hit need not be on the mesh itself; the nearest mesh point within the
  // search distance is taken.
  auto onMesh =
      nav.SamplePosition(hit->point, kBelowPlayerSearch, engine::NavigationSystem::AllAreas);
  if (!onMesh) return false;
  pointOnNavMesh = onMesh->position;
  return true;
}

void NavmeshPathDraw::Stop() {
  stopped = true;
  if (auto* line = lr.Get()) line->SetPositions({});
  LogPath(0);
}

void NavmeshPathDraw::LogPath(size_t corners) {
  // The remembered count starts at -1, so even a first count of 0 is logged. Draws with 4, 4 and 5
  // corners give two entries.
  if (static_cast<int>(corners) == _loggedCorners) return;
  _loggedCorners = static_cast<int>(corners);
  RunLog(*this, "path", corners ? "drawn" : "cleared", {{"corners", corners}});
}

}  // namespace game
