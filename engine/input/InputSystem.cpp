/*
 * Keeps the state of named axes and buttons and raises events for the changes fed in. The feeding
 * calls write the maps and go through Raise; the reading calls look names up without creating
 * them. Edge flags stay up until FrameEnd lowers them, so readers must run before it, while holds
 * and axis values last across frames.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

Vec2 InputSystem::Axis(std::string_view name) const {
  auto it = _axes.find(name);
  return it == _axes.end() ? Vec2(0) : it->second;
}

const InputSystem::Button* InputSystem::Find(std::string_view name) const {
  auto it = _buttons.find(name);
  return it == _buttons.end() ? nullptr : &it->second;
}

InputSystem::Button& InputSystem::Get(std::string_view name) {
  auto it = _buttons.find(name);
  if (it == _buttons.end()) it = _buttons.emplace(std::string(name), Button{}).first;
  return it->second;
}

bool InputSystem::ButtonHeld(std::string_view name) const {
  const Button* b = Find(name);
  return b && b->holds > 0;
}

bool InputSystem::ButtonPressedThisFrame(std::string_view name) const {
  const Button* b = Find(name);
  return b && b->pressed;
}

bool InputSystem::ButtonReleasedThisFrame(std::string_view name) const {
  const Button* b = Find(name);
  return b && b->released;
}

bool InputSystem::Tap(std::string_view name) const {
  const Button* b = Find(name);
  return b && b->tapped;
}

bool InputSystem::TakeTap(std::string_view name) {
  auto it = _buttons.find(name);
  // Taking only marks the tap: Tap and AnyButtonThisFrame still report it until the frame ends.
  if (it == _buttons.end() || !it->second.tapped || it->second.taken) return false;
  it->second.taken = true;
  return true;
}

bool InputSystem::AnyButtonThisFrame() const {
  return std::any_of(_buttons.begin(), _buttons.end(),
                     [](const auto& entry) { return entry.second.pressed || entry.second.tapped; });
}

void InputSystem::SetAxis(std::string_view name, Vec2 value) {
  value = glm::clamp(value, Vec2(-1), Vec2(1));
  auto it = _axes.find(name);
  // An unchanged value raises no event. The clamp comes first, so feeding 1.5 after 1 counts as
  // unchanged.
  if (it != _axes.end() && it->second == value) return;
  if (it == _axes.end()) {
    _axes.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
  Raise(InputEventKind::Axis, name, value);
}

void InputSystem::PressButton(std::string_view name) {
  Button& b = Get(name);
  // Only the first of nested presses makes an edge: a second one just takes holds from 1 to 2.
  if (b.holds++ > 0) return;
  b.pressed = true;
  Raise(InputEventKind::Press, name);
}

void InputSystem::ReleaseButton(std::string_view name) {
  Button& b = Get(name);
  // Testing for zero first keeps holds from going negative. Going from 2 to 1 leaves the button
  // held and raises nothing.
  if (b.holds == 0 || --b.holds > 0) return;
  b.released = true;
  Raise(InputEventKind::Release, name);
}

void InputSystem::TapButton(std::string_view name) {
  Get(name).tapped = true;
  Raise(InputEventKind::Tap, name);
}

void InputSystem::ReleaseAll() {
  for (auto& [name, b] : _buttons) {
    if (b.holds == 0) continue;
    // Drops all nested presses at once; a release fed afterwards finds zero holds and is ignored.
    b.holds = 0;
    b.released = true;
    Raise(InputEventKind::Release, name);
  }
  for (auto& [name, v] : _axes) {
    if (v == Vec2(0)) continue;
    v = Vec2(0);
    Raise(InputEventKind::Axis, name, v);
  }
}

void InputSystem::FrameEnd() {
  for (auto& [name, b] : _buttons) b.pressed = b.released = b.tapped = b.taken = false;
}

void InputSystem::Raise(InputEventKind kind, std::string_view name, Vec2 value) {
  _events.Raise(InputEvent{kind, std::string(name), value});
}

}  // namespace engine
