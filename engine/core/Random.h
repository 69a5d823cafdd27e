#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// A seedable random source; the same seed gives the same sequence on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5EEDu) : _gen(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed); }

  // Integer in [min, max); min itself when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both bounds included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // A point in the ball of radius 1 around the origin, evenly spread over its volume.
  Vec3 InsideUnitSphere();

 private:
  std::mt19937_64 _gen;
};

}  // namespace engine
