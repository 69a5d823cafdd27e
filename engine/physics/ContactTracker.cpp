/*
 * Merges the sorted list of pairs touching now with the sorted list from the step before: a pair
 * in only one list has begun or ended, a pair in both goes on. Update rebuilds the events from
 * that walk and stores the current pairs for the next one. ColliderLeft takes pairs out between
 * updates and queues their trigger exits, which the next Update sends first. The event spans stay
 * good until the next Update clears the buffers they view.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

// Points closer than this are one point reported twice (by two manifolds of a pair).
constexpr float kSamePointDistance = 1e-3f;

template <class Pair>
auto Key(const Pair& pair) {
  // The kind is part of the key, so a pair that turns from collision to trigger counts as a new
  // pair.
  return std::tie(pair.a, pair.b, pair.kind);
}

}  // namespace

void ContactTracker::Update(std::vector<Touch>& touching, std::span<const ContactPoint> points) {
  std::sort(touching.begin(), touching.end(),
            [](const Touch& x, const Touch& y) { return Key(x) < Key(y); });
  _triggerEvents.clear();
  _collisionEvents.clear();
  _points.clear();
  _pointRanges.clear();
  _enters.clear();
  _stays.clear();
  _nextActive.clear();

  // Exits come first, so a game that keeps "inside" flags ends on the right value when one
  // volume is left and another entered in the same step.
  _triggerEvents.insert(_triggerEvents.end(), _pendingExits.begin(), _pendingExits.end());
  _pendingExits.clear();

  size_t old = 0, now = 0;
  while (old < _active.size() || now < touching.size()) {
    // An old key below the current one has no match: old (1,2), (1,5) against now (1,5) ends
    // (1,2), then continues (1,5).
    if (now == touching.size() ||
        (old < _active.size() && Key(_active[old]) < Key(touching[now]))) {
      if (_active[old].kind == PairKind::Trigger) {
        _triggerEvents.push_back(MakeTriggerEvent(TriggerEventKind::Exit, _active[old]));
      }
      ++old;
      continue;
    }
    // Equal keys are several manifolds of one pair and make a single event.
    size_t end = now + 1;
    while (end < touching.size() && Key(touching[end]) == Key(touching[now])) ++end;
    const Touch& touch = touching[now];
    ActivePair pair{touch.a,          touch.b,         touch.kind,
                    touch.aIsTrigger, touch.userDataA, touch.userDataB};
    bool continuing = old < _active.size() && Key(_active[old]) == Key(touch);
    if (continuing) ++old;
    if (touch.kind == PairKind::Trigger) {
      auto kind = continuing ? TriggerEventKind::Stay : TriggerEventKind::Enter;
      (continuing ? _stays : _enters).push_back(MakeTriggerEvent(kind, pair));
    } else if (!continuing) {
      AddCollisionEnter(std::span(touching).subspan(now, end - now), points);
    }
    _nextActive.push_back(pair);
    now = end;
  }
  _triggerEvents.insert(_triggerEvents.end(), _enters.begin(), _enters.end());
  _triggerEvents.insert(_triggerEvents.end(), _stays.begin(), _stays.end());
  std::swap(_active, _nextActive);

  // Spans are made last: _points no longer grows.
  for (size_t i = 0; i < _collisionEvents.size(); ++i) {
    auto [first, count] = _pointRanges[i];
    _collisionEvents[i].points = std::span(_points).subspan(first, count);
  }
}

void ContactTracker::ColliderLeft(ColliderId id) {
  // Erasing keeps the rest in order, which the merge in Update needs; a collision pair goes
  // without an event.
  std::erase_if(_active, [&](const ActivePair& pair) {
    if (pair.a != id && pair.b != id) return false;
    if (pair.kind == PairKind::Trigger) {
      _pendingExits.push_back(MakeTriggerEvent(TriggerEventKind::Exit, pair));
    }
    return true;
  });
}

TriggerEvent ContactTracker::MakeTriggerEvent(TriggerEventKind kind, const ActivePair& pair) {
  // When both are triggers, a is named as the trigger, since the scene sets aIsTrigger from a.
  if (pair.aIsTrigger) return {kind, pair.a, pair.b, pair.userDataA, pair.userDataB};
  return {kind, pair.b, pair.a, pair.userDataB, pair.userDataA};
}

void ContactTracker::AddCollisionEnter(std::span<const Touch> sameTouch,
                                       std::span<const ContactPoint> points) {
  const Touch& touch = sameTouch.front();
  size_t first = _points.size();
  for (const Touch& manifold : sameTouch) {
    for (const ContactPoint& point : points.subspan(manifold.firstPoint, manifold.pointCount)) {
      AddUniquePoint(point, first);
    }
  }
  _pointRanges.emplace_back(first, _points.size() - first);
  _collisionEvents.push_back(
      {touch.a, touch.b, touch.userDataA, touch.userDataB, {}, touch.relativeVelocity});
}

void ContactTracker::AddUniquePoint(const ContactPoint& point, size_t firstOfEvent) {
  // Starts at this event's first point, so points of other pairs never drop one.
  for (size_t i = firstOfEvent; i < _points.size(); ++i) {
    if (glm::distance(_points[i].position, point.position) < kSamePointDistance) return;
  }
  _points.push_back(point);
}

}  // namespace engine
