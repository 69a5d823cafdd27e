#pragma once

#include "engine/core/Math.h"

namespace app {

// A virtual joystick made by a drag: the axis points from where the drag began to where it
// is now, reaching full length `radius` pixels away.
class DragStick {
 public:
  void Begin(int owner, engine::Vec2 at) {
    _owner = owner;
    _origin = _at = at;
  }
  void Move(engine::Vec2 at) { _at = at; }
  void End() { _owner = kNone; }
  bool Active() const { return _owner != kNone; }
  int Owner() const { return _owner; }
  engine::Vec2 Value(float radius) const {
    if (!Active() || radius <= 0) return engine::Vec2(0);
    engine::Vec2 v = (_at - _origin) / radius;
    float len = glm::length(v);
    return len > 1 ? v / len : v;
  }

  static constexpr int kNone = -1000;

 private:
  int _owner = kNone;
  engine::Vec2 _origin{0}, _at{0};
};

}  // namespace app
