/*
 * Moves its object along a quadratic Bezier curve. ToggleMovement fixes the middle control point
 * and flips _enable; Update then advances t and places the object. The end points are read anew
 * each frame, but the middle point stays as the last toggle left it.
 */
#include "game/mosquito/FlyingDummyMosquito.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kLastT = 3;
constexpr float kBend = 200;
}  // namespace

SKEETER_REGISTER(FlyingDummyMosquito) {
  t.Field("startPoint", &FlyingDummyMosquito::startPoint);
  t.Field("endPoint", &FlyingDummyMosquito::endPoint);
  t.Field("duration", &FlyingDummyMosquito::duration);
  t.Field("t", &FlyingDummyMosquito::t);
  t.Method("ToggleMovement", &FlyingDummyMosquito::ToggleMovement);
}

void FlyingDummyMosquito::ToggleMovement() {
  if (startPoint && endPoint) {
    engine::Vec3 p0 = startPoint->Position();
    engine::Vec3 p2 = endPoint->Position();
    engine::Vec3 along = p2 - p0;
    float length = glm::length(along);
    // Points closer than 0.00001 give no direction; the zero vector avoids a division by zero and
    // leaves the curve unbent.
    engine::Vec3 direction = length > 1e-5f ? along / length : engine::Vec3(0.0f);
    // From (0, 0, 0) to (10, 0, 0) the cross product is (0, -1, 0), so the control point lands at
    // (5, -200, 0).
    _midPoint = (p0 + p2) * 0.5f + glm::cross(direction, engine::Vec3(0, 0, 1)) * kBend;
  }
  _enable = !_enable;
}

void FlyingDummyMosquito::Update() {
  if (!_enable || t >= kLastT || !startPoint || !endPoint || duration <= 0) return;
  // The duration is the time to reach t = 1, so with 3 seconds the whole flight to t = 3 takes
  // about 9.
  t += GetWorld().GetTime().DeltaTime() / duration;
  engine::Vec3 p0 = startPoint->Position();
  engine::Vec3 p2 = endPoint->Position();
  float u = 1 - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25. Past t = 1, u turns negative but the weights
  // still sum to 1, which carries the curve on beyond the end.
  GetTransform().SetPosition(u * u * p0 + 2 * u * t * _midPoint + t * t * p2);
}

}  // namespace game
