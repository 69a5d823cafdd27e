/*
 * Turns SDL events into named buttons, axes and UI pointer calls, using the bindings. Key and pad
 * button presses go through Handle to Fire at once, while sticks and triggers are polled in
 * Update, which also adds up held keys, the drag stick and the look drag into one value per axis.
 * A pointer is claimed on its way down by the UI, the move stick or the look drag, and stays with
 * that owner until it goes up or ReleaseAll drops it.
 */
#include "app/input/InputMapper.h"

#include "app/input/GameControllers.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

constexpr float kTriggerThreshold = 0.5f;
constexpr float kAxisMax = 32767.0f;

// A stick's deflection with the dead zone taken out and rescaled, so small drift reads 0.
engine::Vec2 DeadZoned(engine::Vec2 v, float deadZone) {
  // With a dead zone of 0.2 a length of 0.6 becomes 0.4 / 0.8 = 0.5, so the value rises from 0 at
  // the edge without a jump. The early return also avoids dividing by a zero length or by a zero 1
  // - deadZone.
  float len = glm::length(v);
  if (len <= deadZone || deadZone >= 1) return engine::Vec2(0);
  float scaled = std::min(1.0f, (len - deadZone) / (1 - deadZone));
  return v / len * scaled;
}

// Keeps a diagonal no longer than a single direction: W and D together give (1, 1), cut to about
// (0.71, 0.71).
engine::Vec2 ClampLength(engine::Vec2 v) {
  float len = glm::length(v);
  return len > 1 ? v / len : v;
}

}  // namespace

InputMapper::InputMapper(InputBindings bindings, engine::InputSystem& input, engine::UiSystem& ui,
                         const GameControllers& pads)
    : _bindings(std::move(bindings)), _input(input), _ui(ui), _pads(pads) {
  // Reads the member, as the parameter has been moved from. Names become SDL codes here once, and
  // each code holds a list, so one key can drive several controls.
  for (const InputBindings::Button& b : _bindings.buttons) {
    Binding binding{b.name, b.tap};
    for (const std::string& key : b.keys) {
      _keyBindings[SDL_GetKeyFromName(key.c_str())].push_back(binding);
    }
    for (const std::string& pad : b.pad) {
      if (pad == "lefttrigger") {
        _leftTrigger.push_back(binding);
      } else if (pad == "righttrigger") {
        _rightTrigger.push_back(binding);
      } else {
        _padBindings[SDL_GameControllerGetButtonFromString(pad.c_str())].push_back(binding);
      }
    }
  }
}

void InputMapper::Fire(const std::vector<Binding>& bindings, bool down) {
  for (const Binding& b : bindings) {
    if (b.tap) {
      if (down) _input.TapButton(b.name);
    } else if (down) {
      _input.PressButton(b.name);
    } else {
      _input.ReleaseButton(b.name);
    }
  }
}

void InputMapper::OnKey(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  bool down = e.type == SDL_KEYDOWN;
  SDL_Keycode key = e.keysym.sym;
  if (down) {
    _keysDown.insert(key);
    _input.SetLastDevice(engine::InputDevice::Keyboard);
    _input.TapButton(engine::InputSystem::kAnyButton);
  } else if (!_keysDown.erase(key)) {
    return;  // a release whose press we never saw (focus came back with the key held)
  }
  if (auto it = _keyBindings.find(key); it != _keyBindings.end()) Fire(it->second, down);
}

void InputMapper::OnPadButton(int button, bool down) {
  if (down) PadUsed();
  if (auto it = _padBindings.find(button); it != _padBindings.end()) Fire(it->second, down);
}

void InputMapper::PadUsed() {
  _input.SetLastDevice(engine::InputDevice::Pad);
  _input.TapButton(engine::InputSystem::kAnyButton);
}

void InputMapper::OnPadTriggers() {
  float left = 0, right = 0;
  // Takes the strongest pull over the pads, so a trigger counts as down while at least one pad
  // holds it. Below, only a crossing of the threshold fires, as Update polls this again and again.
  for (SDL_GameController* c : _pads.Open()) {
    left = std::max(left, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / kAxisMax);
    right =
        std::max(right, SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / kAxisMax);
  }
  if ((left > kTriggerThreshold) != _leftTriggerDown) {
    _leftTriggerDown = !_leftTriggerDown;
    if (_leftTriggerDown) PadUsed();
    Fire(_leftTrigger, _leftTriggerDown);
  }
  if ((right > kTriggerThreshold) != _rightTriggerDown) {
    _rightTriggerDown = !_rightTriggerDown;
    if (_rightTriggerDown) PadUsed();
    Fire(_rightTrigger, _rightTriggerDown);
  }
}

int InputMapper::FingerPointer(SDL_FingerID finger) {
  auto it = _fingers.find(finger);
  // The number lasts from the first event of a touch to its release, when Handle erases it, so a
  // reused SDL finger id gets a fresh one.
  if (it == _fingers.end()) it = _fingers.emplace(finger, _nextFinger++).first;
  return it->second;
}

void InputMapper::PointerDown(int id, engine::Vec2 at, bool leftHalfMoves) {
  // The UI has first claim. Then a finger in the left half starts the move stick if it is free,
  // and what remains becomes the look drag; a pointer finding that taken too is ignored.
  if (_ui.HandlerAt(at)) {
    _uiPointers.insert(id);
    _ui.PointerDown(id, at);
  } else if (leftHalfMoves && at.x < _screen.x * 0.5f && !_moveStick.Active()) {
    _moveStick.Begin(id, at);
  } else if (_lookOwner == DragStick::kNone) {
    _lookOwner = id;
  }
}

void InputMapper::PointerMove(int id, engine::Vec2 at, engine::Vec2 delta) {
  if (_uiPointers.count(id)) {
    _ui.PointerMove(id, at);
  } else if (_moveStick.Owner() == id) {
    _moveStick.Move(at);
  } else if (_lookOwner == id) {
    // Added up, as several motion events can arrive before Update uses the sum.
    _lookDelta += delta;
  }
}

void InputMapper::PointerUp(int id, engine::Vec2 at) {
  if (_uiPointers.erase(id)) _ui.PointerUp(id, at, id == kMousePointer);
  if (_moveStick.Owner() == id) _moveStick.End();
  if (_lookOwner == id) _lookOwner = DragStick::kNone;
}

void InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e.key);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events under this id; the finger cases handle them,
      // so they are skipped here.
      if (e.button.which != SDL_TOUCH_MOUSEID) {
        _input.SetLastDevice(engine::InputDevice::Keyboard);
        _input.TapButton(engine::InputSystem::kAnyButton);
      }
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        PointerDown(kMousePointer, FromWindow(e.button.x, e.button.y), false);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        // SDL's y grows downwards, so the sign is turned to make an upward drag positive.
        PointerMove(kMousePointer, FromWindow(e.motion.x, e.motion.y),
                    {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        PointerUp(kMousePointer, FromWindow(e.button.x, e.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      _input.TapButton(engine::InputSystem::kAnyButton);
      PointerDown(FingerPointer(e.tfinger.fingerId),
                  FromWindow(e.tfinger.x * _screen.x, e.tfinger.y * _screen.y), true);
      break;
    case SDL_FINGERMOTION:
      PointerMove(FingerPointer(e.tfinger.fingerId),
                  FromWindow(e.tfinger.x * _screen.x, e.tfinger.y * _screen.y),
                  {e.tfinger.dx * _screen.x, -e.tfinger.dy * _screen.y});
      break;
    case SDL_FINGERUP: {
      int id = FingerPointer(e.tfinger.fingerId);
      PointerUp(id, FromWindow(e.tfinger.x * _screen.x, e.tfinger.y * _screen.y));
      _fingers.erase(e.tfinger.fingerId);
      break;
    }
    default:
      break;
  }
}

engine::Vec2 InputMapper::KeyAxis(const InputBindings::Axis& axis) const {
  auto down = [this](const std::string& name) {
    return !name.empty() && _keysDown.count(SDL_GetKeyFromName(name.c_str())) ? 1.0f : 0.0f;
  };
  // Opposite keys held together cancel to 0.
  return {down(axis.right) - down(axis.left), down(axis.up) - down(axis.down)};
}

engine::Vec2 InputMapper::StickAxis(const std::string& stick) const {
  if (stick.empty()) return engine::Vec2(0);
  bool left = stick == "left";
  auto ax = left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
  auto ay = left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
  engine::Vec2 sum{0};
  for (SDL_GameController* c : _pads.Open()) {
    // SDL's y grows downwards; ours grows up (forward).
    engine::Vec2 v{SDL_GameControllerGetAxis(c, ax) / kAxisMax,
                   -SDL_GameControllerGetAxis(c, ay) / kAxisMax};
    // The dead zone is applied per pad, so small drift on several idle sticks cannot add up. The
    // sum may pass 1; Update clamps it.
    sum += DeadZoned(v, _bindings.deadZone);
  }
  return sum;
}

void InputMapper::Update() {
  OnPadTriggers();
  bool sticksMoved = false;
  for (const InputBindings::Axis& axis : _bindings.axes) {
    engine::Vec2 stick = StickAxis(axis.stick);
    sticksMoved |= stick != engine::Vec2(0);
    engine::Vec2 v = KeyAxis(axis) + stick;
    if (axis.name == "Move") v += _moveStick.Value(_bindings.touchStickRadius);
    // At 0.05 per pixel, a drag of 10 pixels gives 0.5 and 20 reach the full axis.
    if (axis.name == "Look") v += _lookDelta * _bindings.mouseLookSensitivity;
    _input.SetAxis(axis.name, ClampLength(v));
  }
  // Cleared after the loop, or a finished drag would go on turning the view.
  _lookDelta = engine::Vec2(0);
  // Only a stick leaving its rest says the pad is in use: one held over a key press must not
  // take the labels back at once.
  if (sticksMoved && !_sticksMoved) _input.SetLastDevice(engine::InputDevice::Pad);
  _sticksMoved = sticksMoved;
}

void InputMapper::ReleaseAll() {
  for (int id : _uiPointers) _ui.PointerCancel(id);
  _uiPointers.clear();
  _moveStick.End();
  _lookOwner = DragStick::kNone;
  _lookDelta = engine::Vec2(0);
  // With the set empty, the later release of a key still held is ignored by OnKey.
  _keysDown.clear();
  // A trigger still pulled past the threshold counts as a new press at the next Update.
  _leftTriggerDown = _rightTriggerDown = false;
  _input.ReleaseAll();
}

}  // namespace app
