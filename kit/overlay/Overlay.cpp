/*
 * Builds overlay UI as objects parented under a canvas root. MakeRect creates and places each
 * child; MakePanel and MakeLabel add an Image or a Text to it, and MakeButton combines both. The
 * functions keep no state, so the caller holds on to whatever it needs to change or destroy later.
 */
#include "kit/overlay/Overlay.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kit::overlay {

engine::GameObject* MakeCanvas(engine::World& world, const char* name, int sortingOrder) {
  engine::GameObject* root = world.CreateObject(name);
  root->SetLayer(kUiLayer);
  // The root is marked persistent so that a scene switch does not take the overlay away.
  world.MarkPersistent(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1280, 720};
  // Halfway between matching the width and matching the height of the reference.
  canvas->matchWidthOrHeight = 0.5f;
  return root;
}

engine::GameObject* MakeRect(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 offset) {
  engine::World& world = parent.GetWorld();
  engine::GameObject* o = world.CreateObject(name, &parent.GetTransform());
  o->SetLayer(kUiLayer);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  // With equal anchors this is the full size; with anchors spread apart it is added to the area
  // they span, so {0, 0} fills that area.
  rect->sizeDelta = size;
  rect->anchoredPosition = offset;
  return o;
}

engine::Image* MakePanel(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax, engine::Vec2 size, engine::Color color,
                         engine::Vec2 offset) {
  auto* image =
      MakeRect(parent, name, anchorMin, anchorMax, size, offset)->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Text* MakeLabel(engine::GameObject& parent, const char* name, std::string_view text,
                        int fontSize, engine::TextAnchor alignment, engine::Vec2 size,
                        engine::Vec2 offset, engine::Color color) {
  auto* label = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, offset)
                    ->AddComponent<engine::Text>();
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  // Keeps the text from catching pointer input meant for the button beneath it.
  label->raycastTarget = false;
  return label;
}

engine::Button* MakeButton(engine::GameObject& parent, const char* name, std::string_view label,
                           engine::Vec2 size, engine::Vec2 offset, engine::Color color) {
  // The Image sits on the same object as the Button, which is where FocusRing looks for the face
  // to recolour.
  engine::Image* face = MakePanel(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, color, offset);
  engine::GameObject& o = face->GetGameObject();
  auto* button = o.AddComponent<engine::Button>();
  MakeLabel(o, "Label", label, 24, engine::TextAnchor::MiddleCenter, size);
  return button;
}

}  // namespace kit::overlay
