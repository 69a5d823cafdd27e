#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SKEETER_REGISTER(Button) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Field("inputButton", &Button::inputButton)
      .Field("onPointerEnter", &Button::onPointerEnter)
      .Field("onPointerExit", &Button::onPointerExit);
}

namespace {
// The holder id of a hold made by an input button (pointer ids are 0 and up).
constexpr int kInputHolder = -100;
}  // namespace

void Button::OnEnable() {
  _inputListener = GetWorld().GetSystem<InputSystem>().Events().Add(
      *this, [this](const InputEvent& e) { OnInput(e); });
}

void Button::OnDisable() {
  if (_inputListener) GetWorld().GetSystem<InputSystem>().Events().Remove(_inputListener);
  _inputListener = 0;
  Release(_holder);
}

void Button::OnInput(const InputEvent& e) {
  if (inputButton.empty() || e.name != inputButton) return;
  // A key holds the button like a finger, so it cannot reach one that a panel covers: the
  // game's controls do not act on keys meant for the panel over them.
  bool starts = e.kind == InputEventKind::Press || e.kind == InputEventKind::Tap;
  if (starts && !_held && GetWorld().GetSystem<UiSystem>().Covered(GetGameObject())) return;
  if (e.kind == InputEventKind::Press && !_held && IsInteractable()) {
    _held = true;
    _holder = kInputHolder;
    onPress.Invoke();
  } else if (e.kind == InputEventKind::Release && Release(kInputHolder) && IsInteractable()) {
    onClick.Invoke();
  } else if (e.kind == InputEventKind::Tap && !_held && IsInteractable()) {
    // A tap button's key is a whole press and release at once.
    onPress.Invoke();
    onRelease.Invoke();
    onClick.Invoke();
  }
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (_held || !IsInteractable()) return;
  _held = true;
  _holder = e.pointerId;
  onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e, bool overThis) {
  if (!Release(e.pointerId)) return;
  if (overThis && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent&) {
  if (!IsInteractable()) return;
  GetWorld().GetSystem<FocusNavigation>().PointerOver(*this);
  onPointerEnter.Invoke();
}

void Button::OnPointerExit(const PointerEvent& e) {
  Release(e.pointerId);
  if (IsInteractable()) onPointerExit.Invoke();
}

void Button::OnPointerCancel(int pointerId) {
  Release(pointerId);
}

bool Button::Release(int pointerId) {
  if (!_held || _holder != pointerId) return false;
  _held = false;
  onRelease.Invoke();
  return true;
}

}  // namespace engine
