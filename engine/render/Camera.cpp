/*
 * Converts points and rays between world, viewport and screen space for a perspective camera, and
 * builds its view and projection matrices. Conversions between world and screen pass through
 * viewport space: the field of view and aspect act on the world side, PixelRect on the pixel side.
 * Nothing is cached here, so each result follows the current transform, fields and screen size.
 * Enabling the component adds it to the RenderSystem, which also answers Main.
 */
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SKEETER_REGISTER(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depthTexture", &Camera::depthTexture)
      .Field("viewportRect", &Camera::viewportRect);
}

// Points exactly in the camera plane would divide by zero; they project as if a hair in front.
static constexpr float kMinDepth = 1e-6f;

// A projection from these would divide by zero or draw nothing; the data most likely meant
// otherwise, so say where.
void Camera::OnValidate(FieldContext& ctx, const std::string& pointer) {
  // Written as a negated test so that NaN, which fails both comparisons, is warned about too. The
  // value itself is left as it was loaded.
  if (!(fieldOfView > 0 && fieldOfView < 180)) {
    ctx.Warning(pointer + "/fieldOfView",
                fmt::format("a field of view of {:g} degrees shows nothing (more than 0 and less "
                            "than 180 is expected)",
                            fieldOfView));
  }
  if (!(nearClipPlane > 0)) {
    ctx.Warning(pointer + "/nearClipPlane",
                fmt::format("the near clip plane must be in front of the camera (more than 0), "
                            "not {:g}",
                            nearClipPlane));
  }
  // Equal planes are warned about as well, since the projection divides by far minus near.
  if (!(nearClipPlane < farClipPlane)) {
    ctx.Warning(pointer + "/farClipPlane",
                fmt::format("the far clip plane ({:g}) must lie beyond the near one ({:g}); "
                            "nothing is drawn between them",
                            farClipPlane, nearClipPlane));
  }
}

Camera* Camera::Main(World& world) {
  return world.GetSystem<RenderSystem>().MainCamera();
}

void Camera::SetLayerVisible(int layer, bool visible) {
  if (layer < 0 || layer > 31) {
    GetWorld().GetLog().Error("Camera '{}': layer {} is not in 0..31", Name(), layer);
    return;
  }
  // Layer 3 gives the bit 8: showing sets it, hiding clears it, and the other layers keep theirs.
  // The range check comes first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined.
  uint32_t bit = 1u << layer;
  cullingMask.bits = visible ? (cullingMask.bits | bit) : (cullingMask.bits & ~bit);
}

Vec2 Camera::ScreenSize() const {
  return GetWorld().GetSystem<RenderSystem>().GetScreen().Size();
}

float Camera::TanHalfFov() const {
  return std::tan(glm::radians(fieldOfView) * 0.5f);
}

// A rectangle without height gives 1 instead of dividing by zero.
float Camera::Aspect() const {
  Vec4 px = PixelRect();
  return px.w > 0 ? px.z / px.w : 1.0f;
}

// On a 1920 by 1080 screen the rectangle {0.5, 0, 0.5, 1} becomes {960, 0, 960, 1080}.
Vec4 Camera::PixelRect() const {
  Vec2 s = ScreenSize();
  return {viewportRect.x * s.x, viewportRect.y * s.y, viewportRect.z * s.x, viewportRect.w * s.y};
}

// The flip stands on the left so that it applies last: a point 5 units ahead has z 5 after the
// inverse and -5 after the flip.
Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  Mat4 worldFromCamera = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // Our camera space has +z forward; OpenGL's looks down -z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(worldFromCamera);
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = GetTransform();
  Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  // Dividing by the signed depth mirrors points behind the camera, as a projection does.
  float w = std::abs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
  float tanHalf = TanHalfFov();
  // With a 90 degree field of view (tanHalf 1) and aspect 2, the local point (2, 1, 2) gives 0.5
  // on both axes, which the last line maps from -1..1 to 0.75.
  float ndcX = local.x / (w * tanHalf * Aspect());
  float ndcY = local.y / (w * tanHalf);
  // The z handed back is the true depth, not the adjusted divisor, so its sign still tells front
  // from behind.
  return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  Vec4 px = PixelRect();
  return {px.x + viewport.x * px.z, px.y + viewport.y * px.w, viewport.z};
}

// Undoes ViewportToScreenPoint. A rectangle without width or height divides by 1, which avoids a
// division by zero.
Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  Vec4 px = PixelRect();
  float w = px.z != 0 ? px.z : 1.0f;
  float h = px.w != 0 ? px.w : 1.0f;
  return {(screen.x - px.x) / w, (screen.y - px.y) / h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes WorldToViewportPoint: with the same camera, (0.75, 0.75, 2) leads back to the local point
// (2, 1, 2). The sideways offset grows with z, so at z 0 every viewport point lands on the
// camera's own position.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Transform& t = GetTransform();
  float tanHalf = TanHalfFov();
  float z = viewport.z;
  Vec3 local{(viewport.x * 2 - 1) * z * tanHalf * Aspect(), (viewport.y * 2 - 1) * z * tanHalf, z};
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  // A depth other than 0 is needed here, or the point would coincide with the camera and give no
  // direction. The forward fallback below covers that case.
  Vec3 onNear = ViewportToWorldPoint({viewport, nearClipPlane});
  Vec3 dir = onNear - GetTransform().Position();
  float len = glm::length(dir);
  return {onNear, len > 0 ? dir / len : GetTransform().Forward()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The depth of 0 is only a filler, as just x and y go on to the ray.
  Vec3 vp = ScreenToViewportPoint({screen, 0});
  return ViewportPointToRay({vp.x, vp.y});
}

void Camera::OnEnable() {
  GetWorld().GetSystem<RenderSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
  GetWorld().GetSystem<RenderSystem>().RemoveCamera(*this);
}

}  // namespace engine
