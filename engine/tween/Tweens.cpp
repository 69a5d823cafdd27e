/*
 * Builds tween records for common targets and hands them to the world's TweenSystem. The public
 * functions choose a property and an end value, small helpers fill in the record, and Add returns
 * the handle. Nothing is read from or written to a target here: start values are read when the
 * tween starts, inside the system's update. Value tweens carry their start value and a callback
 * instead of a target.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

TweenSystem& SystemOf(World& world) {
  return world.GetSystem<TweenSystem>();
}

// A record for `target` with the system's default ease.
TweenRecord On(Component& target, TweenProperty property, float duration) {
  TweenRecord r;
  r.property = property;
  r.target = &target;
  r.hasTarget = true;
  r.duration = duration;
  // The default ease is copied now, so changing `defaultEase` later affects only tweens made
  // afterwards.
  r.ease = SystemOf(target.GetWorld()).defaultEase;
  return r;
}

Tween Start(Component& target, TweenRecord r) {
  return SystemOf(target.GetWorld()).Add(std::move(r));
}

Tween VectorTween(Transform& t, TweenProperty property, Vec3 to, float duration) {
  TweenRecord r = On(t, property, duration);
  // `w` is unused padding; StartUp sets it to 0 in `from` as well.
  r.to = Vec4(to, 0);
  return Start(t, std::move(r));
}

Tween RotationTween(Transform& t, TweenProperty property, Quat to, float duration) {
  TweenRecord r = On(t, property, duration);
  // The blend expects unit quaternions, and callers may pass one of another length.
  r.toRotation = glm::normalize(to);
  return Start(t, std::move(r));
}

Tween ScalarTween(Component& target, TweenProperty property, float to, float duration) {
  TweenRecord r = On(target, property, duration);
  // Fills all four components because readers differ: a graphic's alpha is taken from `w`, group
  // alpha and fill amount from `x`.
  r.to = Vec4(to);
  return Start(target, std::move(r));
}

// Leaves `hasTarget` false, so the tween runs without an object until SetTarget links it to one.
// `from` has to be set here because StartUp reads nothing for value tweens.
TweenRecord Value(World& world, TweenProperty property, float from, float to, float duration) {
  TweenRecord r;
  r.property = property;
  r.from = Vec4(from);
  r.to = Vec4(to);
  r.duration = duration;
  r.ease = SystemOf(world).defaultEase;
  return r;
}

}  // namespace

Tween DoMove(Transform& t, Vec3 to, float duration) {
  return VectorTween(t, TweenProperty::Position, to, duration);
}

Tween DoLocalMove(Transform& t, Vec3 to, float duration) {
  return VectorTween(t, TweenProperty::LocalPosition, to, duration);
}

Tween DoRotate(Transform& t, Vec3 toEulerDegrees, float duration) {
  // Only the final orientation is kept, not the angle travelled: from 0, a turn to 350 degrees
  // about one axis goes 10 degrees the other way, and 360 does not turn at all.
  return RotationTween(t, TweenProperty::Rotation, QuatFromEuler(toEulerDegrees), duration);
}

Tween DoRotate(Transform& t, Quat to, float duration) {
  return RotationTween(t, TweenProperty::Rotation, to, duration);
}

Tween DoLocalRotate(Transform& t, Vec3 toEulerDegrees, float duration) {
  return RotationTween(t, TweenProperty::LocalRotation, QuatFromEuler(toEulerDegrees), duration);
}

Tween DoLocalRotate(Transform& t, Quat to, float duration) {
  return RotationTween(t, TweenProperty::LocalRotation, to, duration);
}

Tween DoLookAt(Transform& t, Vec3 worldPoint, float duration) {
  TweenRecord r = On(t, TweenProperty::LookAt, duration);
  // Only the point is stored; the end rotation is worked out at the start, from where the
  // transform is by then.
  r.lookPoint = worldPoint;
  return Start(t, std::move(r));
}

Tween DoScale(Transform& t, Vec3 to, float duration) {
  return VectorTween(t, TweenProperty::LocalScale, to, duration);
}

Tween DoScale(Transform& t, float uniform, float duration) {
  return DoScale(t, Vec3(uniform), duration);
}

Tween DoFade(Graphic& g, float alpha, float duration) {
  return ScalarTween(g, TweenProperty::GraphicAlpha, alpha, duration);
}

Tween DoColor(Graphic& g, Color to, float duration) {
  TweenRecord r = On(g, TweenProperty::GraphicColor, duration);
  // Alpha is part of the colour, so this competes with a DoFade on the same graphic: within a
  // frame, the tween made later writes last.
  r.to = {to.r, to.g, to.b, to.a};
  return Start(g, std::move(r));
}

Tween DoFade(CanvasGroup& group, float alpha, float duration) {
  return ScalarTween(group, TweenProperty::GroupAlpha, alpha, duration);
}

Tween DoFillAmount(Image& image, float to, float duration) {
  return ScalarTween(image, TweenProperty::FillAmount, to, duration);
}

Tween DoAnchorPos(RectTransform& rect, Vec2 to, float duration) {
  TweenRecord r = On(rect, TweenProperty::AnchoredPosition, duration);
  r.to = Vec4(to, 0, 0);
  return Start(rect, std::move(r));
}

Tween DoValue(World& world, float from, float to, float duration,
              std::function<void(float)> onValue) {
  TweenRecord r = Value(world, TweenProperty::Float, from, to, duration);
  // The callback first runs in a system update, not during this call, even when the duration is 0.
  r.onFloat = std::move(onValue);
  return SystemOf(world).Add(std::move(r));
}

Tween DoInt(World& world, int from, int to, float duration, std::function<void(int)> onValue) {
  TweenRecord r =
      Value(world, TweenProperty::Int, static_cast<float>(from), static_cast<float>(to), duration);
  // Both ends travel as floats; Apply rounds each blended value before calling this.
  r.onInt = std::move(onValue);
  return SystemOf(world).Add(std::move(r));
}

Tween DoValue(Component& owner, float from, float to, float duration,
              std::function<void(float)> onValue) {
  // The link is set before the tween can advance, so `onValue` does not run without its tie to the
  // owner.
  return DoValue(owner.GetWorld(), from, to, duration, std::move(onValue)).SetTarget(owner);
}

Tween DoInt(Component& owner, int from, int to, float duration, std::function<void(int)> onValue) {
  return DoInt(owner.GetWorld(), from, to, duration, std::move(onValue)).SetTarget(owner);
}

int KillTweens(Component& target, bool complete) {
  TweenSystem* s = target.GetWorld().FindSystem<TweenSystem>();
  // With no tween system in the world there is nothing to end, so the result is 0.
  return s ? s->Kill(target, complete) : 0;
}

int KillTweens(GameObject& target, bool complete) {
  TweenSystem* s = target.GetWorld().FindSystem<TweenSystem>();
  // Passing the GameObject lets TweenSystem::Kill match tweens on or linked to its components, not
  // just one of them.
  return s ? s->Kill(target, complete) : 0;
}

}  // namespace engine
