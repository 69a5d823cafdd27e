#include "app/render/GlRenderer.h"

#include "app/render/BillboardGeometry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// Used when the shader files are missing or broken: flat colours, no light.
const GlProgram::Sources kPlainMesh{R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); })",
                                    R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; })"};

const GlProgram::Sources kPlainSprite{R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); })",
                                      R"(#version 330 core
in vec4 vColor;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vColor * uColor; })"};

constexpr int kSweepEveryFrames = 120;

void SetColor(GLint location, engine::Color c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

}  // namespace

GlRenderer::GlRenderer(engine::World& world, const std::filesystem::path& shaderDir)
    : _world(world), _ui(world.GetSystem<engine::RenderSystem>().Assets(), _atlases) {
  _mesh.Load(shaderDir, "mesh", kPlainMesh, world.GetLog());
  _sprite.Load(shaderDir, "sprite", kPlainSprite, world.GetLog());
  _mu = {_mesh.Uniform("uModel"),        _mesh.Uniform("uViewProjection"),
         _mesh.Uniform("uNormalMatrix"), _mesh.Uniform("uUvTransform"),
         _mesh.Uniform("uOutline"),      _mesh.Uniform("uColor"),
         _mesh.Uniform("uTexture"),      _mesh.Uniform("uTextured"),
         _mesh.Uniform("uLit"),          _mesh.Uniform("uLightDirection"),
         _mesh.Uniform("uLightColor"),   _mesh.Uniform("uAmbient")};
  _su = {_sprite.Uniform("uViewProjection"), _sprite.Uniform("uColor"),
         _sprite.Uniform("uTexture")};
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(int width, int height) {
  _boundProgram = 0;
  _blending = -1;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<engine::Renderer*> renderers = engine::CollectDrawList(_world);
  for (engine::Camera* camera : _world.GetSystem<engine::RenderSystem>().CamerasByDepth()) {
    DrawCamera(*camera, renderers, width, height);
  }
  DrawUi(width, height);
  if (++_frames % kSweepEveryFrames == 0) _resources.Sweep();
}

void GlRenderer::BeginCamera(const engine::Camera& camera, int width, int height) {
  engine::Vec4 r = camera.viewportRect;
  auto px = [](float f, int size) { return static_cast<GLint>(std::lround(f * size)); };
  GLint x = px(r.x, width), y = px(r.y, height);
  GLsizei w = px(r.z, width), h = px(r.w, height);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == engine::CameraClearFlags::SolidColor) {
    engine::Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == engine::CameraClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes wind clockwise seen from the front (the engine's left-handed frame).
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  _viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  _boundProgram = 0;  // the new view must reach the programs
  _blending = -1;
}

void GlRenderer::DrawCamera(engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                            int width, int height) {
  if (camera.viewportRect.z <= 0 || camera.viewportRect.w <= 0) return;
  BeginCamera(camera, width, height);
  _queue.Build(renderers, camera);
  for (const app::DrawEntry& e : _queue.Entries()) DrawOne(e, camera);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::SetBlending(bool transparent) {
  if (_blending == static_cast<int>(transparent)) return;
  _blending = transparent;
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void GlRenderer::UseMesh() {
  if (_boundProgram == _mesh.Id()) return;
  _boundProgram = _mesh.Id();
  _mesh.Use();
  glUniformMatrix4fv(_mu.viewProjection, 1, GL_FALSE, &_viewProjection[0][0]);
  engine::Vec3 d = glm::normalize(_light.direction);
  glUniform3f(_mu.lightDirection, d.x, d.y, d.z);
  glUniform3f(_mu.lightColor, _light.color.r, _light.color.g, _light.color.b);
  glUniform3f(_mu.ambient, _light.ambient.r, _light.ambient.g, _light.ambient.b);
  glUniform1i(_mu.texture, 0);
}

void GlRenderer::UseSprite(const engine::Mat4& viewProjection) {
  _boundProgram = _sprite.Id();
  _sprite.Use();
  glUniformMatrix4fv(_su.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(_su.texture, 0);
}

GLuint GlRenderer::TextureOf(const engine::Material* material) {
  if (!material || material->mainTexture.empty()) return _resources.White();
  // A texture that cannot be loaded is logged once by the assets; the colour alone shows.
  return _resources.Texture(
      _world.GetSystem<engine::RenderSystem>().Assets().LoadTexture(material->mainTexture));
}

void GlRenderer::DrawOne(const app::DrawEntry& e, const engine::Camera& camera) {
  SetBlending(e.transparent);
  if (e.renderer->Kind() == engine::RendererKind::Mesh) {
    std::optional<OutlineStyle> outline;
    if (_outline) outline = _outline(*e.renderer);
    DrawMesh(e, outline);
  } else {
    DrawBillboards(e, camera);
  }
}

void GlRenderer::DrawMesh(const app::DrawEntry& e, const std::optional<OutlineStyle>& outline) {
  UseMesh();
  const GlResources::GpuMesh& gpu = _resources.Mesh(*e.mesh);
  const engine::Material* m = e.material;
  glUniformMatrix4fv(_mu.model, 1, GL_FALSE, &e.model[0][0]);
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
  glUniformMatrix3fv(_mu.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  glBindVertexArray(gpu.vao);
  glActiveTexture(GL_TEXTURE0);
  if (outline) {
    // The shell: back faces pushed out along the normals, in the flat outline colour.
    glBindTexture(GL_TEXTURE_2D, _resources.White());
    glUniform4f(_mu.uvTransform, 1, 1, 0, 0);
    glUniform1f(_mu.outline, outline->width);
    glUniform1i(_mu.lit, 0);
    glUniform1i(_mu.textured, 0);
    SetColor(_mu.color, outline->color);
    glCullFace(GL_FRONT);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    glCullFace(GL_BACK);
  }
  glUniform1f(_mu.outline, 0);
  GLuint texture = TextureOf(m);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(_mu.textured, texture != _resources.White());
  engine::Vec2 scale = m ? m->mainTextureScale : engine::Vec2(1);
  engine::Vec2 offset = m ? m->mainTextureOffset : engine::Vec2(0);
  glUniform4f(_mu.uvTransform, scale.x, scale.y, offset.x, offset.y);
  glUniform1i(_mu.lit, !m || m->shader != engine::ShaderKind::Unlit);
  SetColor(_mu.color, m ? m->color : engine::Color{});
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawBillboards(const app::DrawEntry& e, const engine::Camera& camera) {
  _scratch.clear();
  const engine::Transform& eye = camera.GetTransform();
  GLuint texture = TextureOf(e.material);
  if (e.renderer->Kind() == engine::RendererKind::Line) {
    BillboardGeometry::Line(static_cast<const engine::LineRenderer&>(*e.renderer), eye.Position(),
                            _scratch);
  } else {
    BillboardGeometry::Particles(static_cast<const engine::ParticleSystem&>(*e.renderer),
                                 eye.Right(), eye.Up(), _scratch);
    if (!e.material || e.material->mainTexture.empty()) texture = _resources.RoundSpot();
  }
  if (_scratch.empty()) return;
  UseSprite(_viewProjection);
  glDisable(GL_CULL_FACE);
  SetColor(_su.color, e.material ? e.material->color : engine::Color{});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  _resources.UploadSprites(_scratch);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_scratch.size()));
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawUi(int width, int height) {
  _ui.Build(_world.GetSystem<engine::UiSystem>().DrawList());
  if (_ui.Vertices().empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlending(true);
  engine::Mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  UseSprite(screen);
  SetColor(_su.color, engine::Color{});
  _resources.UploadSprites(_ui.Vertices());
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch::Run& run : _ui.Runs()) {
    GLuint texture = run.atlas ? _resources.Atlas(*run.atlas) : _resources.Texture(run.texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glDepthMask(GL_TRUE);
}

}  // namespace app
