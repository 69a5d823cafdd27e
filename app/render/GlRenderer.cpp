/*
 * Submits a planned frame to OpenGL. Draw plans on the CPU, uploads the joint palettes, renders
 * the shadow map, then draws each camera's queue and last the UI, all into the framebuffer that
 * was bound on entry. Meshes go through _mesh and billboards and UI through _sprite, with
 * _boundProgram, _boundSlot and _blending remembering GL state so that unchanged state is not sent
 * again. Code that changes such state directly must reset the matching member, or a later draw
 * will skip a call it needs.
 */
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

// Shares the plain mesh vertex shader, so casters land where the plain meshes do; the empty
// fragment shader leaves only depth to be written.
const GlProgram::Sources kPlainDepth{kPlainMesh.vertex, R"(#version 330 core
void main() {})"};

// Locations 0 and 2 match the position and colour that GlResources sets up for SpriteVertex; the
// uv at 1 goes unread.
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
// Unit 0 is left to the material, sprite and UI textures.
constexpr GLint kShadowUnit = 1;
// Must stay equal to the colour attribute that GlResources::UploadExtras enables.
constexpr GLuint kColorAttribute = 5;

void SetColor(GLint location, engine::Color c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

void SetRgb(GLint location, engine::Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// The entry's run of its mesh's triangle list, from the bound vertex array.
void DrawElements(const DrawEntry& e) {
  glDrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(e.firstIndex) * sizeof(GLuint)));
}

}  // namespace

GlRenderer::GlRenderer(engine::World& world, const std::filesystem::path& shaderDir)
    : _world(world), _ui(world.GetSystem<engine::RenderSystem>().Assets(), _atlases) {
  _mesh.Load(shaderDir, "mesh", kPlainMesh, world.GetLog());
  _depth.Load(shaderDir, "mesh", "depth", kPlainDepth, world.GetLog());
  _sprite.Load(shaderDir, "sprite", kPlainSprite, world.GetLog());
  JointPalette::Attach(_mesh.Id());
  JointPalette::Attach(_depth.Id());
  auto u = [this](const char* name) { return _mesh.Uniform(name); };
  // Filled by position, so the names must stand in the order of the MeshUniforms fields; a swap
  // compiles and sends values to the wrong uniforms. A name the fallback shader lacks gives -1,
  // which GL ignores.
  _mu = {u("uModel"),
         u("uViewProjection"),
         u("uNormalMatrix"),
         u("uUvTransform"),
         u("uOutline"),
         u("uColor"),
         u("uTexture"),
         u("uTextured"),
         u("uLit"),
         u("uSkinned"),
         u("uLightDirection"),
         u("uLightColor"),
         u("uAmbientSky"),
         u("uAmbientGround"),
         u("uShadows"),
         u("uShadowMap"),
         u("uShadowTexel"),
         u("uShadowStrength"),
         u("uLightViewProjection"),
         u("uShadowNormalBias"),
         u("uEye"),
         u("uFog"),
         u("uFogColor"),
         u("uFogRange"),
         u("uPattern"),
         u("uPatternScale"),
         u("uPatternColor")};
  _depthModel = _depth.Uniform("uModel");
  _depthViewProjection = _depth.Uniform("uViewProjection");
  _depthNormalMatrix = _depth.Uniform("uNormalMatrix");
  _depthSkinned = _depth.Uniform("uSkinned");
  _su = {_sprite.Uniform("uViewProjection"), _sprite.Uniform("uColor"),
         _sprite.Uniform("uTexture")};
  // Meshes without their own colours read this one.
  glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
}

GlRenderer::~GlRenderer() = default;

// A result of 0 makes the planner skip shadows altogether. Once the map has failed to be made, it
// stays 0 for the life of this renderer.
int GlRenderer::ShadowMapSize() const {
  return _quality == RenderQuality::High && !_shadowMapBroken ? kShadowMapSize : 0;
}

void GlRenderer::Plan() {
  _planner.Plan(_world, _defaultLight, ShadowMapSize());
}

void GlRenderer::Draw(int width, int height) {
  GLint target = 0;
  // The shadow pass draws into another framebuffer, so the caller's is noted here for
  // DrawShadowMap to bind again.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  Plan();
  UploadPalettes();
  _shadowsDrawn = DrawShadowMap(target);
  // The shadow pass switches program and blending without telling these members, so both are set
  // to unknown.
  _boundProgram = 0;
  _blending = -1;
  // glClear obeys the scissor box and the depth mask, so both must be out of the way for the whole
  // target to be cleared. The viewport does not limit it.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (size_t i = 0; i < _planner.PassCount(); ++i) {
    DrawCamera(_planner.Passes()[i], width, height);
  }
  DrawUi(width, height);
  if (++_frames % kSweepEveryFrames == 0) _resources.Sweep();
}

// Packs the joints in the planner's order, because the slot numbers already written into the
// entries rest on that order. Slot 0 is bound at the end so that _boundSlot starts from a known
// value.
void GlRenderer::UploadPalettes() {
  _palette.Clear();
  for (const std::vector<engine::Mat4>* joints : _planner.Palettes()) _palette.Add(*joints);
  _palette.Upload();
  _palette.Bind(0);
  _boundSlot = 0;
}

// Expects the program that owns the uniform to be in use. An unskinned entry leaves the bound slot
// as it is, so a skinned renderer drawn again after one needs no new bind.
void GlRenderer::SetSkin(GLint skinned, const DrawEntry& e) {
  glUniform1i(skinned, e.joints != nullptr);
  if (!e.joints || e.paletteSlot == _boundSlot) return;
  _palette.Bind(e.paletteSlot);
  _boundSlot = e.paletteSlot;
}

// Returns whether the map holds this frame's shadows. On failure it logs once, since the broken
// flag makes later plans ask for no shadows, and the frame goes on without them.
bool GlRenderer::DrawShadowMap(GLint target) {
  if (!_planner.Shadows()) return false;
  std::string error;
  if (!_shadowMap.Ensure(ShadowMapSize(), error)) {
    _world.GetLog().Error("{}; drawing without shadows", error);
    _shadowMapBroken = true;
    return false;
  }
  _shadowMap.BeginPass();
  _depth.Use();
  // The matrices are column-major as GL expects, hence GL_FALSE for the transpose and the address
  // of the first element.
  glUniformMatrix4fv(_depthViewProjection, 1, GL_FALSE, &_planner.LightViewProjection()[0][0]);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces cast, so open surfaces (a plane, a leaf) throw shadows too; the slope-scaled
  // offset keeps lit surfaces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  for (const DrawEntry& e : _planner.Casters()) {
    SetModel(_depthModel, _depthNormalMatrix, e);
    SetSkin(_depthSkinned, e);
    glBindVertexArray(_resources.Mesh(*e.mesh).vao);
    DrawElements(e);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Only the framebuffer is put back here; Draw and BeginCamera set the viewport, culling and
  // blending again.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  return true;
}

void GlRenderer::BeginCamera(const FramePlanner::CameraPass& pass, int width, int height) {
  const engine::Camera& camera = *pass.camera;
  engine::Vec4 r = camera.viewportRect;
  // The viewport rectangle is in fractions of the target: at 1280 x 720, (0.5, 0, 0.5, 1) becomes
  // x 640, y 0, 640 wide and 720 high.
  auto px = [](float f, int size) { return static_cast<GLint>(std::lround(f * size)); };
  GLint x = px(r.x, width), y = px(r.y, height);
  GLsizei w = px(r.z, width), h = px(r.w, height);
  glViewport(x, y, w, h);
  // The viewport alone would let this camera's glClear wipe the whole target; the scissor box
  // keeps it to the camera's rectangle.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  // Transparent entries of the camera before may have left depth writes off, and then the depth
  // clear below would do nothing.
  glDepthMask(GL_TRUE);
  // With any other flag nothing is cleared, and the camera draws over the colour and depth already
  // there.
  if (camera.clearFlags == engine::CameraClearFlags::SolidColor) {
    engine::Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == engine::CameraClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a second material pass over the same triangles is not rejected by the
  // first.
  glDepthFunc(GL_LEQUAL);
  // Meshes wind clockwise seen from the front (the engine's left-handed frame).
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  _viewProjection = pass.viewProjection;
  _eye = camera.GetTransform().Position();
  _boundProgram = 0;  // the new view must reach the programs
  // Depth writes were switched on above behind SetBlending's back; a remembered 1 would make it
  // skip turning them off for a transparent entry.
  _blending = -1;
}

void GlRenderer::DrawCamera(const FramePlanner::CameraPass& pass, int width, int height) {
  BeginCamera(pass, width, height);
  for (const app::DrawEntry& e : pass.queue.Entries()) DrawOne(e, *pass.camera);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::SetBlending(bool transparent) {
  // The unknown value -1 equals neither 0 nor 1, so the first call after a reset goes through.
  if (_blending == static_cast<int>(transparent)) return;
  _blending = transparent;
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that the target's coverage is kept: 0.5 over an opaque
    // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so they cannot hide one
    // another.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// Sends the values shared by a camera's meshes only when the program changes. BeginCamera zeroes
// _boundProgram and UseSprite replaces it, so the next mesh after either sends them again.
void GlRenderer::UseMesh() {
  if (_boundProgram == _mesh.Id()) return;
  _boundProgram = _mesh.Id();
  _mesh.Use();
  glUniformMatrix4fv(_mu.viewProjection, 1, GL_FALSE, &_viewProjection[0][0]);
  glUniform3f(_mu.eye, _eye.x, _eye.y, _eye.z);
  glUniform1i(_mu.texture, 0);
  SetLightUniforms();
}

void GlRenderer::SetLightUniforms() {
  const LightSettings& l = _planner.Lighting();
  engine::Vec3 d = glm::normalize(l.direction);
  glUniform3f(_mu.lightDirection, d.x, d.y, d.z);
  SetRgb(_mu.lightColor, l.color);
  SetRgb(_mu.ambientSky, l.ambientSky);
  SetRgb(_mu.ambientGround, l.ambientGround);
  // Uses what was really drawn and not what was planned, as the shadow map can fail after the plan
  // is made.
  glUniform1i(_mu.shadows, _shadowsDrawn);
  // Set even without shadows, so that this sampler does not stay on unit 0 beside uTexture.
  glUniform1i(_mu.shadowMap, kShadowUnit);
  if (_shadowsDrawn) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());
    // Later texture binds count on unit 0 being active.
    glActiveTexture(GL_TEXTURE0);
    // The size of one shadow map texel in texture coordinates, 1/2048 for a full-size map.
    glUniform1f(_mu.shadowTexel, 1.0f / static_cast<float>(_shadowMap.Size()));
    glUniform1f(_mu.shadowStrength, l.shadowStrength);
    glUniform1f(_mu.shadowNormalBias, l.shadowNormalBias);
    glUniformMatrix4fv(_mu.lightViewProjection, 1, GL_FALSE, &_planner.LightViewProjection()[0][0]);
  }
  glUniform1i(_mu.fog, l.fog);
  SetRgb(_mu.fogColor, l.fogColor);
  glUniform2f(_mu.fogRange, l.fogStart, l.fogEnd);
}

// Has no early return, because cameras and the UI pass different matrices to the same program.
void GlRenderer::UseSprite(const engine::Mat4& viewProjection) {
  _boundProgram = _sprite.Id();
  _sprite.Use();
  glUniformMatrix4fv(_su.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(_su.texture, 0);
}

// Gives the white texture when there is nothing to show, so multiplying by it leaves the colour
// unchanged. DrawMesh compares against that same id to tell whether a surface is textured.
GLuint GlRenderer::TextureOf(const engine::Material* material) {
  if (!material || material->mainTexture.empty()) return _resources.White();
  // A texture that cannot be loaded is logged once by the assets; the colour alone shows.
  return _resources.Texture(
      _world.GetSystem<engine::RenderSystem>().Assets().LoadTexture(material->mainTexture));
}

void GlRenderer::DrawOne(const app::DrawEntry& e, const engine::Camera& camera) {
  SetBlending(e.transparent);
  // The mesh pointer decides the path: entries without one are lines or particles, and these are
  // not asked about outlines.
  if (e.mesh) {
    std::optional<OutlineStyle> outline;
    if (_outline) outline = _outline(*e.renderer);
    DrawMesh(e, outline);
  } else {
    DrawBillboards(e, camera);
  }
}

// Draws the optional outline shell first and then the surface itself. Uniforms keep their values
// between draws, so each one the shell changes is set again for the surface.
void GlRenderer::DrawMesh(const app::DrawEntry& e, const std::optional<OutlineStyle>& outline) {
  UseMesh();
  // An upload in here ends with no vertex array bound, so this must come before glBindVertexArray.
  const GlResources::GpuMesh& gpu = _resources.Mesh(*e.mesh);
  const engine::Material* m = e.material;
  SetModel(_mu.model, _mu.normalMatrix, e);
  SetSkin(_mu.skinned, e);
  glBindVertexArray(gpu.vao);
  glActiveTexture(GL_TEXTURE0);
  if (outline) {
    // The shell: back faces pushed out along the normals, in the flat outline colour.
    glBindTexture(GL_TEXTURE_2D, _resources.White());
    glUniform4f(_mu.uvTransform, 1, 1, 0, 0);
    glUniform1f(_mu.outline, outline->width);
    glUniform1i(_mu.lit, 0);
    glUniform1i(_mu.textured, 0);
    SetPattern(nullptr);
    SetColor(_mu.color, outline->color);
    // Culling front faces leaves just the far side of the swollen shell, which shows around the
    // object's edge and not over its face. It must go back to GL_BACK before the surface is drawn.
    glCullFace(GL_FRONT);
    DrawElements(e);
    glCullFace(GL_BACK);
  }
  glUniform1f(_mu.outline, 0);
  GLuint texture = TextureOf(m);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(_mu.textured, texture != _resources.White());
  engine::Vec2 scale = m ? m->mainTextureScale : engine::Vec2(1);
  engine::Vec2 offset = m ? m->mainTextureOffset : engine::Vec2(0);
  glUniform4f(_mu.uvTransform, scale.x, scale.y, offset.x, offset.y);
  // No material means lit, just as it means white and unpatterned.
  glUniform1i(_mu.lit, !m || m->shader != engine::ShaderKind::Unlit);
  SetPattern(m);
  SetColor(_mu.color, m ? m->color : engine::Color{});
  DrawElements(e);
}

void GlRenderer::SetPattern(const engine::Material* m) {
  engine::SurfacePattern pattern = m ? m->pattern : engine::SurfacePattern::None;
  glUniform1i(_mu.pattern, static_cast<int>(pattern));
  // A null material ends here too, as its pattern is None, so m can be used below.
  if (pattern == engine::SurfacePattern::None) return;
  // Keeps the scale above zero whatever the material holds.
  glUniform1f(_mu.patternScale, std::max(m->patternScale, 0.001f));
  SetRgb(_mu.patternColor, m->patternColor);
}

void GlRenderer::SetModel(GLint model, GLint normalMatrix, const DrawEntry& e) {
  glUniformMatrix4fv(model, 1, GL_FALSE, &e.model[0][0]);
  // The inverse transpose keeps normals at right angles to stretched surfaces: a model scaled by
  // (2, 1, 1) scales normals by (0.5, 1, 1).
  glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(e.model)));
  glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, &normals[0][0]);
}

// Rebuilds the vertices for each camera, as lines turn towards its position and particles lie
// along its right and up axes. They are sent with no model matrix, so they must already be in
// world space.
void GlRenderer::DrawBillboards(const app::DrawEntry& e, const engine::Camera& camera) {
  _scratch.clear();
  const engine::Transform& eye = camera.GetTransform();
  GLuint texture = TextureOf(e.material);
  if (e.renderer->Kind() == engine::RendererKind::Line) {
    BillboardGeometry::Line(static_cast<const engine::LineRenderer&>(*e.renderer), eye.Position(),
                            _scratch);
  } else {
    // Whatever is not a line is cast to a particle system, so a new kind of renderer without a
    // mesh needs its own branch here.
    BillboardGeometry::Particles(static_cast<const engine::ParticleSystem&>(*e.renderer),
                                 eye.Right(), eye.Up(), _scratch);
    if (!e.material || e.material->mainTexture.empty()) texture = _resources.RoundSpot();
  }
  // Returns before any culling or program change, so nothing has to be undone.
  if (_scratch.empty()) return;
  UseSprite(_viewProjection);
  // These flat shapes may wind either way; culling goes back on below for the meshes that follow.
  glDisable(GL_CULL_FACE);
  SetColor(_su.color, e.material ? e.material->color : engine::Color{});
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  _resources.UploadSprites(_scratch);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_scratch.size()));
  glEnable(GL_CULL_FACE);
}

// Draws the UI over the finished cameras, with depth test and culling off, so later runs cover
// earlier ones. The projection maps one unit to one pixel with the origin at the bottom left.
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
  // All runs share one upload, and each then draws its own range of it with its own texture.
  _resources.UploadSprites(_ui.Vertices());
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch::Run& run : _ui.Runs()) {
    GLuint texture = run.atlas ? _resources.Atlas(*run.atlas) : _resources.Texture(run.texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  // SetBlending(true) turned depth writes off, which would also block later depth clears.
  // _blending is out of step from here until Draw resets it.
  glDepthMask(GL_TRUE);
}

}  // namespace app
