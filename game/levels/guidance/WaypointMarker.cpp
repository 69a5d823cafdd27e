/*
 * Chooses each frame between a marker in the world and one on the screen for the same target. The
 * player and the camera come from the shared manager, which the marker joins in Start and leaves
 * in OnDestroy. Update asks PlayerCanSeeTheObject and the distance, and then either
 * ShowWorldMarker or UpdateUIMarker places the chosen form. Every change of visibility goes
 * through ShowMarkers, which also records whether the world form alone is on.
 */
#include "game/levels/guidance/WaypointMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/RunLog.h"
#include "game/levels/guidance/WaypointMarkerManager.h"

namespace game {

namespace {
constexpr float kMinRayDistance = 1e-5f;
// Compared with a squared length, so it stands for 0.00001 units.
constexpr float kNoDirection = 1e-10f;
}  // namespace

SKEETER_REGISTER(WaypointMarker) {
  t.Field("worldMarker", &WaypointMarker::worldMarker);
  t.Field("uiMarker", &WaypointMarker::uiMarker);
  t.Field("switchDistance", &WaypointMarker::switchDistance);
  t.Field("worldOffset", &WaypointMarker::worldOffset);
  t.Field("uiOffset", &WaypointMarker::uiOffset);
  t.Field("waypointMarkerManager", &WaypointMarker::waypointMarkerManager);
  t.Field("LayerWhichWillBeDetected", &WaypointMarker::LayerWhichWillBeDetected);
  t.Method("StopDisplayingMarkers", &WaypointMarker::StopDisplayingMarkers);
  t.Method("EnableMarkers", &WaypointMarker::EnableMarkers);
}

void WaypointMarker::Start() {
  engine::Vec2 size = GetWorld().GetSystem<engine::RenderSystem>().GetScreen().Size();
  // Taken once here. UpdateUIMarker reads the screen size again each time, so a resize changes the
  // marker's placement but not this value.
  screenBounds = {size.x, size.y, 0};
  if (auto* manager = waypointMarkerManager.Get()) manager->Add(*this);
}

void WaypointMarker::OnDestroy() {
  if (auto* manager = waypointMarkerManager.Get()) manager->Remove(*this);
}

void WaypointMarker::OnDisable() {
  // The marker objects are referenced separately, so both are switched off here rather than left
  // on display.
  StopDisplayingMarkers();
}

engine::Camera* WaypointMarker::PlayerCamera() const {
  auto* manager = waypointMarkerManager.Get();
  return manager ? manager->PlayerCamera.Get() : nullptr;
}

void WaypointMarker::Update() {
  auto* manager = waypointMarkerManager.Get();
  auto* player = manager ? manager->PlayerTransform.Get() : nullptr;
  if (!player) return;
  engine::Vec3 p = player->Position();
  float distance = glm::distance(p, GetTransform().Position());
  // Both conditions must hold: a target in view but beyond switchDistance gets the screen marker,
  // and so does a near one behind a wall.
  if (PlayerCanSeeTheObject() && distance <= switchDistance) {
    ShowWorldMarker(p);
  } else {
    ShowMarkers(false, true);
    UpdateUIMarker();
    LogForm(false);
  }
}

void WaypointMarker::ShowWorldMarker(engine::Vec3 player) {
  ShowMarkers(true, false);
  if (auto* marker = worldMarker.Get()) {
    engine::Transform& t = marker->GetTransform();
    engine::Vec3 w = t.Position();
    // The height difference is dropped so that the marker turns about the vertical axis only and
    // stays upright.
    engine::Vec3 facing{player.x - w.x, 0, player.z - w.z};
    if (glm::dot(facing, facing) >= kNoDirection) t.SetRotation(engine::LookRotation(facing));
    // Placed from the target's position each time, not from the marker's own, so the offsets do
    // not add up over frames.
    t.SetPosition(GetTransform().Position() + engine::Vec3{0, 1, 0} + worldOffset);
  }
  LogForm(true);
}

bool WaypointMarker::PlayerCanSeeTheObject() const {
  const engine::Camera* camera = PlayerCamera();
  if (!camera) return false;
  engine::Vec3 m = GetTransform().Position();
  engine::Vec3 viewport = camera->WorldToViewportPoint(m);
  // Viewport coordinates run from 0 to 1 across the screen. Depth is tested as well because a
  // point behind the camera can also project into that range.
  bool onScreen =
      viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1 && viewport.z > 0;
  if (!onScreen) return false;
  engine::Vec3 from = camera->GetTransform().Position();
  float distance = glm::distance(from, m);
  // Avoids dividing by zero when the camera is at the target's position.
  engine::Vec3 direction = distance > kMinRayDistance ? (m - from) / distance : engine::Vec3{0};
  // The length ends the ray at the target, so things behind it cannot count. The target's own
  // layer has to be in the mask, or the ray passes through it.
  auto hit = engine::Physics::Raycast(GetWorld(), from, direction, distance,
                                      LayerWhichWillBeDetected.bits);
  // The first thing hit must be this very object. A hit on another object, even a child, counts as
  // blocked, and so does no hit at all.
  return hit && hit->transform && &hit->transform->GetGameObject() == &GetGameObject();
}

void WaypointMarker::UpdateUIMarker() {
  const engine::Camera* camera = PlayerCamera();
  if (!camera) return;
  engine::Vec2 size = GetWorld().GetSystem<engine::RenderSystem>().GetScreen().Size();
  engine::Vec3 s = camera->WorldToScreenPoint(GetTransform().Position());
  // Keeps the upper bound from falling below the lower one, which std::clamp does not allow. A
  // screen 80 pixels wide would give 30, so 50 is used.
  float maxX = std::max(kEdgeMargin, size.x - kEdgeMargin);
  float maxY = std::max(kEdgeMargin, size.y - kEdgeMargin);
  if (s.z < 0) {
    // A point behind the camera projects through it, mirrored about the screen's centre.
    // Mirrored back, it tells the side the target is on, and the marker goes to that edge so
    // it never reads as a target in front.
    s = {size.x - s.x, size.y - s.y, -s.z};
    // On a screen 1920 wide, a point behind the camera projected to x = 1500 is mirrored back to
    // 420, left of the centre at 960, and goes to the left edge at 50.
    s.x = s.x < size.x * 0.5f ? kEdgeMargin : maxX;
  }
  s.x = std::clamp(s.x, kEdgeMargin, maxX);
  s.y = std::clamp(s.y, kEdgeMargin, maxY);
  // Added after clamping, so an offset can move the marker into the margin or past the edge.
  _screenPosition = s + uiOffset;
  if (auto* marker = uiMarker.Get()) {
    marker->SetScreenPosition({_screenPosition.x, _screenPosition.y});
  }
}

void WaypointMarker::StopDisplayingMarkers() {
  ShowMarkers(false, false);
}

// Turns on both forms at once; the next Update that finds a player goes back to a single one.
void WaypointMarker::EnableMarkers() {
  ShowMarkers(true, true);
}

void WaypointMarker::ShowMarkers(bool world, bool screen) {
  _worldForm = world && !screen;
  if (auto* marker = worldMarker.Get()) marker->SetActive(world);
  if (auto* marker = uiMarker.Get()) marker->GetGameObject().SetActive(screen);
}

void WaypointMarker::LogForm(bool world) {
  // The stored form starts at -1, which matches neither 0 nor 1, so the first choice is logged and
  // later ones only when they differ.
  if (_loggedForm == static_cast<int>(world)) return;
  _loggedForm = world;
  RunLog(*this, "marker", world ? "world" : "screen", {{"target", Name()}});
}

}  // namespace game
