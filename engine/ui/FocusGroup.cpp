/*
 * Works out which buttons the focus can land on, remembers the focused one, and marks it by
 * growing it and laying the highlight over it. Candidates() builds its list afresh on each call,
 * and Focused() checks `_focused` against that list, so a button that stops being interactable
 * loses the focus at the next query. OnEnable() and OnDisable() enter the group in FocusNavigation
 * and take it out again.
 */
#include "engine/ui/FocusGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

SKEETER_REGISTER(FocusGroup) {
  t.Field("buttons", &FocusGroup::buttons)
      .Field("highlight", &FocusGroup::highlight)
      .Field("focusOnOpen", &FocusGroup::focusOnOpen)
      .Field("padding", &FocusGroup::padding)
      .Field("focusScale", &FocusGroup::focusScale)
      .Field("onBack", &FocusGroup::onBack)
      .Method("Submit", &FocusGroup::Submit)
      .Method("Back", &FocusGroup::Back);
}

namespace {

// Screen pixels per canvas unit where this object is drawn.
float CanvasScale(const GameObject& object) {
  Canvas* root = nullptr;
  // The walk does not stop at the first canvas found: the topmost one sets the scale, even for
  // nested canvases.
  for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
  }
  if (!root) return 1;
  return root->ScaleFactorFor(object.GetWorld().GetSystem<UiSystem>().ScreenSize());
}

}  // namespace

void FocusGroup::OnEnable() {
  if (focusOnOpen) _focused = focusOnOpen;
  GetWorld().GetSystem<FocusNavigation>().Add(*this);
}

void FocusGroup::OnDisable() {
  GetWorld().GetSystem<FocusNavigation>().Remove(*this);
  // Also gives the grown button its former scale back, through Grow(nullptr).
  ShowHighlight(false);
}

std::vector<Button*> FocusGroup::Candidates() const {
  std::vector<Button*> out;
  if (buttons.empty()) {
    for (Transform* child : GetTransform().Children()) Collect(child->GetGameObject(), out);
  } else {
    for (const Ref<Button>& b : buttons) {
      if (b) out.push_back(b.Get());
    }
  }
  std::erase_if(out, [](Button* b) { return !b->IsInteractable(); });
  return out;
}

void FocusGroup::Collect(GameObject& object, std::vector<Button*>& out) const {
  // Candidates() starts at the children because this test would stop at once on the group's own
  // object.
  if (!object.ActiveSelf() || object.GetComponent<FocusGroup>()) return;
  for (Button* b : object.GetComponents<Button>()) out.push_back(b);
  for (Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

Button* FocusGroup::Focused() const {
  std::vector<Button*> all = Candidates();
  if (all.empty()) return nullptr;
  if (std::find(all.begin(), all.end(), _focused.Get()) == all.end()) _focused = all.front();
  return _focused.Get();
}

void FocusGroup::Move(int delta) {
  std::vector<Button*> all = Candidates();
  if (all.empty()) return;
  int n = static_cast<int>(all.size());
  int at = static_cast<int>(std::find(all.begin(), all.end(), Focused()) - all.begin());
  // The remainder of a negative number is negative, hence the added `n`: with 3 buttons, stepping
  // -1 from 0 gives -1, then 2, the last button.
  _focused = all[((at + delta) % n + n) % n];
}

void FocusGroup::Submit() {
  if (Button* b = Focused()) {
    _focused = b;
    b->onClick.Invoke();
  }
}

void FocusGroup::Back() {
  onBack.Invoke();
}

void FocusGroup::ShowHighlight(bool show) {
  Button* focused = show ? Focused() : nullptr;
  // Done before the ring is looked up, so a group without a highlight still grows its button, and
  // the ring is measured around the grown size.
  Grow(focused);
  RectTransform* ring = highlight.Get();
  if (!ring) return;
  auto* face = focused ? focused->GetGameObject().GetComponent<RectTransform>() : nullptr;
  ring->GetGameObject().SetActive(face != nullptr);
  if (!face) return;
  Rect rect = face->ScreenRect();
  float scale = CanvasScale(ring->GetGameObject());
  // Pixels become canvas units: 200 pixels at scale 2 with padding 8 give 100 + 16 = 116. Size
  // goes before position because SetFixedSize() moves an anchor, which would shift a ring already
  // placed.
  ring->SetFixedSize(rect.size / scale + Vec2(2 * padding));
  ring->SetScreenPosition(rect.Center());
}

void FocusGroup::Grow(Button* button) {
  if (_grown.Get() == button) return;
  if (Button* old = _grown.Get()) old->GetTransform().SetLocalScale(_grownFrom);
  _grown = button;
  if (!button) return;
  // Read after the old button is restored and before this one grows, so it holds the scale to go
  // back to.
  _grownFrom = button->GetTransform().LocalScale();
  button->GetTransform().SetLocalScale(_grownFrom * focusScale);
}

}  // namespace engine
