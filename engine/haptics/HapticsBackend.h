#pragma once

namespace engine {

// One buzz: strength 0..1 for a number of milliseconds.
struct HapticPulse {
  float strength = 0;
  int milliseconds = 0;
  bool operator==(const HapticPulse&) const = default;
};

// What makes the device shake (a game controller's rumble, a haptic device). The app
// implements it over SDL; NullHapticsBackend records the pulses for tests and headless runs.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // Does nothing where no device exists.
  virtual void Play(const HapticPulse& pulse) = 0;
};

}  // namespace engine
