#pragma once

#include "engine/core/Component.h"

namespace game {

// The follow camera's target controller: where the camera wants to look, in degrees. The
// kit's camera rig implements it; tests use a recording one.
class IFollowCamera : public engine::Component {
  SKEETER_TYPE(IFollowCamera, engine::Component)

 public:
  virtual void SetTargetYaw(float degrees) = 0;
  virtual void SetTargetPitch(float degrees) = 0;
};

}  // namespace game
