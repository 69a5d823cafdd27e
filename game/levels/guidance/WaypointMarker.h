#pragma once

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class WaypointMarkerManager;

// A marker for a target: above the target in the world while the mosquito's camera sees it
// nearby, otherwise on the screen, pinned inside its edges.
class WaypointMarker : public engine::Component {
  SKEETER_TYPE(WaypointMarker, engine::Component)

 public:
  static constexpr float kEdgeMargin = 50;  // pixels kept free at each screen edge

  engine::Ref<engine::GameObject> worldMarker;
  engine::Ref<engine::RectTransform> uiMarker;
  float switchDistance = 20;
  engine::Vec3 worldOffset{0};
  engine::Vec3 uiOffset{0};
  engine::Ref<WaypointMarkerManager> waypointMarkerManager;
  engine::LayerMask LayerWhichWillBeDetected{0xFFFFFFFFu};
  engine::Vec3 screenBounds{0};

  bool PlayerCanSeeTheObject() const;
  void UpdateUIMarker();
  void StopDisplayingMarkers();
  void EnableMarkers();

  // Where the screen marker was last put: pixels from the bottom-left corner, and depth.
  engine::Vec3 ScreenMarkerPosition() const { return _screenPosition; }
  // Whether the world form was chosen in the last frame.
  bool ShowsWorldMarker() const { return _worldForm; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Camera* PlayerCamera() const;
  void ShowWorldMarker(engine::Vec3 player);
  void ShowMarkers(bool world, bool screen);
  void LogForm(bool world);

  engine::Vec3 _screenPosition{0};
  bool _worldForm = false;
  int _loggedForm = -1;
};

}  // namespace game
