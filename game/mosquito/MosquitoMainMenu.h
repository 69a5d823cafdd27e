#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The mosquito behind the main menu: it flies straight from waypoint to waypoint, turning
// smoothly towards where it goes, and rests a moment at each before drawing the next.
class MosquitoMainMenu : public engine::Component {
  SKEETER_TYPE(MosquitoMainMenu, engine::Component)

 public:
  std::vector<engine::Ref<engine::Transform>> waypoints;
  float speed = 5;       // units per second
  float waitTime = 0.5;  // seconds at a waypoint
  engine::Ref<engine::Transform> currentTarget;
  bool isMoving = true;

  void PickNewTarget();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
