/*
 * Shows one timed message on a canvas of its own. Show fills in the text and starts the countdown,
 * Update runs it down, and Hide switches the root off but keeps it for the next message.
 */
#include "kit/toast/Toast.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kit {

namespace {

constexpr int kUiLayer = 5;

engine::GameObject* MakeChild(engine::World& world, const char* name, engine::Transform& parent) {
  engine::GameObject* o = world.CreateObject(name, &parent);
  o->SetLayer(kUiLayer);
  return o;
}

}  // namespace

void Toast::Show(std::string_view message, float seconds) {
  // Written as a negation so that NaN is refused too. A refused call leaves the message already
  // showing untouched.
  if (!(seconds > 0)) {
    GetWorld().GetLog().Error("Toast::Show: duration {} for \"{}\" is not above 0", seconds,
                              message);
    return;
  }
  // Either reference can go null when its object is destroyed, so both are checked before use.
  if (!_root || !_text) Build();
  _message = std::string(message);
  _remaining = seconds;
  _text->text = _message;
  _root->SetActive(true);
}

void Toast::Hide() {
  _remaining = 0;
  if (_root) _root->SetActive(false);
}

bool Toast::IsShowing() const {
  return _remaining > 0 && _root && _root->ActiveSelf();
}

void Toast::Update() {
  if (_remaining <= 0) return;
  _remaining -= GetWorld().GetTime().UnscaledDeltaTime();
  if (_remaining <= 0) Hide();
}

// Canvas, then a dark bar near the bottom, then the centred text inside it.
void Toast::Build() {
  engine::World& world = GetWorld();
  // Reached with a live root when only the text is gone; without this, two canvases would remain.
  if (_root) world.Destroy(_root.Get());
  engine::GameObject* root = world.CreateObject("Toast");
  root->SetLayer(kUiLayer);
  world.MarkPersistent(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;

  engine::GameObject* panel = MakeChild(world, "Panel", root->GetTransform());
  auto* panelRect = panel->AddComponent<engine::RectTransform>();
  panelRect->anchorMin = panelRect->anchorMax = {0.5f, 0.0f};
  // The bottom edge is the reference point, so the bar spans 96 to 160 units above the bottom of
  // the canvas.
  panelRect->pivot = {0.5f, 0.0f};
  panelRect->sizeDelta = {560, 64};
  panelRect->anchoredPosition = {0, 96};
  auto* background = panel->AddComponent<engine::Image>();
  background->color = {0.08f, 0.08f, 0.1f, 0.8f};
  background->raycastTarget = false;

  engine::GameObject* label = MakeChild(world, "Text", panel->GetTransform());
  auto* labelRect = label->AddComponent<engine::RectTransform>();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  // The anchors stretch over the panel, so negative values shrink the label: 560x64 becomes
  // 536x56.
  labelRect->sizeDelta = {-24, -8};
  auto* text = label->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->fontSize = 26;
  text->raycastTarget = false;

  _root = root;
  _text = text;
}

}  // namespace kit
