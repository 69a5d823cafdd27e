/*
 * Keeps the candidates in order of enabling and picks the live one by a scan at each call, so a
 * changed priority counts at once.
 */
#include "kit/camera/VirtualCameraRegistry.h"

#include "kit/camera/VirtualCamera.h"

namespace kit {

VirtualCamera* VirtualCameraRegistry::Live() const {
  VirtualCamera* best = nullptr;
  for (const auto& ref : _cameras) {
    VirtualCamera* c = ref.Get();
    // The >= lets a later entry win a tie.
    if (c && (!best || c->priority >= best->priority)) best = c;
  }
  return best;
}

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
  // Avoids a duplicate and moves a camera enabled again to the end.
  Remove(camera);
  _cameras.emplace_back(&camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& camera) {
  // Also sweeps out references whose camera is gone.
  std::erase_if(_cameras, [&](const engine::Ref<VirtualCamera>& r) { return !r || r == &camera; });
}

}  // namespace kit
