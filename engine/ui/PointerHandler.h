#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

// A component that reacts to pointers over its object's UI elements (buttons, on-screen
// joysticks). A pointer hits the topmost raycast target under it; the nearest active handler
// on that element's object or its ancestors gets the events. The handler a pointer went down
// on keeps its drags and its up event wherever the pointer goes.
class PointerHandler : public Component {
  SKEETER_TYPE(PointerHandler, Component)

 public:
  virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
  virtual void OnPointerDrag(const PointerEvent& e) { (void)e; }
  // `overThis`: the pointer came up over this handler.
  virtual void OnPointerUp(const PointerEvent& e, bool overThis) { (void)e, (void)overThis; }
  virtual void OnPointerEnter(const PointerEvent& e) { (void)e; }
  virtual void OnPointerExit(const PointerEvent& e) { (void)e; }
  // The pointer went away without coming up (the app lost focus, the touch was cancelled).
  virtual void OnPointerCancel(int pointerId) { (void)pointerId; }
};

}  // namespace engine
