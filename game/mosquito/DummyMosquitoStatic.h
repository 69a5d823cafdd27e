#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The stand-in mosquito shown at a sucking point while the real one is hidden: it carries
// the close-up camera and the swatter its animation shows.
class DummyMosquitoStatic : public engine::Component {
  SKEETER_TYPE(DummyMosquitoStatic, engine::Component)

 public:
  engine::Ref<engine::GameObject> Camera;
  engine::Ref<engine::GameObject> Swatter;

  void ToggleSwatter(bool status);
  void ToggleCamera(bool status);
};

}  // namespace game
