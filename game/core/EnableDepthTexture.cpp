/*
 * Sets one flag at start on the camera beside it; without a camera nothing happens.
 */
#include "game/core/EnableDepthTexture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

SKEETER_REGISTER(EnableDepthTexture) {}

void EnableDepthTexture::Start() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->depthTexture = true;
}

}  // namespace game
