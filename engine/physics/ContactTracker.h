#pragma once

#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Turns the pairs touching after each step into trigger enter / stay / exit and collision
// enter events, by comparing them with the pairs touching the step before.
class ContactTracker {
 public:
  enum class PairKind : uint8_t { Trigger, Collision };

  // One pair touching now, as found by the scene (a < b by id).
  struct Touch {
    ColliderId a;
    ColliderId b;
    PairKind kind = PairKind::Trigger;
    // Trigger pairs: whether a reports as the trigger (else b is the trigger).
    bool aIsTrigger = true;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    // Collision pairs: this touch's points in the span given to Update.
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
    Vec3 relativeVelocity{0.0f};
  };

  // Replaces the events with this step's. `touching` may hold a pair more than once (one
  // entry per contact manifold) and comes in any order; it is sorted here.
  void Update(std::vector<Touch>& touching, std::span<const ContactPoint> points);

  // The collider left the world (removed or disabled): its trigger pairs exit at the next
  // Update, and nothing else is reported for its pairs.
  void ColliderLeft(ColliderId id);

  std::span<const TriggerEvent> TriggerEvents() const { return _triggerEvents; }
  std::span<const CollisionEvent> CollisionEnterEvents() const { return _collisionEvents; }

 private:
  struct ActivePair {
    ColliderId a;
    ColliderId b;
    PairKind kind;
    bool aIsTrigger;
    uint64_t userDataA;
    uint64_t userDataB;
  };

  static TriggerEvent MakeTriggerEvent(TriggerEventKind kind, const ActivePair& pair);
  void AddCollisionEnter(std::span<const Touch> sameTouch, std::span<const ContactPoint> points);
  void AddUniquePoint(const ContactPoint& point, size_t firstOfEvent);

  std::vector<ActivePair> _active;  // sorted by (a, b, kind)
  std::vector<TriggerEvent> _pendingExits;
  std::vector<TriggerEvent> _triggerEvents;
  std::vector<CollisionEvent> _collisionEvents;
  std::vector<ContactPoint> _points;  // the points of _collisionEvents
  // Scratch kept between steps so a step allocates nothing once warmed up.
  std::vector<ActivePair> _nextActive;
  std::vector<TriggerEvent> _enters;
  std::vector<TriggerEvent> _stays;
  std::vector<std::pair<size_t, size_t>> _pointRanges;
};

}  // namespace engine
