#pragma once

#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

// Shakes nothing; keeps every pulse asked of it, in order.
class NullHapticsBackend : public HapticsBackend {
 public:
  void Play(const HapticPulse& pulse) override { _played.push_back(pulse); }
  const std::vector<HapticPulse>& Played() const { return _played; }

 private:
  std::vector<HapticPulse> _played;
};

}  // namespace engine
