#pragma once

#include <string>

#include "engine/core/CallList.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class RectTransform;
}

namespace kit {

// An on-screen stick: a touch on the background holds it, the handle image follows the
// finger within the background's circle, and Axis() gives the offset (-1..1 per component,
// zero inside the dead zone). When no finger holds it, Axis() reads the external feed set by
// code or else the InputSystem axis named by `inputAxis` (gamepad, keyboard, scripts), that
// one only while nothing covers the stick (shown or not), as a finger could not reach it.
class Joystick : public engine::PointerHandler {
  SKEETER_TYPE(Joystick, engine::PointerHandler)

 public:
  // Null: this object's own RectTransform.
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;
  // How far the handle may travel, as a fraction of the background's radius.
  float handleRange = 1.0f;
  // Offsets shorter than this (a fraction of the radius) read as zero.
  float deadZone = 0.1f;
  // InputSystem axis read while no finger holds the stick ("Move", "Look"); empty for none.
  std::string inputAxis;
  // Designer calls plus run-time listeners; RemoveAllListeners drops only the latter.
  engine::CallList onTouchDown;
  engine::CallList onTouchUp;

  engine::Vec2 Axis() const;
  // A finger holds the stick (or code said so through SetPressed).
  bool IsPressed() const { return _pressed; }
  // For scene bindings that mark the stick held or free; freeing it recentres it.
  void SetPressed(bool pressed);
  // An axis fed by code, used while no finger holds the stick, until cleared.
  void SetExternalAxis(engine::Vec2 axis);
  void ClearExternalAxis() { _hasExternal = false; }

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e, bool overThis) override;
  void OnPointerCancel(int pointerId) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  engine::RectTransform* Background() const;
  engine::Vec2 ApplyDeadZone(engine::Vec2 raw) const;
  void TrackPointer(engine::Vec2 screen);
  void Release();
  void PlaceHandle(engine::Vec2 axis) const;

  bool _pressed = false;
  bool _touching = false;
  int _pointerId = -1;
  engine::Vec2 _touchAxis{0};
  bool _hasExternal = false;
  engine::Vec2 _externalAxis{0};
};

}  // namespace kit
