#include "engine/core/Random.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Our own mapping rather than std::uniform_int_distribution, whose output differs
  // between standard libraries.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(_gen() % span));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over [0, 2^24] inclusive of both ends.
  constexpr uint64_t kSteps = 1u << 24;
  double t = static_cast<double>(_gen() % (kSteps + 1)) / static_cast<double>(kSteps);
  return static_cast<float>(min + (max - min) * t);
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the enclosing cube: even over the volume, about two tries on average.
  while (true) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
