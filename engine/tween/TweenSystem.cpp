/*
 * Keeps tweens in reusable slots and moves the live ones along once per frame, writing an eased
 * value to a target or passing it to a callback. Add fills a slot and appends it to the walk
 * order. Update runs Advance on it, which waits out the delay, starts the tween, counts loops,
 * applies the value and then runs callbacks. Ending a tween only clears `alive`; the sweep at the
 * end of Update frees the slot, so a record stays in place while its callbacks run. A handle's
 * generation tells whether its slot still holds the same tween.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Frame times add up in float: fifty steps of 0.02 fall a hair short of 1 s.
constexpr double kTimeSlack = 1e-5;

Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
  // `t` is not clamped, so an ease that overshoots carries the value past `b` before it settles.
  return a + (b - a) * t;
}

Color ToColor(const Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}

Vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Spherical blend along the shorter arc (a quaternion and its negation are one rotation).
Quat SlerpShortest(Quat a, Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

// ---- Slots and handles

Tween TweenSystem::Add(TweenRecord record) {
  uint32_t slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(_records.size());
    _records.emplace_back();
  }
  TweenRecord& r = _records[slot];
  // The slot's own generation must outlive the move below: the incoming record carries its own,
  // which could make handles to an earlier tween in this slot match again.
  uint32_t generation = r.generation;
  r = std::move(record);
  r.generation = generation;
  r.alive = true;
  r.delayLeft = r.delay;
  // NaN needs its own test because `NaN < 0` is false.
  if (r.duration < 0 || std::isnan(r.duration)) {
    GetWorld().GetLog().Warning("Tween with duration {} runs as an instant one", r.duration);
    r.duration = 0;
  }
  _order.push_back(slot);
  return Tween(this, slot, generation);
}

TweenRecord* TweenSystem::Find(uint32_t slot, uint32_t generation) {
  if (slot >= _records.size()) return nullptr;
  TweenRecord& r = _records[slot];
  return r.alive && r.generation == generation ? &r : nullptr;
}

// Resetting the record drops its callbacks and references, and the raised generation makes old
// handles fail in Find. Only Update's sweep calls this, once the slot is leaving `_order`.
void TweenSystem::Free(uint32_t slot) {
  TweenRecord& r = _records[slot];
  uint32_t next = r.generation + 1;
  r = TweenRecord{};
  r.generation = next;
  _freeSlots.push_back(slot);
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  // Tweens that ended since the last sweep are still listed in `_order`, so only live ones are
  // added up.
  for (uint32_t slot : _order) n += _records[slot].alive;
  return n;
}

// ---- Killing by target

bool TweenSystem::Targets(const TweenRecord& r, const Object& target) const {
  for (const Object* t : {r.target.Get(), r.link.Get()}) {
    if (!t) continue;
    if (t == &target) return true;
    // A GameObject also matches through its components, whether the tween drives the component or
    // is merely linked to it.
    auto* object = dynamic_cast<const GameObject*>(&target);
    auto* component = dynamic_cast<const Component*>(t);
    if (object && component && &component->GetGameObject() == object) return true;
  }
  return false;
}

int TweenSystem::Kill(const Object& target, bool complete) {
  // Gather first: completion callbacks may start new tweens on the same target.
  std::vector<std::pair<uint32_t, uint32_t>> doomed;
  for (uint32_t slot : _order) {
    const TweenRecord& r = _records[slot];
    if (r.alive && Targets(r, target)) doomed.emplace_back(slot, r.generation);
  }
  int ended = 0;
  for (auto [slot, generation] : doomed) {
    // Looked up again because an earlier completion callback may have ended this one already; it
    // is then neither ended twice nor counted.
    if (TweenRecord* r = Find(slot, generation)) {
      End(*r, complete);
      ++ended;
    }
  }
  return ended;
}

int TweenSystem::KillAll(bool complete) {
  // Gathered first as in Kill, so tweens started by completion callbacks survive.
  std::vector<std::pair<uint32_t, uint32_t>> doomed;
  for (uint32_t slot : _order) {
    if (_records[slot].alive) doomed.emplace_back(slot, _records[slot].generation);
  }
  int ended = 0;
  for (auto [slot, generation] : doomed) {
    if (TweenRecord* r = Find(slot, generation)) {
      End(*r, complete);
      ++ended;
    }
  }
  return ended;
}

bool TweenSystem::IsTweening(const Object& target) const {
  for (uint32_t slot : _order) {
    const TweenRecord& r = _records[slot];
    // Paused tweens and those waiting out a delay count too.
    if (r.alive && Targets(r, target)) return true;
  }
  return false;
}

void TweenSystem::End(TweenRecord& r, bool complete) {
  if (!r.alive) return;
  if (!complete || TargetGone(r)) {
    r.alive = false;
    return;
  }
  // A tween completed during its delay has not read its start value yet, and an even number of
  // Yoyo loops ends on exactly that value.
  if (!r.started) StartUp(r);
  if (!r.alive) return;  // a start callback ended it
  Apply(r, EasedAtEnd(r));
  // Cleared before the callback, so a Kill or Complete from inside it finds the tween inactive and
  // cannot run OnComplete again.
  r.alive = false;
  if (r.onComplete) r.onComplete();
}

// ---- The frame

void TweenSystem::Update() {
  const Time& time = GetWorld().GetTime();
  float gameDt = time.DeltaTime();
  float realDt = time.UnscaledDeltaTime();
  // Tweens added by callbacks land past `count` and wait for the next frame.
  size_t count = _order.size();
  for (size_t i = 0; i < count; ++i) {
    // An index is used because callbacks may grow `_order`, which can invalidate iterators; the
    // record reference holds because appending to a deque does not move its elements.
    TweenRecord& r = _records[_order[i]];
    if (r.alive && !Advance(r, r.realTime ? realDt : gameDt)) r.alive = false;
  }
  // Compacts in place, keeping creation order. It covers the whole list, including tweens added
  // during the walk above.
  size_t kept = 0;
  for (uint32_t slot : _order) {
    if (_records[slot].alive) {
      _order[kept++] = slot;
    } else {
      Free(slot);
    }
  }
  _order.resize(kept);
}

bool TweenSystem::Advance(TweenRecord& r, float dt) {
  // Tested before the pause, so a paused tween also ends with its target.
  if (TargetGone(r)) return false;
  // A pause stops the delay from running down as well.
  if (r.paused) return true;
  if (r.delayLeft > 0) {
    r.delayLeft -= dt;
    if (r.delayLeft > kTimeSlack) return true;
    // With 0.01 s of delay left and a 0.016 s frame, the tween starts 0.006 s in, so delays do not
    // round up to whole frames.
    dt = std::max(0.0f, -r.delayLeft);  // the rest of this frame after the delay ran out
    r.delayLeft = 0;
  }
  if (!r.started) {
    StartUp(r);
    if (!r.alive || TargetGone(r)) return false;
  } else if (dt <= 0) {
    return true;  // held (a game-time tween while the time scale is 0)
  }

  // Count the loops this frame finished.
  r.elapsed += dt;
  int finishedLoops = 0;
  bool endless = r.loops < 0;
  if (r.duration <= 0) {
    // An instant tween finishes its remaining loops at once; an endless one counts one loop per
    // frame.
    finishedLoops = endless ? 1 : r.loops - r.completedLoops;
    r.elapsed = 0;
  } else if (r.elapsed + kTimeSlack >= r.duration) {
    // One long frame may finish several loops: 0.35 s on a 0.1 s tween gives 3, with 0.05 s
    // carried into the next loop.
    auto whole = static_cast<int64_t>((r.elapsed + kTimeSlack) / r.duration);
    if (!endless) whole = std::min<int64_t>(whole, r.loops - r.completedLoops);
    finishedLoops = static_cast<int>(whole);
    // The slack can count a loop slightly early, leaving a tiny negative remainder, which the
    // clamp turns into 0.
    r.elapsed = std::clamp(r.elapsed - whole * static_cast<double>(r.duration), 0.0,
                           static_cast<double>(r.duration));
  }
  r.completedLoops += finishedLoops;
  bool done = !endless && r.completedLoops >= r.loops;

  // A finished tween has had its last loop taken off `elapsed`, so EasedAt would give the start of
  // a loop that never runs; EasedAtEnd gives the true final value.
  Apply(r, done ? EasedAtEnd(r) : EasedAt(r, r.elapsed, r.completedLoops));
  if (r.onUpdate) r.onUpdate();
  // Runs once per finished loop and stops as soon as a callback ends the tween.
  for (int k = 0; k < finishedLoops && r.alive; ++k) {
    if (r.onStepComplete) r.onStepComplete();
  }
  // A tween killed by its update or step callback does not go on to OnComplete.
  if (!r.alive) return false;
  if (done) {
    r.alive = false;
    if (r.onComplete) r.onComplete();
    return false;
  }
  return true;
}

float TweenSystem::EasedAt(const TweenRecord& r, double elapsed, int loopIndex) const {
  float p = r.duration > 0 ? static_cast<float>(elapsed / r.duration) : 1.0f;
  // Odd loops run backwards under Yoyo: a quarter of the way through loop 1, `p` is 0.75. Flipping
  // before the ease makes the motion retrace the same curve.
  if (r.loopType == LoopType::Yoyo && loopIndex % 2 == 1) p = 1 - p;
  return EaseValue(r.ease, p, r.overshoot, r.period);
}

float TweenSystem::EasedAtEnd(const TweenRecord& r) const {
  // The loop index decides where Yoyo stops: 3 loops end on index 2, at `to`, while 2 loops end on
  // index 1, back at `from`.
  int last = r.loops < 0 ? r.completedLoops : r.loops - 1;
  return EasedAt(r, r.duration, last);
}

// ---- Reading and writing the target

void TweenSystem::StartUp(TweenRecord& r) {
  // Set first, so that completing the tween from its start callback does not make End call StartUp
  // again.
  r.started = true;
  Object* target = r.target.Get();
  auto* transform = dynamic_cast<Transform*>(target);
  switch (r.property) {
    case TweenProperty::Position:
      if (transform) r.from = Vec4(transform->Position(), 0);
      break;
    case TweenProperty::LocalPosition:
      if (transform) r.from = Vec4(transform->LocalPosition(), 0);
      break;
    case TweenProperty::Rotation:
      if (transform) r.fromRotation = transform->Rotation();
      break;
    case TweenProperty::LocalRotation:
      if (transform) r.fromRotation = transform->LocalRotation();
      break;
    case TweenProperty::LookAt:
      if (transform) {
        r.fromRotation = transform->Rotation();
        Vec3 toward = r.lookPoint - transform->Position();
        // Within about 0.00001 units of the point there is no usable direction, so the current
        // rotation is kept.
        r.toRotation = glm::dot(toward, toward) > 1e-10f ? LookRotation(toward) : r.fromRotation;
      }
      break;
    case TweenProperty::LocalScale:
      if (transform) r.from = Vec4(transform->LocalScale(), 0);
      break;
    case TweenProperty::GraphicColor:
    case TweenProperty::GraphicAlpha:
      // Reads all four channels for both properties; the alpha tween later uses only `w`.
      if (auto* g = dynamic_cast<Graphic*>(target)) r.from = ToVec4(g->color);
      break;
    case TweenProperty::GroupAlpha:
      if (auto* g = dynamic_cast<CanvasGroup*>(target)) r.from.x = g->alpha;
      break;
    case TweenProperty::FillAmount:
      if (auto* image = dynamic_cast<Image*>(target)) r.from.x = image->FillAmount();
      break;
    case TweenProperty::AnchoredPosition:
      if (auto* rect = dynamic_cast<RectTransform*>(target))
        r.from = Vec4(rect->anchoredPosition, 0, 0);
      break;
    case TweenProperty::Float:
    // Value tweens were given `from` when they were made, so there is nothing to read.
    case TweenProperty::Int:
      break;
  }
  if (r.onStart) r.onStart();
}

void TweenSystem::Apply(TweenRecord& r, float e) {
  Object* target = r.target.Get();
  // Guards the static casts below against a null target; value tweens have none and pass through.
  if (r.hasTarget && !target) return;
  // The target's type was checked when the tween was made.
  switch (r.property) {
    case TweenProperty::Position:
      static_cast<Transform*>(target)->SetPosition(Vec3(Mix(r.from, r.to, e)));
      break;
    case TweenProperty::LocalPosition:
      static_cast<Transform*>(target)->SetLocalPosition(Vec3(Mix(r.from, r.to, e)));
      break;
    case TweenProperty::Rotation:
    // LookAt is an ordinary rotation by now, since StartUp has worked out `toRotation`.
    case TweenProperty::LookAt:
      static_cast<Transform*>(target)->SetRotation(SlerpShortest(r.fromRotation, r.toRotation, e));
      break;
    case TweenProperty::LocalRotation:
      static_cast<Transform*>(target)->SetLocalRotation(
          SlerpShortest(r.fromRotation, r.toRotation, e));
      break;
    case TweenProperty::LocalScale:
      static_cast<Transform*>(target)->SetLocalScale(Vec3(Mix(r.from, r.to, e)));
      break;
    case TweenProperty::GraphicColor:
      static_cast<Graphic*>(target)->color = ToColor(Mix(r.from, r.to, e));
      break;
    case TweenProperty::GraphicAlpha:
      // Only alpha is written, so the other channels can be changed while a fade runs.
      static_cast<Graphic*>(target)->color.a = r.from.w + (r.to.w - r.from.w) * e;
      break;
    case TweenProperty::GroupAlpha:
      static_cast<CanvasGroup*>(target)->alpha = r.from.x + (r.to.x - r.from.x) * e;
      break;
    case TweenProperty::FillAmount:
      static_cast<Image*>(target)->SetFillAmount(r.from.x + (r.to.x - r.from.x) * e);
      break;
    case TweenProperty::AnchoredPosition:
      static_cast<RectTransform*>(target)->anchoredPosition = Vec2(Mix(r.from, r.to, e));
      break;
    case TweenProperty::Float:
      if (r.onFloat) r.onFloat(r.from.x + (r.to.x - r.from.x) * e);
      break;
    case TweenProperty::Int:
      // Rounds to nearest rather than cutting off: from 0 to 10 at 0.26 gives 2.6, passed on as 3.
      if (r.onInt) r.onInt(static_cast<int>(std::lround(r.from.x + (r.to.x - r.from.x) * e)));
      break;
  }
}

}  // namespace engine
