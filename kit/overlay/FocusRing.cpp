/*
 * Tracks one focused button in a list and shows it by recolouring the Image on the button's
 * object. Set records each button's own colour, and Paint puts it back when the focus moves on.
 */
#include "kit/overlay/FocusRing.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kit::overlay {

namespace {
const engine::Color kHighlight{0.93f, 0.5f, 0.12f, 1};

engine::Image* FaceOf(const engine::Ref<engine::Button>& b) {
  return b ? b->GetGameObject().GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void FocusRing::Set(std::vector<engine::Ref<engine::Button>> buttons, int focused) {
  // Own colours must return before new ones are recorded, or a button present in both lists would
  // keep the highlight as its own.
  for (Entry& e : _buttons) {
    if (engine::Image* face = FaceOf(e.button)) face->color = e.own;
  }
  _buttons.clear();
  for (auto& b : buttons) {
    engine::Image* face = FaceOf(b);
    _buttons.push_back({b, face ? face->color : engine::Color{}});
  }
  _focused = _buttons.empty() ? 0 : std::clamp(focused, 0, static_cast<int>(_buttons.size()) - 1);
  Paint();
}

bool FocusRing::Poll(engine::InputSystem& input) {
  if (_buttons.empty()) return false;
  // At most one tap acts per call, with previous checked first.
  if (input.TakeTap(kPrevious)) {
    Move(-1);
    return true;
  }
  if (input.TakeTap(kNext)) {
    Move(1);
    return true;
  }
  if (input.TakeTap(kSubmit)) {
    Submit();
    return true;
  }
  return false;
}

void FocusRing::Move(int delta) {
  if (_buttons.empty()) return;
  int n = static_cast<int>(_buttons.size());
  // Adding n before the second modulo handles negatives: from 0 of 3, a delta of -1 gives 2.
  _focused = ((_focused + delta) % n + n) % n;
  Paint();
}

void FocusRing::Submit() {
  if (engine::Button* b = FocusedButton(); b && b->IsInteractable()) b->onClick.Invoke();
}

engine::Button* FocusRing::FocusedButton() const {
  if (_buttons.empty()) return nullptr;
  return _buttons[_focused].button.Get();
}

void FocusRing::Paint() {
  for (size_t i = 0; i < _buttons.size(); ++i) {
    if (engine::Image* face = FaceOf(_buttons[i].button)) {
      face->color = static_cast<int>(i) == _focused ? kHighlight : _buttons[i].own;
    }
  }
}

}  // namespace kit::overlay
