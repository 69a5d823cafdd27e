#include "kit/joystick/Joystick.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace kit {

using engine::Vec2;

SKEETER_REGISTER(Joystick) {
  t.Field("background", &Joystick::background)
      .Field("handle", &Joystick::handle)
      .Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("inputAxis", &Joystick::inputAxis)
      .Field("onTouchDown", &Joystick::onTouchDown)
      .Field("onTouchUp", &Joystick::onTouchUp)
      .Method("SetPressed", &Joystick::SetPressed);
}

namespace {

Vec2 ClampLength(Vec2 v, float max) {
  float len = glm::length(v);
  return len > max && len > 0 ? v * (max / len) : v;
}

}  // namespace

Vec2 Joystick::Axis() const {
  if (_touching) return _touchAxis;
  if (_hasExternal) return ApplyDeadZone(_externalAxis);
  // Keys and pads hold the stick like a finger: not through a panel over it (the completion
  // panel's arrows and WASD walk its buttons, not the mosquito and the view behind it). The
  // cover test walks the whole UI, so it waits until a key or pad actually pushes the stick.
  auto* input = inputAxis.empty() ? nullptr : GetWorld().FindSystem<engine::InputSystem>();
  if (!input) return Vec2(0);
  Vec2 pushed = ApplyDeadZone(input->Axis(inputAxis));
  if (pushed == Vec2(0) || GetWorld().GetSystem<engine::UiSystem>().Covered(GetGameObject())) {
    return Vec2(0);
  }
  return pushed;
}

void Joystick::SetPressed(bool pressed) {
  if (!pressed) {
    Release();
    return;
  }
  _pressed = true;
}

void Joystick::SetExternalAxis(Vec2 axis) {
  _externalAxis = glm::clamp(axis, Vec2(-1), Vec2(1));
  _hasExternal = true;
}

void Joystick::OnPointerDown(const engine::PointerEvent& e) {
  if (_touching) return;  // a second finger does not take over
  _touching = _pressed = true;
  _pointerId = e.pointerId;
  TrackPointer(e.position);
  onTouchDown.Invoke();
}

void Joystick::OnPointerDrag(const engine::PointerEvent& e) {
  if (_touching && e.pointerId == _pointerId) TrackPointer(e.position);
}

void Joystick::OnPointerUp(const engine::PointerEvent& e, bool) {
  if (!_touching || e.pointerId != _pointerId) return;
  Release();
  onTouchUp.Invoke();
}

void Joystick::OnPointerCancel(int pointerId) {
  if (_touching && pointerId == _pointerId) Release();
}

void Joystick::Update() {
  // Keeps the handle showing gamepad and keyboard input too.
  if (!_touching) PlaceHandle(Axis());
}

// Hidden while held (the HUD at pause or failure): the touch ends here, so listeners of the
// touch-up hear of it; the finger's later up finds the stick free.
void Joystick::OnDisable() {
  bool wasHeld = _pressed;
  Release();
  if (wasHeld) onTouchUp.Invoke();
}

engine::RectTransform* Joystick::Background() const {
  if (auto* b = background.Get()) return b;
  return GetComponent<engine::RectTransform>();
}

Vec2 Joystick::ApplyDeadZone(Vec2 raw) const {
  Vec2 v = ClampLength(raw, 1.0f);
  return glm::length(v) < deadZone ? Vec2(0) : v;
}

void Joystick::TrackPointer(Vec2 screen) {
  engine::RectTransform* bg = Background();
  if (!bg) {
    GetWorld().GetLog().Error("Joystick on '{}' has no RectTransform to measure touches by",
                              Name());
    _touchAxis = Vec2(0);
    return;
  }
  engine::Rect r = bg->ScreenRect();
  float radius = std::min(r.size.x, r.size.y) * 0.5f;
  Vec2 raw = radius > 0 ? (screen - r.Center()) / radius : Vec2(0);
  _touchAxis = ApplyDeadZone(raw);
  PlaceHandle(ClampLength(raw, 1.0f));
}

void Joystick::Release() {
  _touching = _pressed = false;
  _pointerId = -1;
  _touchAxis = Vec2(0);
  PlaceHandle(Vec2(0));
}

void Joystick::PlaceHandle(Vec2 axis) const {
  engine::RectTransform* h = handle.Get();
  engine::RectTransform* bg = Background();
  if (!h || !bg) return;
  engine::Rect r = bg->ScreenRect();
  float radius = std::min(r.size.x, r.size.y) * 0.5f;
  h->SetScreenPosition(r.Center() + axis * radius * handleRange);
}

}  // namespace kit
