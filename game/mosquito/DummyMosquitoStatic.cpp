/*
 * Shows or hides the camera and the swatter independently. Despite their names, the toggles set
 * the state they are given instead of flipping it, and an unset reference is skipped.
 */
#include "game/mosquito/DummyMosquitoStatic.h"

#include "engine/core/GameObject.h"

namespace game {

SKEETER_REGISTER(DummyMosquitoStatic) {
  t.Field("Camera", &DummyMosquitoStatic::Camera);
  t.Field("Swatter", &DummyMosquitoStatic::Swatter);
  t.Method("ToggleSwatter", &DummyMosquitoStatic::ToggleSwatter);
  t.Method("ToggleCamera", &DummyMosquitoStatic::ToggleCamera);
}

void DummyMosquitoStatic::ToggleSwatter(bool status) {
  if (Swatter) Swatter->SetActive(status);
}

void DummyMosquitoStatic::ToggleCamera(bool status) {
  if (Camera) Camera->SetActive(status);
}

}  // namespace game
