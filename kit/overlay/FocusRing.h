#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputSystem;
}  // namespace engine

namespace kit::overlay {

// Keyboard and pad navigation over a row of buttons: "UiPrevious" and "UiNext" move the
// focus (wrapping round), "UiSubmit" clicks the focused button. The focused button is drawn
// in the highlight colour, the others in their own.
class FocusRing {
 public:
  static constexpr const char* kPrevious = "UiPrevious";
  static constexpr const char* kNext = "UiNext";
  static constexpr const char* kSubmit = "UiSubmit";

  void Set(std::vector<engine::Ref<engine::Button>> buttons, int focused = 0);
  void Clear() { _buttons.clear(); }
  // Takes this frame's taps (see InputSystem::TakeTap); true when one of them acted.
  bool Poll(engine::InputSystem& input);
  void Move(int delta);
  void Submit();
  int Focused() const { return _focused; }
  engine::Button* FocusedButton() const;

 private:
  void Paint();

  struct Entry {
    engine::Ref<engine::Button> button;
    engine::Color own;
  };
  std::vector<Entry> _buttons;
  int _focused = 0;
};

}  // namespace kit::overlay
