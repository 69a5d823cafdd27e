/*
 * Drives the real camera from the live virtual camera. Both update phases enter Step, which
 * advances the blend timer in one phase and follows in the other, or does both when they are the
 * same. Follow detects a change of live camera, moves the rig, mixes its pose with the remembered
 * one and applies the result.
 */
#include "kit/camera/CameraBrain.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/camera/VirtualCameraRegistry.h"

namespace kit {

SKEETER_REGISTER(CameraBrain) {
  t.Field("updateMethod", &CameraBrain::updateMethod)
      .Field("blendUpdateMethod", &CameraBrain::blendUpdateMethod)
      .Field("blendTime", &CameraBrain::blendTime);
}

void CameraBrain::FixedUpdate() {
  Step(BrainUpdateMethod::FixedUpdate, GetWorld().GetTime().DeltaTime());
}

void CameraBrain::LateUpdate() {
  Step(BrainUpdateMethod::LateUpdate, GetWorld().GetTime().DeltaTime());
}

void CameraBrain::Step(BrainUpdateMethod phase, float deltaTime) {
  if (phase == blendUpdateMethod && _blendLeft > 0)
    _blendLeft = std::max(0.0f, _blendLeft - deltaTime);
  if (phase == updateMethod) Follow(deltaTime);
}

void CameraBrain::Follow(float deltaTime) {
  VirtualCamera* live = GetWorld().GetSystem<VirtualCameraRegistry>().Live();
  if (!live) {
    // Forgetting the camera means that the next one is taken over without a blend.
    _live = nullptr;
    return;
  }
  if (_live != live) {
    // A cut from another virtual camera blends from where the camera is now.
    bool hadOne = static_cast<bool>(_live);
    _live = live;
    const engine::Transform& t = GetTransform();
    _blendFrom = {t.Position(), t.Rotation()};
    // The first camera has nothing to blend from. After a cut the full time is left, so this step
    // still shows the old pose.
    _blendLeft = hadOne && blendTime > 0 ? blendTime : 0;
  }
  // The rig must move before its pose is read, or the camera would trail by one update.
  live->UpdateCamera(deltaTime);
  CameraPose pose = live->Pose();
  if (_blendLeft > 0) {
    // With a blendTime of 0.4 and 0.3 left, k is 0.25: a quarter of the way to the live pose.
    float k = 1 - _blendLeft / blendTime;
    pose.position = glm::mix(_blendFrom.position, pose.position, k);
    pose.rotation = glm::slerp(_blendFrom.rotation, pose.rotation, k);
  }
  Apply(pose, *live);
}

void CameraBrain::Apply(const CameraPose& pose, const VirtualCamera& live) {
  GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
  if (live.fieldOfView > 0) {
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = live.fieldOfView;
  }
}

}  // namespace kit
