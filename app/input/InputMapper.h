#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/input/DragStick.h"
#include "app/input/InputBindings.h"
#include "engine/core/Math.h"

namespace engine {
class InputSystem;
class UiSystem;
}  // namespace engine

namespace app {

class GameControllers;

// Turns SDL device events into the engine's controls: keys and pad buttons into named holds
// and taps, WASD / left stick / a drag on the left half of a touch screen into "Move", arrow
// keys / right stick / a mouse drag or a drag on the right half into "Look", and pointers
// that land on a UI element (mouse or finger) into the UI system.
class InputMapper {
 public:
  InputMapper(InputBindings bindings, engine::InputSystem& input, engine::UiSystem& ui,
              const GameControllers& pads);

  // The window's size in pixels, for turning SDL's top-down positions into the engine's.
  void SetScreenSize(engine::Vec2 size) { _screen = size; }
  void Handle(const SDL_Event& event);
  // Once per frame, before the world runs: sets the axes from everything held.
  void Update();
  // Focus lost: every hold, drag and UI pointer ends.
  void ReleaseAll();

  static constexpr int kMousePointer = -1;

 private:
  struct Binding {
    std::string name;
    bool tap;
  };
  void OnKey(const SDL_KeyboardEvent& e);
  void OnPadButton(int button, bool down);
  void OnPadTriggers();
  // A pad button or trigger went down.
  void PadUsed();
  void Fire(const std::vector<Binding>& bindings, bool down);
  void PointerDown(int id, engine::Vec2 at, bool leftHalfMoves);
  void PointerMove(int id, engine::Vec2 at, engine::Vec2 delta);
  void PointerUp(int id, engine::Vec2 at);
  engine::Vec2 FromWindow(float x, float y) const { return {x, _screen.y - y}; }
  engine::Vec2 KeyAxis(const InputBindings::Axis& axis) const;
  engine::Vec2 StickAxis(const std::string& stick) const;
  int FingerPointer(SDL_FingerID finger);

  InputBindings _bindings;
  engine::InputSystem& _input;
  engine::UiSystem& _ui;
  const GameControllers& _pads;
  engine::Vec2 _screen{1280, 720};

  std::map<SDL_Keycode, std::vector<Binding>> _keyBindings;
  std::map<int, std::vector<Binding>> _padBindings;  // SDL_GameControllerButton
  std::vector<Binding> _leftTrigger, _rightTrigger;
  bool _leftTriggerDown = false, _rightTriggerDown = false;
  bool _sticksMoved = false;
  std::set<SDL_Keycode> _keysDown;

  std::set<int> _uiPointers;  // pointers that went down on a UI element
  DragStick _moveStick;
  int _lookOwner = DragStick::kNone;
  engine::Vec2 _lookDelta{0};
  std::map<SDL_FingerID, int> _fingers;
  int _nextFinger = 1;
};

}  // namespace app
