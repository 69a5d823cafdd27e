/*
 * Enters the camera in the world's registry while it is enabled, which makes it a candidate for
 * the live camera, and offers its transform as the pose. A rig therefore takes effect by moving
 * its own transform.
 */
#include "kit/camera/VirtualCamera.h"

#include "engine/core/World.h"
#include "kit/camera/VirtualCameraRegistry.h"

namespace kit {

SKEETER_REGISTER(VirtualCamera) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Method("SetPriority", &VirtualCamera::SetPriority);
}

CameraPose VirtualCamera::Pose() const {
  const engine::Transform& t = GetTransform();
  return {t.Position(), t.Rotation()};
}

void VirtualCamera::OnEnable() {
  GetWorld().GetSystem<VirtualCameraRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
  GetWorld().GetSystem<VirtualCameraRegistry>().Remove(*this);
}

}  // namespace kit
