#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };
SKEETER_ENUM(LoopType, Restart, Yoyo)

// What a tween drives on its target.
enum class TweenProperty : uint8_t {
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  LookAt,  // world rotation towards a point, chosen when the tween starts
  LocalScale,
  GraphicColor,
  GraphicAlpha,
  GroupAlpha,
  FillAmount,
  AnchoredPosition,
  Float,
  Int
};

// The state of one tween, kept by the tween system; handles (Tween) reach it by slot.
struct TweenRecord {
  uint32_t generation = 0;
  bool alive = false;

  TweenProperty property = TweenProperty::Float;
  Ref<Object> target;      // what the tween drives (absent for value tweens)
  bool hasTarget = false;  // a tween made for a target ends when the target is destroyed
  // What the tween is tied to (SetTarget, or a value tween's owner): killing by it ends the
  // tween, and so does its destruction. Never driven.
  Ref<Object> link;
  bool hasLink = false;

  // Start and end; vectors, colours and numbers use `from`/`to`, rotations the quaternions.
  // Target tweens read `from` when they start; value tweens start at the one they are given.
  Vec4 from{0}, to{0};
  Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
  Vec3 lookPoint{0};  // for LookAt

  float duration = 0;
  float delay = 0;
  float delayLeft = 0;
  double elapsed = 0;  // within the current loop
  int loops = 1;       // -1: forever
  int completedLoops = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kCurveDefault;
  float period = kDefaultElasticPeriod;
  bool realTime = false;
  bool started = false;
  bool paused = false;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::function<void(float)> onFloat;
  std::function<void(int)> onInt;
};

}  // namespace engine
