#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/AIType.h"
#include "game/humans/enemyai/AIState.h"
#include "game/humans/enemyai/AiLevel.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class EnemyAiTask;
class LineOfSight;

// An older, all-in-one human behaviour: it walks its task spots in turn and works at each,
// and once its line of sight has the mosquito it chases it, strikes at it within reach and,
// losing it, runs to where it was last seen before going back to its rounds. The game's
// levels use the state-machine controller instead; this one is for humans that carry it.
// State changes and blows go to the run log, kind "enemyai" (docs/automation.md).
class EnemyAi : public engine::Component {
  SKEETER_TYPE(EnemyAi, engine::Component)

 public:
  static constexpr float kBlowDamage = -35;
  static constexpr int kHitReactionMode = 3001;

  static engine::Ref<EnemyAi> instance;

  AiLevel currentAiLevel = AiLevel::Easy;
  AIType currentAiType = AIType::Husband;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Animator> animator;
  engine::Ref<LineOfSight> lineOfSight;
  std::vector<engine::Ref<EnemyAiTask>> roamingPoints;
  float grabRange = 1.5f;
  engine::Ref<engine::Transform> enemyTarget;
  int currentRoamingIndex = 0;
  float walkSpeed = 2;
  float runSpeed = 5;
  // How long the search at the last known place may take before the rounds go on.
  float searchDuration = 5;
  float updateDestinationInterval = 0.5f;
  engine::Vec3 lastKnownPos{0.0f};
  // Arriving this close (horizontally) to the last known place ends the search.
  float lastKnownDistance = 1;
  float lastKnownTime = 0;
  AIState currentState = AIState::Idle;
  float updateDestinationTimer = 0;
  engine::Ref<engine::Transform> player;
  std::vector<engine::Ref<engine::Transform>> waypoints;
  float roamRadius = 5;
  AIState LastKnownState = AIState::Idle;
  float TaskTimer = 0;
  float ConfuseStateTimer = 2;
  float currentConfuseStateTimer = 2;
  float HightThreshshold = 28;
  float RestartDelay = 0.3f;
  engine::Ref<engine::GameObject> DamagePanel;

  void SetState(AIState newState);
  void Alert(engine::Transform* target);
  // The attack clip's striking frame.
  void OnHitByHuman();
  void ChangeLineOfSight(float value);
  void InstanceUpdateDestination(engine::Vec3 point);

  engine::Vec3 GetNearestNavMeshPosition(engine::Vec3 point) const;
  bool IsTargetOnNavMesh(engine::Vec3 point) const;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void HandleIdleState();
  void HandleWalkState();
  void HandleDoingTask();
  void HandleChaseState();
  void HandleAttackPlayerState();
  void HandleConfuseState();
  void HandleSearchState();
  // Walks the rounds by straight-line distance; nothing calls it.
  void HandleRoamingState();
  void DamageTheTarget(bool IsAttacking);
  void UpdateDestination(engine::Vec3 point);
  void CanSeeTheTarget();

  // The nearest seen target, or null.
  engine::Transform* SeenTarget() const;
  bool SeesReachableTarget() const;
  EnemyAiTask* CurrentSpot() const;
  void NextSpot();
  void SetTaskBool(bool value);
  void RunAgent(bool running, float speed);
  void StopAgent();
  void SetAnimatorFloat(const char* name, float value);
  void SetAnimatorBool(const std::string& name, bool value);
  void ShowDamagePanel(bool show);
  void HitReaction(engine::Transform& target);
  float HorizontalDistance(engine::Vec3 point) const;
  float Now() const;
  float StepTime() const;
};

}  // namespace game
