#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveShapes.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class MeshRenderer;
class Text;
class World;
}  // namespace engine

namespace app {

// Builds small scenes in code: the demo room, and the scenes of the renderer's tests and
// benchmarks.
class SceneBuilder {
 public:
  explicit SceneBuilder(engine::World& world) : _world(world) {}

  engine::MeshRenderer* Shape(const std::string& name, engine::PrimitiveType type,
                              engine::Vec3 position, engine::Vec3 scale, engine::Color color,
                              engine::ShaderKind shader = engine::ShaderKind::Lit);
  // Tagged "MainCamera", looking at `target`.
  engine::Camera* Camera(engine::Vec3 position, engine::Vec3 target);
  // A canvas scaled from 1280 x 720.
  engine::GameObject* Canvas(int sortingOrder = 0);
  // An element anchored at the canvas's bottom-left, its centre at `center` (canvas units).
  engine::Image* Image(engine::GameObject* canvas, const std::string& name, engine::Vec2 center,
                       engine::Vec2 size, engine::Color color);
  engine::Text* Label(engine::GameObject* canvas, const std::string& text, engine::Vec2 center,
                      engine::Vec2 size, int fontSize, engine::Color color);

 private:
  engine::GameObject* Element(engine::GameObject* canvas, const std::string& name,
                              engine::Vec2 center, engine::Vec2 size);
  engine::World& _world;
};

}  // namespace app
