#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// Guards against 0.02 accumulated in floating point falling a hair short of a step.
static constexpr double kStepSlack = 1e-7;

void Time::SetFixedDeltaTime(float seconds) {
  _fixedDeltaTime = std::max(seconds, 0.0001f);
}

void Time::SetMaximumDeltaTime(float seconds) {
  _maximumDeltaTime = std::max(seconds, 0.0001f);
}

void Time::BeginFrame(double realDeltaSeconds) {
  double real = realDeltaSeconds > 0 ? realDeltaSeconds : 0;
  ++_frameCount;
  _realTime += real;
  _unscaledDeltaTime = static_cast<float>(real);
  double capped = std::min(real, static_cast<double>(_maximumDeltaTime));
  double scaled = capped * _timeScale;
  _deltaTime = static_cast<float>(scaled);
  _gameTime += scaled;
  _accumulator += scaled;
}

bool Time::BeginFixedStep() {
  if (_accumulator + kStepSlack < _fixedDeltaTime) return false;
  _accumulator -= _fixedDeltaTime;
  if (_accumulator < 0) _accumulator = 0;
  _fixedTime += _fixedDeltaTime;
  ++_fixedStepCount;
  _inFixedStep = true;
  return true;
}

}  // namespace engine
