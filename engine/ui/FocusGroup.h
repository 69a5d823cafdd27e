#pragma once

#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class RectTransform;

// Keyboard and pad navigation over the buttons of a panel (see FocusNavigation): the focus
// moves over `buttons`, or, when that list is empty, over every button below this object in
// hierarchy order (leaving out those under a group of their own). Buttons switched off or
// not interactable are skipped. `highlight` is laid over the focused button, `padding` canvas
// units bigger on each side; keep it a child of this object drawn after the buttons, with no
// raycast target. The focused button also grows by `focusScale`. `onBack` is what the back
// key does (a panel's close). `focusOnOpen` is the button focused each time the group is
// switched on (a panel's main action); without it, or while it cannot be used, the focus
// stays where it was.
class FocusGroup : public Component {
  SKEETER_TYPE(FocusGroup, Component)

 public:
  std::vector<Ref<Button>> buttons;
  Ref<RectTransform> highlight;
  Ref<Button> focusOnOpen;
  float padding = 8;
  float focusScale = 1.08f;
  CallList onBack;

  // The buttons the focus can land on now, in order.
  std::vector<Button*> Candidates() const;
  // The focused button: the last one focused while it can still be, otherwise the first
  // candidate (which keeps the focus from then on); null with none.
  Button* Focused() const;
  void Focus(Button* button) { _focused = button; }
  void Move(int delta);
  void Submit();
  void Back();
  // Lays the highlight over the focused button, or hides it.
  void ShowHighlight(bool show);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Collect(GameObject& object, std::vector<Button*>& out) const;

  void Grow(Button* button);

  mutable Ref<Button> _focused;
  Ref<Button> _grown;
  Vec3 _grownFrom{1};
};

}  // namespace engine
