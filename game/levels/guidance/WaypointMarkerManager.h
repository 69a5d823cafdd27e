#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class WaypointMarker;

// What the level's waypoint markers share: the mosquito, its camera, and the markers
// themselves (each adds itself).
class WaypointMarkerManager : public engine::Component {
  SKEETER_TYPE(WaypointMarkerManager, engine::Component)

 public:
  engine::Ref<engine::Transform> PlayerTransform;
  engine::Ref<engine::Camera> PlayerCamera;
  std::vector<engine::Ref<WaypointMarker>> WaypointMarkers;

  void Add(WaypointMarker& marker);
  void Remove(const WaypointMarker& marker);
};

}  // namespace game
