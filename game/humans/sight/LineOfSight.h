#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/humans/sight/ViewCastInfo.h"

namespace engine {
class Image;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class EnemyStateController;

// A human's eyes, on a child object of its body. Every frame it looks for the mosquito in a
// flat view cone (radius, angle, height band, not behind obstacles): while the same target
// stays in view the human's patience fills and the watch timer runs, and once the timer is
// full the target becomes `visibleTarget`; a frame without it clears the target, while
// patience and timer drain gradually. It also draws the cone as a fan clipped by obstacles
// (see the notes at the end). What a player notices goes to the run log, kind "sight".
class LineOfSight : public engine::Component {
  SKEETER_TYPE(LineOfSight, engine::Component)

 public:
  bool EnableDetection = true;
  float viewRadius = 6;
  float viewAngle = 90;  // full width, degrees
  engine::LayerMask targetMask;
  engine::LayerMask obstacleMask;
  std::vector<engine::Ref<engine::Transform>> visibleTargets;  // nearest first
  engine::Vec3 furtherFrontier{0.0f};
  float meshResolution = 0.5f;  // view mesh rays per degree
  float heightThreshold = 1.5f;
  bool Use2DPhysics = false;
  bool drawFieldOfView = true;
  float AlertDuration = 0;
  float AlertTimer = 0;
  engine::Ref<engine::Transform> enemyAi;
  bool isFreez = false;
  float timeToBecomeTarget = 1;
  std::vector<engine::Ref<engine::Transform>> candidateTargets;
  std::vector<float> candidateTimers;
  engine::Ref<engine::Transform> visibleTarget;
  engine::Ref<engine::Transform> candidateTarget;
  float candidateTimer = 0;
  float patienceAmount = 0;
  engine::Ref<engine::Image> PateinceBar;
  float ScaleFactor = 2;
  // How far below this object the fan is drawn: the eyes look from head height while the
  // fan lies on the floor, where the player reads it. 0 draws it at the eyes.
  float meshDrop = 0;

  void ClearVisibleTargets();
  void SetMaterial(engine::Ref<engine::Material> material);
  ViewCastInfo ViewCast(float angle) const;
  // The local direction `angle` degrees to the right of forward.
  static engine::Vec3 DirFromAngle(float angle);
  // Every target in the cone, no height test, no patience.
  void FindVisibleTargets();
  // Each target in the cone watched on its own timer (unscaled frame time).
  void FindVisibleTargets(bool timed);
  // The scan the game runs each frame (both arguments are ignored).
  void FindVisibleTargets(bool timed, bool OnlyOne);
  engine::Routine FindTargetsWithDelay(float delay);
  // Casts every ray of the fan and rebuilds it.
  void DrawFieldOfView();
  // The frame's rebuild: a share of the rays recast, the rest kept (see the notes).
  void UpdateFieldOfView() { BuildFan(false); }

  const engine::Mesh* ViewMesh() const { return _viewMesh.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  enum class Scan { Seen, Nothing, Sucking };

  Scan FindSeenTarget(engine::Transform*& seen) const;
  bool PassesCone(const engine::Transform& target) const;
  bool IsBlocked(engine::Vec3 from, engine::Vec3 direction, float distance) const;
  bool InHeightBand(const engine::Transform& target, float eyeHeight) const;
  void WatchCandidate(float step);
  void ChangeCandidate(engine::Transform* seen);
  void LoseSight();
  void MovePatience(float change);
  void EmptyVisibleTargets();
  void SortVisibleTargets();
  void ShowFan(bool show);
  void BuildFan(bool castAll);
  // Recasts this frame's share of the rays (all when asked); true when a length changed.
  bool CastFanRays(size_t count, bool castAll);
  float FanStepAngle(size_t count) const;
  void WriteFanMesh();
  void LogSight(const char* name, const engine::Transform* target, const char* why = nullptr);
  std::string HumanName() const;

  // The human's controller, told when patience runs out and when the mosquito is lost.
  engine::Ref<EnemyStateController> _controller;
  std::shared_ptr<engine::Mesh> _viewMesh;
  // Each fan ray's length as last cast, and the cone it was cast for; see the notes.
  std::vector<float> _fanDistances;
  float _fanRadius = -1;
  float _fanAngle = -1;
  float _fanDrop = 0;
  float _fanPatience = -1;
  engine::Vec3 _fanEye{0.0f};
  engine::Quat _fanTurn{1, 0, 0, 0};
  size_t _fanPhase = 0;
  bool _fanStale = true;
  engine::Ref<engine::MeshRenderer> _meshR;
  bool _subscribed = false;
};

}  // namespace game

// Notes
//
// The scan (each frame unless frozen, and only with detection on and a patience bar in the
// level interface): up to 5 colliders of `targetMask` within `viewRadius`, in the physics
// query's order; the first whose object lies strictly inside half of `viewAngle` from forward
// with no `obstacleMask` collider on the straight line to it is looked at. A mosquito sucking
// blood ends the scan for the frame with nothing changed; one outside the height band is
// skipped. Seeing the same candidate again adds frame time x `ScaleFactor` (0.2 a second once
// divided by 10 at start, so 5 s to full) to the watch timer and the patience; a new candidate
// only starts the watch; nothing in view drains both and clears every target at once.
//
// Run log, kind "sight", `human` = the body's object name: "seen" / "lost" (`target`, and
// for lost `why`: "out of view", "sucking", "switched off") when the watched candidate
// changes; "target" when a candidate is confirmed; "patience" with `level` "full" or "empty"
// when the amount reaches 1 or falls to 0.
//
// The fan: (steps + 1) rays of `viewRadius` across the cone against `obstacleMask`, each
// ending where it hits, fanned from the eye into triangles and lowered by `meshDrop`. A ray
// costs over a microsecond in the house, so each frame recasts only an interleaved share of
// them (6 rays while the human moves, 2 while it stands still) and the rest keep their last
// length along their current direction: an edge lags a few frames, and the whole fan is
// recast when it is switched on or its cone changes. The mesh is rewritten only when a
// length or the tint changed. It reddens as patience fills, fades towards its rim, and is hidden
// while the component is switched off, so a human at work shows no cone.
