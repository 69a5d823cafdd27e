#pragma once

#include "engine/core/Component.h"
#include "kit/camera/CameraPose.h"

namespace kit {

// A place a camera can be: its object's pose. The CameraBrain puts the real camera at the
// live virtual camera, the enabled one on an active object with the highest priority (the
// most recently enabled wins a tie). Rigs derive from it and move it in UpdateCamera.
class VirtualCamera : public engine::Component {
  SKEETER_TYPE(VirtualCamera, engine::Component)

 public:
  int priority = 10;
  // Field of view given to the camera; 0 or less leaves the camera's own.
  float fieldOfView = 0;

  void SetPriority(int p) { priority = p; }
  // Called by the brain on the live camera, once per brain update.
  virtual void UpdateCamera(float deltaTime) { (void)deltaTime; }
  CameraPose Pose() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kit
