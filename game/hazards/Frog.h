#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class LineRenderer;
class Transform;
}  // namespace engine

namespace game {

// A frog that watches the mosquito, and once the mosquito is inside its trigger volume at a
// fitting angle shoots its tongue (a two-point line from the mouth), pulls the mosquito into
// its mouth and swallows it. The catch is final: the hub's EOnFrogCaughtMosquito ends the
// mosquito. A frog catches once per level load.
//
// The strike angle is the angle, in degrees, between the frog's forward and the line from its
// mouth to the mosquito: 0 straight ahead, 90 straight above or beside it. The frog keeps
// facing the mosquito about the vertical, so inside its reach the angle is how steeply the
// mosquito hovers above (or below) the frog's gaze. Without a mosquitoTransform it watches
// the scene's flying mosquito.
class Frog : public engine::Component {
  SKEETER_TYPE(Frog, engine::Component)

 public:
  engine::Ref<engine::Transform> mosquitoTransform;
  engine::Ref<engine::Transform> frogMouthPosition;
  float distanceToSeePlayer = 3;
  float lowerBoundAngleForDetection = 0;
  float upperBoundAngleForDetection = 45;
  float tongueSpeed = 0.5f;

  bool CanAttackPlayer() const;
  void TryToAttackPlayer();
  void AlwaysLookAtMosquito();
  float StrikeAngle() const;
  bool IsPlayerInRange() const { return _isPlayerInRange; }
  bool CaughtPlayer() const { return _caughtPlayer; }
  engine::LineRenderer* Tongue() const { return _lineRenderer.Get(); }

  engine::Routine AttackPlayer();
  engine::Routine ShootTongue();
  engine::Routine RetractTongue();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool Ready() const;
  engine::Transform* FindMosquitoBody() const;
  void DrawTongue(engine::Vec3 tip);
  engine::Transform* PulledObject() const;

  engine::Ref<engine::LineRenderer> _lineRenderer;
  bool _isPlayerInRange = false;
  bool _caughtPlayer = false;
};

}  // namespace game
