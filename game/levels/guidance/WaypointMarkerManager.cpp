/*
 * Keeps the list of waypoint markers, which add themselves when they start and remove themselves
 * when destroyed.
 */
#include "game/levels/guidance/WaypointMarkerManager.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/levels/guidance/WaypointMarker.h"

namespace game {

SKEETER_REGISTER(WaypointMarkerManager) {
  t.Field("PlayerTransform", &WaypointMarkerManager::PlayerTransform);
  t.Field("PlayerCamera", &WaypointMarkerManager::PlayerCamera);
}

void WaypointMarkerManager::Add(WaypointMarker& marker) {
  WaypointMarkers.emplace_back(&marker);
}

// Also drops references whose marker is already gone, so the list does not gather empty entries.
// Removing a marker that is not listed does no harm to the others.
void WaypointMarkerManager::Remove(const WaypointMarker& marker) {
  std::erase_if(WaypointMarkers,
                [&](const engine::Ref<WaypointMarker>& m) { return !m || m.Get() == &marker; });
}

}  // namespace game
