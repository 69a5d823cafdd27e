/*
 * Turns an impact strength into a fixed pulse and hands it to the current backend. A backend is in
 * place from construction on, so Impact calls it without a null check.
 */
#include "engine/haptics/HapticsSystem.h"

#include "engine/core/World.h"
#include "engine/haptics/NullHapticsBackend.h"

namespace engine {

HapticsSystem::HapticsSystem(World& world)
    : WorldSystem(world), _backend(std::make_unique<NullHapticsBackend>()) {}

HapticsSystem::~HapticsSystem() = default;

HapticPulse HapticsSystem::Preset(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light:
      return {0.3f, 40};
    case HapticImpact::Medium:
      return {0.6f, 70};
    case HapticImpact::Heavy:
      return {1.0f, 110};
  }
  return {};
}

void HapticsSystem::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // A null argument leaves the current backend in place, which keeps _backend non-null.
  if (backend) _backend = std::move(backend);
}

NullHapticsBackend* HapticsSystem::Recorder() {
  return dynamic_cast<NullHapticsBackend*>(_backend.get());
}

void HapticsSystem::Impact(int strength) {
  // Checked before the cast: 3 would become a HapticImpact that has no case in Preset.
  if (strength < 0 || strength > 2) {
    GetWorld().GetLog().Warning("Haptic impact strength {} ignored: expected 0, 1 or 2", strength);
    return;
  }
  Impact(static_cast<HapticImpact>(strength));
}

void HapticsSystem::Impact(HapticImpact impact) {
  if (_enabled) _backend->Play(Preset(impact));
}

}  // namespace engine
