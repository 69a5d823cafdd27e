#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Button;
class FocusGroup;

// Drives the focus groups with the keys and pad buttons every panel shares: "UiPrevious" and
// "UiNext" move the focus, "UiSubmit" clicks the focused button, "UiBack" goes back. Of the
// groups switched on, the one switched on last has the keys (a panel opened over the menu
// takes them, and gives them back when it closes). The keys reach the focused button only
// where a pointer would: while something else covers it (an overlay over the game), they do
// nothing here and the highlight is hidden. A key used here is taken (InputSystem::TakeTap),
// so an overlay the button opens does not act on the same press. Pushing the "Move" axis (WASD,
// a stick) steps the focus too, once per push. A group switched on after this frame's keys came
// (perhaps by one of them) first acts on the next frame's, so one press of a key bound to two
// things (Escape: pause and back) does not open a panel and close it at once.
class FocusNavigation : public WorldSystem {
 public:
  static constexpr const char* kPrevious = "UiPrevious";
  static constexpr const char* kNext = "UiNext";
  static constexpr const char* kSubmit = "UiSubmit";
  static constexpr const char* kBack = "UiBack";
  static constexpr const char* kStepAxis = "Move";
  // How far the axis goes for a step, and how near the centre it comes back before the next.
  static constexpr float kStepAt = 0.5f;
  static constexpr float kRearmBelow = 0.3f;

  explicit FocusNavigation(World& world) : WorldSystem(world) {}
  // Before the systems that draw overlays read the same keys: one that covers the focused
  // button leaves it the key; one opened by the press finds the key taken.
  int Priority() const override { return -50; }

  // The group that has the keys, or null.
  FocusGroup* Active() const;
  // Whether a pointer at the button's centre would reach it.
  bool Reachable(const Button& button) const;

  void Update() override;
  void LateUpdate() override;
  void FrameEnd() override { _openedByThisFramesKeys = false; }

  // A pointer came over a button: the focus follows it when the group with the keys has it,
  // so the highlight never points elsewhere than the mouse.
  void PointerOver(Button& button);

  // Called by groups as they are switched on and off.
  void Add(FocusGroup& group);
  void Remove(FocusGroup& group);

 private:
  // -1 / +1 for a push of the step axis that has not stepped yet, 0 for none.
  int AxisStep();

  std::vector<Ref<FocusGroup>> _groups;  // in the order they were switched on
  bool _openedByThisFramesKeys = false;
  // The axis came back to the centre since the last step (or since a group was switched on,
  // so a stick held from play does not walk the panel).
  bool _axisArmed = false;
};

}  // namespace engine
