#pragma once

#include <cstdint>

namespace engine {

// Game time scales with the time scale (0 pauses it); real time does not. The scaled frame
// time is capped, so neither a long stall nor a large scale becomes one huge step or a burst
// of fixed steps. Fixed steps of 0.02 s of game time are taken as often as the accumulated
// scaled time allows, never more than the cap holds. Non-finite times and scales are refused.
class Time {
 public:
  // Seconds of the current frame (or of the fixed step while one runs), scaled and capped.
  float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  // Real seconds since the previous frame, neither scaled nor capped.
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  // Game seconds since the world began (frame start).
  double GameTime() const { return _gameTime; }
  // Game seconds at the current fixed step.
  double FixedTime() const { return _fixedTime; }
  // Real seconds since the world began.
  double RealTime() const { return _realTime; }

  float TimeScale() const { return _timeScale; }
  // Negative scales count as 0; false (and the scale kept) for a non-finite one.
  bool SetTimeScale(float scale);

  float FixedDeltaTime() const { return _fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);
  float MaximumDeltaTime() const { return _maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds);

  int64_t FrameCount() const { return _frameCount; }
  int64_t FixedStepCount() const { return _fixedStepCount; }
  bool InFixedStep() const { return _inFixedStep; }

  // The most fixed steps one frame can take: the capped frame time's worth.
  int MaxFixedStepsPerFrame() const;

  // Driven by the world's frame. A negative or non-finite frame time counts as 0.
  void BeginFrame(double realDeltaSeconds);
  bool BeginFixedStep();
  void EndFixedStep() { _inFixedStep = false; }

 private:
  float _timeScale = 1;
  float _fixedDeltaTime = 0.02f;
  float _maximumDeltaTime = 1.0f / 3.0f;
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  double _gameTime = 0;
  double _fixedTime = 0;
  double _realTime = 0;
  double _accumulator = 0;
  int64_t _frameCount = 0;
  int64_t _fixedStepCount = 0;
  int _fixedStepsThisFrame = 0;
  bool _inFixedStep = false;
};

}  // namespace engine
