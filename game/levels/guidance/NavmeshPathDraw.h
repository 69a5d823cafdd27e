#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavPath.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

// Draws the walkable way from the mosquito to a destination as a line over the navigation
// mesh, redrawn every physics step.
class NavmeshPathDraw : public engine::Component {
  SKEETER_TYPE(NavmeshPathDraw, engine::Component)

 public:
  static constexpr const char* kMaterialPath = "material/path_mat";
  static constexpr int kRenderQueue = 5000;  // after everything else
  static constexpr float kDestinationSearch = 10;
  static constexpr float kBelowPlayerSearch = 20;

  engine::Ref<engine::Transform> destination;
  engine::Ref<engine::Transform> startPoint;
  float PositionOffset = 0;
  engine::Ref<engine::LineRenderer> lr;
  engine::NavPath path;
  bool stopped = false;
  // Designer settings that the drawing does not read.
  bool recalculatePath = true;
  float recalculationTime = 0.1f;
  engine::LayerMask groundLayers;
  float lerpDuration = 0.5f;
  int animateSteps = 0;
  float fps = 30;
  bool canDraw = false;
  float time = 0;

  void Draw();
  void Stop();
  engine::Vec3 GetNearestNavMeshPosition(engine::Vec3 targetPosition) const;
  bool GetNavMeshPointBelowPlayer(engine::Vec3& pointOnNavMesh) const;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void PrepareLine();
  void LogPath(size_t corners);

  int _loggedCorners = -1;
};

}  // namespace game
