/*
 * Creates ready-made objects in the world passed to the constructor and returns the component or
 * object a caller would adjust next. Shapes and the camera stand alone in the world, while images
 * and labels go through Element, which parents them to a canvas, so Canvas has to be called first.
 * The builder keeps only a reference to the world, which must outlive it.
 */
#include "app/SceneBuilder.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

engine::MeshRenderer* SceneBuilder::Shape(const std::string& name, engine::PrimitiveType type,
                                          engine::Vec3 position, engine::Vec3 scale,
                                          engine::Color color, engine::ShaderKind shader) {
  engine::GameObject* o = _world.CreateObject(name);
  o->GetTransform().SetPosition(position);
  o->GetTransform().SetLocalScale(scale);
  o->AddComponent<engine::MeshFilter>()->primitive = type;
  auto* r = o->AddComponent<engine::MeshRenderer>();
  // A material of its own for each shape lets a caller change the one it gets back, as the demo
  // floor's planks do, without touching other shapes.
  auto material = std::make_shared<engine::Material>();
  material->color = color;
  material->shader = shader;
  r->SetSharedMaterial(std::move(material));
  return r;
}

engine::Camera* SceneBuilder::Camera(engine::Vec3 position, engine::Vec3 target) {
  engine::GameObject* o = _world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->GetTransform().SetPosition(position);
  o->GetTransform().LookAt(target);
  return o->AddComponent<engine::Camera>();
}

engine::GameObject* SceneBuilder::Canvas(int sortingOrder) {
  engine::GameObject* o = _world.CreateObject("Canvas");
  auto* c = o->AddComponent<engine::Canvas>();
  c->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  // Callers' positions and sizes are in these units, whatever the window's size: (640, 360) is the
  // middle of a 16:9 window.
  c->referenceResolution = {1280, 720};
  c->matchWidthOrHeight = 0.5f;
  c->sortingOrder = sortingOrder;
  return o;
}

engine::GameObject* SceneBuilder::Element(engine::GameObject* canvas, const std::string& name,
                                          engine::Vec2 center, engine::Vec2 size) {
  engine::GameObject* o = _world.CreateObject(name, &canvas->GetTransform());
  auto* r = o->AddComponent<engine::RectTransform>();
  // With both anchors on the bottom-left corner the element does not stretch with the canvas, so
  // sizeDelta is its full size. A centre of (640, 30) with size 1200 x 40 covers x 40 to 1240 and
  // y 10 to 50.
  r->anchorMin = r->anchorMax = {0, 0};
  r->sizeDelta = size;
  r->anchoredPosition = center;
  return o;
}

engine::Image* SceneBuilder::Image(engine::GameObject* canvas, const std::string& name,
                                   engine::Vec2 center, engine::Vec2 size, engine::Color color) {
  auto* image = Element(canvas, name, center, size)->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Text* SceneBuilder::Label(engine::GameObject* canvas, const std::string& text,
                                  engine::Vec2 center, engine::Vec2 size, int fontSize,
                                  engine::Color color) {
  auto* label = Element(canvas, "Label " + text, center, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = color;
  // A label is no raycast target, so it does not take pointer hits meant for an element it
  // overlaps.
  label->raycastTarget = false;
  return label;
}

}  // namespace app
