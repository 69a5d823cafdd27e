#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenSystem;

// A handle to a running tween, with fluent settings:
//   DoMove(t, to, 1).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo).SetDelay(0.5f)
//       .SetUpdate(true).OnComplete(fn);
// Settings apply until the tween starts (after its delay). A handle to a tween that ended or
// was killed is inactive and every call on it does nothing. Copy it freely.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const { return Record() != nullptr; }
  // Active and not paused (waiting out the delay counts as playing).
  bool IsPlaying() const;
  float Duration() const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  // `overshoot`: Back overshoot (default 1.70158) or Elastic amplitude (default 1);
  // `period`: Elastic period.
  Tween& SetEase(Ease ease, float overshoot, float period = kDefaultElasticPeriod);
  // `loops` cycles in all (-1 forever); Yoyo runs every other cycle backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // Real time keeps running while the time scale is 0; game time (the default) scales.
  Tween& SetUpdate(bool realTime);
  // Ties the tween to an object (often the component that made it), apart from what it
  // drives: killing by that object ends it, and so does its destruction.
  Tween& SetTarget(Object& owner);

  // Callbacks never run once the tween's target or tie is gone. The forms with an owner
  // also fall silent once that owner is destroyed: give the component whose members the
  // callback touches.
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnStart(const Object& owner, std::function<void()> fn);
  Tween& OnUpdate(const Object& owner, std::function<void()> fn);
  Tween& OnStepComplete(const Object& owner, std::function<void()> fn);
  Tween& OnComplete(const Object& owner, std::function<void()> fn);

  // Ends the tween; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool operator==(const Tween& other) const {
    return _system == other._system && _slot == other._slot && _generation == other._generation;
  }

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, uint32_t slot, uint32_t generation)
      : _system(system), _slot(slot), _generation(generation) {}
  TweenRecord* Record() const;

  TweenSystem* _system = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
