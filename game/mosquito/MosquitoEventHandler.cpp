/*
 * Subscribes at start to two hub events: one turns the main camera to a given transform, the other
 * fires a haptic pulse. Without a hub nothing is subscribed, though both reactions remain
 * callable. Each reaction skips whatever reference or singleton is absent.
 */
#include "game/mosquito/MosquitoEventHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameEventHandler.h"
#include "game/sound/SoundManager.h"
#include "kit/camera/VirtualCamera.h"

namespace game {

namespace {
constexpr float kLookDelay = 0.3f;
constexpr float kLookDuration = 0.25f;
constexpr float kWidenDegrees = 10;
}  // namespace

SKEETER_REGISTER(MosquitoEventHandler) {
  t.Field("mainCamera", &MosquitoEventHandler::mainCamera);
  t.Field("mainVirtualCamera", &MosquitoEventHandler::mainVirtualCamera);
  t.Method("PlayHaptics", &MosquitoEventHandler::PlayHaptics);
}

void MosquitoEventHandler::Start() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnLookAtTransform.Add(this, &MosquitoEventHandler::ClearCameraAndLookAtPosition);
    hub->EOnFanPushed.Add(this, &MosquitoEventHandler::PlayHaptics);
  }
}

void MosquitoEventHandler::ClearCameraAndLookAtPosition(engine::Transform* Position) {
  if (mainVirtualCamera) mainVirtualCamera->GetGameObject().SetActive(false);
  if (!mainCamera || !Position) return;
  // The target's position is read once here, so the turn aims at that spot even if the transform
  // moves during the delay; it ends 0.3 + 0.25 = 0.55 s after the call.
  engine::DoLookAt(mainCamera->GetTransform(), Position->Position(), kLookDuration)
      .SetEase(engine::Ease::Linear)
      .SetDelay(kLookDelay);
  if (auto* camera = mainCamera->GetComponent<engine::Camera>()) {
    camera->fieldOfView += kWidenDegrees;
  }
}

void MosquitoEventHandler::PlayHaptics() {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayHaptic(1);
}

}  // namespace game
