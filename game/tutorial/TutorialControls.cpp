/*
 * Once per update, polls the named move, look, fly and sprint controls and turns them into raises
 * on the tutorial hub; without an input system it does nothing.
 */
#include "game/tutorial/TutorialControls.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

SKEETER_REGISTER(TutorialControls) {
  t.Field("moveAxis", &TutorialControls::moveAxis);
  t.Field("lookAxis", &TutorialControls::lookAxis);
  t.Field("flyButton", &TutorialControls::flyButton);
  t.Field("sprintButton", &TutorialControls::sprintButton);
}

void TutorialControls::Update() {
  auto* input = GetWorld().FindSystem<engine::InputSystem>();
  if (!input) return;
  using H = TutorialEventHandler;
  // While held, so a player already pushing when a step begins still ends it.
  if (input->Axis(moveAxis) != engine::Vec2(0)) H::Raise(&H::EOnJoystickMoved);
  if (input->Axis(lookAxis) != engine::Vec2(0)) H::Raise(&H::EOnCameraMoved);
  // A tap and a press starting this frame share one condition, so the event is raised at most once
  // per update even when both are true.
  if (input->Tap(flyButton) || input->ButtonPressedThisFrame(flyButton)) {
    H::Raise(&H::EOnFlyButtonPressed);
  }
  if (input->ButtonPressedThisFrame(sprintButton)) H::Raise(&H::EOnSprintButtonPressed);
}

}  // namespace game
