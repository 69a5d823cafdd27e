#pragma once

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

class World;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };
SKEETER_ENUM(CameraClearFlags, SolidColor, DepthOnly, Nothing)

// A perspective camera looking along its transform's forward (+z), y up. Its aspect follows
// the screen and its viewport rectangle. Viewport points are fractions of that rectangle from
// its bottom-left corner with z the distance in front of the camera (negative behind); screen
// points are pixels from the screen's bottom-left corner. The transform's scale is ignored.
class Camera : public Component {
  SKEETER_TYPE(Camera, Component)

 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  LayerMask cullingMask{0xFFFFFFFFu};
  float depth = 0;  // cameras draw in increasing depth order
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool depthTexture = false;      // also render a depth texture
  Vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen

  // The first enabled camera tagged "MainCamera", in the order cameras were enabled.
  static Camera* Main(World& world);

  bool SeesLayer(int layer) const { return cullingMask.Contains(layer); }
  void SetLayerVisible(int layer, bool visible);

  float Aspect() const;
  // x, y, width, height in screen pixels.
  Vec4 PixelRect() const;
  // OpenGL conventions: the view space looks down -z, clip depth runs -1..1.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnValidate(FieldContext& ctx, const std::string& pointer) override;

 private:
  Vec2 ScreenSize() const;
  float TanHalfFov() const;
};

}  // namespace engine
