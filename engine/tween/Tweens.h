#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;
class World;

// Tweens on common targets. Each starts from the target's value when the tween starts
// (after its delay) and uses the system's default ease unless SetEase says otherwise.
// Rotations always turn the shorter way.
Tween DoMove(Transform& t, Vec3 to, float duration);
Tween DoLocalMove(Transform& t, Vec3 to, float duration);
Tween DoRotate(Transform& t, Vec3 toEulerDegrees, float duration);
Tween DoRotate(Transform& t, Quat to, float duration);
Tween DoLocalRotate(Transform& t, Vec3 toEulerDegrees, float duration);
Tween DoLocalRotate(Transform& t, Quat to, float duration);
// Turns to face a world point (as seen when the tween starts), world up as up.
Tween DoLookAt(Transform& t, Vec3 worldPoint, float duration);
Tween DoScale(Transform& t, Vec3 to, float duration);
Tween DoScale(Transform& t, float uniform, float duration);

Tween DoFade(Graphic& g, float alpha, float duration);
Tween DoColor(Graphic& g, Color to, float duration);
Tween DoFade(CanvasGroup& group, float alpha, float duration);
Tween DoFillAmount(Image& image, float to, float duration);
Tween DoAnchorPos(RectTransform& rect, Vec2 to, float duration);

// Value tweens: `onValue` gets the value at every update. The forms with an owner are tied
// to it (killed by it, ended with it, callbacks silenced with it): use them from components.
// The world forms are tied to nothing until SetTarget.
Tween DoValue(Component& owner, float from, float to, float duration,
              std::function<void(float)> onValue);
Tween DoValue(World& world, float from, float to, float duration,
              std::function<void(float)> onValue);
// Rounded to the nearest whole number.
Tween DoInt(Component& owner, int from, int to, float duration, std::function<void(int)> onValue);
Tween DoInt(World& world, int from, int to, float duration, std::function<void(int)> onValue);

// Ends every tween on the object (and, for a GameObject, on its components); see
// TweenSystem::Kill.
int KillTweens(Component& target, bool complete = false);
int KillTweens(GameObject& target, bool complete = false);

}  // namespace engine
