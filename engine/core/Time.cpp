/*
 * Turns real frame times into scaled, capped game time and hands that out in fixed steps.
 * BeginFrame fills the accumulator, then BeginFixedStep is called until it returns false, with
 * EndFixedStep after each step so that DeltaTime goes back to the frame's value.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Guards against 0.02 accumulated in floating point falling a hair short of a step.
static constexpr double kStepSlack = 1e-7;

bool Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) return false;
  _timeScale = scale > 0 ? scale : 0;
  return true;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds)) _fixedDeltaTime = std::max(seconds, 0.0001f);
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (std::isfinite(seconds)) _maximumDeltaTime = std::max(seconds, 0.0001f);
}

int Time::MaxFixedStepsPerFrame() const {
  // By default 0.333 / 0.02 is about 16.7, which allows 17 steps.
  return static_cast<int>(std::ceil(_maximumDeltaTime / _fixedDeltaTime - kStepSlack));
}

void Time::BeginFrame(double realDeltaSeconds) {
  double real = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0 ? realDeltaSeconds : 0.0;
  ++_frameCount;
  _fixedStepsThisFrame = 0;
  _realTime += real;
  _unscaledDeltaTime = static_cast<float>(real);
  // Capping follows scaling: 0.1 s at scale 10 gives 0.333, not 1.
  double scaled = std::min(real * _timeScale, static_cast<double>(_maximumDeltaTime));
  _deltaTime = static_cast<float>(scaled);
  _gameTime += scaled;
  _accumulator += scaled;
}

bool Time::BeginFixedStep() {
  if (_fixedStepsThisFrame >= MaxFixedStepsPerFrame()) {
    // Keeps at most one step's worth, so a backlog cannot grow across frames.
    _accumulator = std::min(_accumulator, static_cast<double>(_fixedDeltaTime));
    return false;
  }
  if (_accumulator + kStepSlack < _fixedDeltaTime) return false;
  ++_fixedStepsThisFrame;
  _accumulator -= _fixedDeltaTime;
  if (_accumulator < 0) _accumulator = 0;
  _fixedTime += _fixedDeltaTime;
  ++_fixedStepCount;
  _inFixedStep = true;
  return true;
}

}  // namespace engine
