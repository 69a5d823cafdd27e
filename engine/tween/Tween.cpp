/*
 * Implements a light handle to a tween whose state lives in a TweenSystem record. Every call looks
 * the record up again by slot and generation; when none is found, setters and controls do nothing
 * and queries return false or 0. Setters return the handle so that calls can be chained.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

TweenRecord* Tween::Record() const {
  return _system ? _system->Find(_slot, _generation) : nullptr;
}

bool Tween::IsPlaying() const {
  const TweenRecord* r = Record();
  // Only the pause flag counts, so a tween still waiting out its delay is playing too.
  return r && !r->paused;
}

float Tween::Duration() const {
  const TweenRecord* r = Record();
  return r ? r->duration : 0;
}

int Tween::CompletedLoops() const {
  const TweenRecord* r = Record();
  return r ? r->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
  // Also resets any overshoot and period from an earlier call; EaseValue turns kCurveDefault into
  // the chosen curve's own default.
  return SetEase(ease, kCurveDefault, kDefaultElasticPeriod);
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (TweenRecord* r = Record()) {
    r->ease = ease;
    r->overshoot = overshoot;
    r->period = period;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenRecord* r = Record()) {
    // Every negative count becomes -1 and 0 becomes 1, so the record holds either -1 or a positive
    // count.
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Record();
  // Once the tween has started, a new delay is ignored.
  if (r && !r->started) {
    r->delay = seconds > 0 ? seconds : 0;
    r->delayLeft = r->delay;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (TweenRecord* r = Record()) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetTarget(Object& owner) {
  if (TweenRecord* r = Record()) {
    r->link = &owner;
    r->hasLink = true;
  }
  return *this;
}

namespace {
// `fn`, silenced once `owner` is destroyed.
std::function<void()> TiedTo(const Object& owner, std::function<void()> fn) {
  // Holding the Lifeline weakly means the callback does not prolong its life. The `alive` flag is
  // checked as well, since another holder may keep the Lifeline around. `fn` is tested because
  // this wrapper is never empty itself, even around an empty function.
  return [life = std::weak_ptr<const Lifeline>(owner.Life()), fn = std::move(fn)] {
    auto alive = life.lock();
    if (alive && alive->alive && fn) fn();
  };
}
}  // namespace

Tween& Tween::OnStart(const Object& owner, std::function<void()> fn) {
  // The wrapped function goes to the overload without an owner, which stores it.
  return OnStart(TiedTo(owner, std::move(fn)));
}

Tween& Tween::OnUpdate(const Object& owner, std::function<void()> fn) {
  return OnUpdate(TiedTo(owner, std::move(fn)));
}

Tween& Tween::OnStepComplete(const Object& owner, std::function<void()> fn) {
  return OnStepComplete(TiedTo(owner, std::move(fn)));
}

Tween& Tween::OnComplete(const Object& owner, std::function<void()> fn) {
  return OnComplete(TiedTo(owner, std::move(fn)));
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // A record has one callback per event, so setting another replaces the first.
  if (TweenRecord* r = Record()) r->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenRecord* r = Record()) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenRecord* r = Record()) r->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  // A record can only come from a non-null `_system`, so no separate check is needed.
  if (TweenRecord* r = Record()) _system->End(*r, complete);
}

void Tween::Pause() {
  if (TweenRecord* r = Record()) r->paused = true;
}

void Tween::Play() {
  // Clears the pause without rewinding.
  if (TweenRecord* r = Record()) r->paused = false;
}

}  // namespace engine
