#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace kit {
class VirtualCamera;
}

namespace game {

// Hub reactions of the mosquito: the camera turns to the frog that caught it, and a fan's
// push is felt as a haptic pulse.
class MosquitoEventHandler : public engine::Component {
  SKEETER_TYPE(MosquitoEventHandler, engine::Component)

 public:
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<kit::VirtualCamera> mainVirtualCamera;

  void ClearCameraAndLookAtPosition(engine::Transform* Position);
  void PlayHaptics();

 protected:
  void Start() override;
};

}  // namespace game
