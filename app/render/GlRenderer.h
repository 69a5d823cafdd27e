#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/render/DrawQueue.h"
#include "app/render/GlProgram.h"
#include "app/render/GlResources.h"
#include "app/render/GlyphAtlas.h"
#include "app/render/SpriteVertex.h"
#include "app/render/UiBatch.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Renderer;
class World;
}  // namespace engine

namespace app {

// The scene's one directional light and its ambient term.
struct LightSettings {
  engine::Vec3 direction{-0.35f, -1.0f, 0.45f};  // the way the light travels
  engine::Color color{0.85f, 0.83f, 0.78f, 1};
  engine::Color ambient{0.32f, 0.34f, 0.40f, 1};
};

// An outline around a highlighted object: a colour and a width in world units.
struct OutlineStyle {
  engine::Color color{1, 0.85f, 0.2f, 1};
  float width = 0.03f;
};

// Draws a world with OpenGL 3.3 core: for every enabled camera by depth, in its viewport and
// culling mask, the mesh, line and particle renderers in queue order (transparent ones back
// to front), then the UI draw list over the whole screen. Needs a current context.
class GlRenderer {
 public:
  // Asks whether a renderer is highlighted this frame (the outline effect plugs in here).
  using OutlineQuery = std::function<std::optional<OutlineStyle>(const engine::Renderer&)>;

  GlRenderer(engine::World& world, const std::filesystem::path& shaderDir);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void SetLight(const LightSettings& light) { _light = light; }
  void SetOutlineQuery(OutlineQuery query) { _outline = std::move(query); }
  // Whether the shaders came from their files (false: the plain built-in fallback).
  bool UsingShaderFiles() const { return !_mesh.UsesFallback() && !_sprite.UsesFallback(); }

  // Draws the frame into the current framebuffer of `width` x `height` pixels.
  void Draw(int width, int height);

 private:
  struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, uvTransform, outline, color, texture, textured, lit,
        lightDirection, lightColor, ambient;
  };
  struct SpriteUniforms {
    GLint viewProjection, color, texture;
  };
  void DrawCamera(engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                  int width, int height);
  void BeginCamera(const engine::Camera& camera, int width, int height);
  void DrawOne(const DrawEntry& e, const engine::Camera& camera);
  void DrawMesh(const DrawEntry& e, const std::optional<OutlineStyle>& outline);
  void DrawBillboards(const DrawEntry& e, const engine::Camera& camera);
  void SetBlending(bool transparent);
  void UseMesh();
  void UseSprite(const engine::Mat4& viewProjection);
  GLuint TextureOf(const engine::Material* material);
  void DrawUi(int width, int height);

  engine::World& _world;
  GlProgram _mesh, _sprite;
  MeshUniforms _mu{};
  SpriteUniforms _su{};
  GlResources _resources;
  GlyphAtlasCache _atlases;
  UiBatch _ui;
  DrawQueue _queue;
  std::vector<SpriteVertex> _scratch;
  LightSettings _light;
  OutlineQuery _outline;
  engine::Mat4 _viewProjection{1};
  GLuint _boundProgram = 0;
  int _blending = -1;  // unknown
  uint64_t _frames = 0;
};

}  // namespace app
