#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/render/DrawQueue.h"
#include "app/render/FramePlanner.h"
#include "app/render/GlProgram.h"
#include "app/render/GlResources.h"
#include "app/render/GlyphAtlas.h"
#include "app/render/JointPalette.h"
#include "app/render/LightSettings.h"
#include "app/render/ShadowMap.h"
#include "app/render/SpriteVertex.h"
#include "app/render/UiBatch.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Renderer;
class World;
}  // namespace engine

namespace app {

// An outline around a highlighted object: a colour and a width in world units.
struct OutlineStyle {
  engine::Color color{1, 0.85f, 0.2f, 1};
  float width = 0.03f;
};

// High draws the key light's shadow; Low leaves the shadow pass out, for slow machines.
enum class RenderQuality { High, Low };

// Draws a world with OpenGL 3.3 core: the key light's shadow map, then for every enabled
// camera by depth, in its viewport and culling mask, the mesh, line and particle renderers
// in queue order (transparent ones back to front), then the UI draw list over the whole
// screen. Needs a current context.
class GlRenderer {
 public:
  // Asks whether a renderer is highlighted this frame (the outline effect plugs in here).
  using OutlineQuery = std::function<std::optional<OutlineStyle>(const engine::Renderer&)>;
  static constexpr int kShadowMapSize = 2048;

  GlRenderer(engine::World& world, const std::filesystem::path& shaderDir);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The light of scenes that have no Light or SceneLighting of their own.
  void SetLight(const LightSettings& light) { _defaultLight = light; }
  void SetQuality(RenderQuality quality) { _quality = quality; }
  void SetOutlineQuery(OutlineQuery query) { _outline = std::move(query); }
  // Whether the shaders came from their files (false: the plain built-in fallback).
  bool UsingShaderFiles() const {
    return !_mesh.UsesFallback() && !_depth.UsesFallback() && !_sprite.UsesFallback();
  }

  // Draws the frame into the current framebuffer of `width` x `height` pixels.
  void Draw(int width, int height);
  // The CPU half of Draw alone: what the frame will draw, with no GL call.
  void Plan();
  const FramePlanner& LastPlan() const { return _planner; }

 private:
  struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, uvTransform, outline, color, texture, textured, lit,
        skinned, lightDirection, lightColor, ambientSky, ambientGround, shadows, shadowMap,
        shadowTexel, shadowStrength, lightViewProjection, shadowNormalBias, eye, fog, fogColor,
        fogRange, pattern, patternScale, patternColor;
  };
  struct SpriteUniforms {
    GLint viewProjection, color, texture;
  };
  int ShadowMapSize() const;
  bool DrawShadowMap(GLint target);
  void DrawCamera(const FramePlanner::CameraPass& pass, int width, int height);
  void BeginCamera(const FramePlanner::CameraPass& pass, int width, int height);
  void DrawOne(const DrawEntry& e, const engine::Camera& camera);
  void DrawMesh(const DrawEntry& e, const std::optional<OutlineStyle>& outline);
  void DrawBillboards(const DrawEntry& e, const engine::Camera& camera);
  void SetBlending(bool transparent);
  void SetModel(GLint model, GLint normalMatrix, const DrawEntry& e);
  void SetSkin(GLint skinned, const DrawEntry& e);
  void SetPattern(const engine::Material* m);
  void UploadPalettes();
  void UseMesh();
  void SetLightUniforms();
  void UseSprite(const engine::Mat4& viewProjection);
  GLuint TextureOf(const engine::Material* material);
  void DrawUi(int width, int height);

  engine::World& _world;
  GlProgram _mesh, _depth, _sprite;
  MeshUniforms _mu{};
  GLint _depthModel = -1, _depthViewProjection = -1, _depthNormalMatrix = -1, _depthSkinned = -1;
  SpriteUniforms _su{};
  GlResources _resources;
  GlyphAtlasCache _atlases;
  UiBatch _ui;
  FramePlanner _planner;
  ShadowMap _shadowMap;
  JointPalette _palette;
  std::vector<SpriteVertex> _scratch;
  LightSettings _defaultLight;
  RenderQuality _quality = RenderQuality::High;
  OutlineQuery _outline;
  engine::Mat4 _viewProjection{1};
  engine::Vec3 _eye{0};
  bool _shadowsDrawn = false;
  bool _shadowMapBroken = false;
  GLuint _boundProgram = 0;
  int _boundSlot = 0;
  int _blending = -1;  // unknown
  uint64_t _frames = 0;
};

}  // namespace app
