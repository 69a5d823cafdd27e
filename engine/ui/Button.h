#pragma once

#include <cstdint>
#include <string>

#include "engine/core/CallList.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

struct InputEvent;

// A pressable element. A click is a pointer going down and coming up on the button. Hold
// buttons use the press and release lists: press when a pointer goes down on it, release when
// that pointer comes up, leaves the button or is cancelled (leaving cancels the click). One
// pointer holds it at a time. Buttons that are not interactable, or under a group that is
// not, do nothing (they still catch the pointer). A button switched off while held releases
// (without a click), so what its press started always ends.
class Button : public PointerHandler {
  SKEETER_TYPE(Button, PointerHandler)

 public:
  bool interactable = true;
  CallList onClick;
  CallList onPress;
  CallList onRelease;
  // An input button ("Suck", "Fill") that holds this button like a finger while the button
  // can be used, so keys and pad buttons reach on-screen controls; empty for none. Its press
  // and release act when the input arrives, before the frame's updates, as a touch does. Like
  // a finger, it cannot press the button while something else is on top of it (a panel).
  std::string inputButton;
  CallList onPointerEnter;
  CallList onPointerExit;

  bool IsPressed() const { return _held; }
  bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool overThis) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerCancel(int pointerId) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Ends the hold of `pointerId`; true when it held the button.
  bool Release(int pointerId);

  void OnInput(const InputEvent& e);

  bool _held = false;
  uint64_t _inputListener = 0;
  int _holder = 0;
};

}  // namespace engine
