#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip through a list of points (a tongue, a path), with a width and a colour that run
// from its start to its end. Points are in world space, or in the object's space when
// `useWorldSpace` is off. A point index out of range is logged once and ignored.
class LineRenderer : public Renderer {
  SKEETER_TYPE(LineRenderer, Renderer)

 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;

  RendererKind Kind() const override { return RendererKind::Line; }

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; below 0 counts as 0.
  void SetPositionCount(int count);
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Color color) { startColor = endColor = color; }

  // The points in world space, as drawn.
  std::vector<Vec3> WorldPositions() const;

 private:
  void ReportIndex(int index, const char* what) const;
  mutable bool _indexReported = false;
};

}  // namespace engine
