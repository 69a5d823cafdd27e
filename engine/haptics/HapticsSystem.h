#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

class NullHapticsBackend;

// The impact presets of the haptics library.
enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };

// The world's haptics: impacts of three strengths played on the app's backend. Starts on a
// NullHapticsBackend, so tests and headless runs can read what was played.
class HapticsSystem : public WorldSystem {
 public:
  explicit HapticsSystem(World& world);
  ~HapticsSystem() override;

  // Light 0.3 for 40 ms, medium 0.6 for 70 ms, heavy 1.0 for 110 ms.
  static HapticPulse Preset(HapticImpact impact);

  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& Backend() { return *_backend; }
  // The backend when it is the null one, else null.
  NullHapticsBackend* Recorder();

  // Strength 0 (light), 1 (medium) or 2 (heavy); other values are logged and ignored.
  void Impact(int strength);
  void Impact(HapticImpact impact);

  // A player setting: while off, impacts do nothing.
  void SetEnabled(bool enabled) { _enabled = enabled; }
  bool Enabled() const { return _enabled; }

 private:
  std::unique_ptr<HapticsBackend> _backend;
  bool _enabled = true;
};

}  // namespace engine
