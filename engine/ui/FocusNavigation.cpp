/*
 * Keeps the switched-on groups in order and passes input to the newest active one. Update() turns
 * at most one key tap or axis push per frame into a call on that group, and LateUpdate() then
 * redraws the highlights from the resulting focus.
 */
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void FocusNavigation::Add(FocusGroup& group) {
  // A group that is already listed moves to the end, so it is held once and counts as the newest.
  Remove(group);
  _groups.emplace_back(&group);
  // A key of this frame may be what opened the group: it is not the group's to use.
  if (GetWorld().GetSystem<InputSystem>().AnyButtonThisFrame()) _openedByThisFramesKeys = true;
  _axisArmed = false;
}

void FocusNavigation::Remove(FocusGroup& group) {
  // References that have gone null are swept out along the way.
  std::erase_if(_groups, [&](const Ref<FocusGroup>& g) { return !g || g.Get() == &group; });
}

FocusGroup* FocusNavigation::Active() const {
  for (auto it = _groups.rbegin(); it != _groups.rend(); ++it) {
    if (FocusGroup* g = it->Get(); g && g->IsActiveAndEnabled()) return g;
  }
  return nullptr;
}

bool FocusNavigation::Reachable(const Button& button) const {
  auto* rect = button.GetGameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  PointerHandler* hit = GetWorld().GetSystem<UiSystem>().HandlerAt(rect->ScreenRect().Center());
  return hit == &button;
}

void FocusNavigation::PointerOver(Button& button) {
  FocusGroup* group = Active();
  if (!group) return;
  std::vector<Button*> all = group->Candidates();
  if (std::find(all.begin(), all.end(), &button) != all.end()) group->Focus(&button);
}

int FocusNavigation::AxisStep() {
  Vec2 axis = GetWorld().GetSystem<InputSystem>().Axis(kStepAxis);
  float reach = std::max(std::abs(axis.x), std::abs(axis.y));
  // Between 0.3 and 0.5 the state holds, so a trembling stick steps once: 0.6 steps, 0.45 and 0.6
  // again do nothing, and only after a dip to 0.2 does 0.6 step again.
  if (reach < kRearmBelow) _axisArmed = true;
  if (!_axisArmed || reach < kStepAt) return 0;
  _axisArmed = false;
  // Up and left go back through the buttons, down and right on.
  if (std::abs(axis.y) >= std::abs(axis.x)) return axis.y > 0 ? -1 : 1;
  return axis.x < 0 ? -1 : 1;
}

void FocusNavigation::Update() {
  FocusGroup* group = Active();
  // Read before the early return, so the arming follows the stick even while no group is active.
  int step = AxisStep();
  if (!group || _openedByThisFramesKeys) return;
  Button* focused = group->Focused();
  // With no focused button the keys still go through, so back works in a panel without usable
  // buttons.
  if (focused && !Reachable(*focused)) return;
  InputSystem& input = GetWorld().GetSystem<InputSystem>();
  if (input.TakeTap(kBack)) {
    group->Back();
  } else if (input.TakeTap(kPrevious)) {
    group->Move(-1);
  } else if (input.TakeTap(kNext)) {
    group->Move(1);
  } else if (input.TakeTap(kSubmit)) {
    group->Submit();
  } else if (step != 0) {
    group->Move(step);
  }
}

void FocusNavigation::LateUpdate() {
  FocusGroup* active = Active();
  // The others are hidden first, so a highlight shared between groups ends up as the active group
  // sets it.
  for (const Ref<FocusGroup>& g : _groups) {
    if (FocusGroup* group = g.Get(); group && group != active) group->ShowHighlight(false);
  }
  if (!active) return;
  Button* focused = active->Focused();
  active->ShowHighlight(focused && Reachable(*focused));
}

}  // namespace engine
