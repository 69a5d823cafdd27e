#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace engine {

// One thing the player did, whichever device (or script) did it.
enum class InputEventKind { Axis, Press, Release, Tap };

// What the player last pressed with: keys and the mouse, or a game controller. Labels that
// name controls follow it; touch leaves it as it was.
enum class InputDevice { Keyboard, Pad };

struct InputEvent {
  InputEventKind kind = InputEventKind::Tap;
  std::string name;
  Vec2 value{0};  // axes only
};

// The device-independent controls the game and the kit read: named axes ("Move", "Look"),
// named hold buttons ("Suck", "Fill", "Sprint") and named taps. Devices (through the app's
// mapper) and scripts feed the same calls, so a joystick drag, a held button and a tap are
// the same events whatever made them. Edges (pressed, released, tapped) belong to the frame
// in which they arrive and are cleared at its end.
class InputSystem : public WorldSystem {
 public:
  // Tapped by the device mapper for every key, mouse button, pad button or touch that goes
  // down, bound to a control or not ("press any key").
  static constexpr const char* kAnyButton = "AnyButton";

  explicit InputSystem(World& world) : WorldSystem(world) {}

  // ---- Reading
  // Zero for an axis never set. Components are in -1..1 (y up / forward).
  Vec2 Axis(std::string_view name) const;
  bool ButtonHeld(std::string_view name) const;
  bool ButtonPressedThisFrame(std::string_view name) const;
  bool ButtonReleasedThisFrame(std::string_view name) const;
  bool Tap(std::string_view name) const;
  // A tap of this frame for the first reader that takes it, false for every later one: one
  // key press does one thing, not also the thing it just opened (a menu button, then the
  // overlay the button showed, reading the same key in the same frame).
  bool TakeTap(std::string_view name);
  // Whether any button was pressed or tapped since the last frame ended (this frame's keys).
  bool AnyButtonThisFrame() const;

  // ---- Feeding (the app's device mapper, scripts, tests)
  // Each component is clamped to -1..1.
  void SetAxis(std::string_view name, Vec2 value);
  // Presses nest: a button stays held until every press has been released (a key and a pad
  // button bound to the same name). A release with nothing held is ignored.
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  void TapButton(std::string_view name);
  // Lets go of every held button and zeroes every axis (focus lost, a scene change).
  void ReleaseAll();

  // The app's mapper says which device each press came from; scripts leave it alone.
  InputDevice LastDevice() const { return _lastDevice; }
  void SetLastDevice(InputDevice device) { _lastDevice = device; }

  // Every fed event as it arrives (the headless runner records them).
  Event<const InputEvent&>& Events() { return _events; }

  void FrameEnd() override;

 private:
  struct Button {
    int holds = 0;
    bool pressed = false;
    bool released = false;
    bool tapped = false;
    bool taken = false;
  };
  const Button* Find(std::string_view name) const;
  Button& Get(std::string_view name);
  void Raise(InputEventKind kind, std::string_view name, Vec2 value = Vec2(0));

  std::map<std::string, Vec2, std::less<>> _axes;
  std::map<std::string, Button, std::less<>> _buttons;
  Event<const InputEvent&> _events;
  InputDevice _lastDevice = InputDevice::Keyboard;
};

}  // namespace engine
