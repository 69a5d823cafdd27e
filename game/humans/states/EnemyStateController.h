#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/AIType.h"
#include "game/core/AiTasks.h"
#include "game/core/EnemyAIState.h"
#include "game/core/EnemyWeaponType.h"
#include "game/mosquito/MosquitoArea.h"
#include "game/mosquito/MosquitoState.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class NavMeshAgent;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class EnemyAiTask;
class EnemyDecision;
class EnemyDifficulty;
class EnemyPropsHandler;
class EnemyState;
class Human;
class LineOfSight;
class MosquitoAreaHandler;
class MosquitoHealthManager;

// A human's mind: runs the designer-made states (actions plus transitions), holds everything
// that changes while a human plays, and offers the actions the services they share: walking
// and looking animations, voice lines, the weapon, freezing, working at a task, choosing the
// next task spot, hearing a knocked-over object and landing a blow. What it does goes to the
// run log (kind "human"; see docs/automation.md).
class EnemyStateController : public engine::Component {
  SKEETER_TYPE(EnemyStateController, engine::Component)

 public:
  static constexpr float kVoiceLineCooldown = 2.5f;
  static constexpr float kFireTorchExtraReach = 7.5f;
  static constexpr float kNavSearchRadius = 20;
  static constexpr float kFloorRayLength = 100;
  static constexpr int kWalkableArea = 1;
  static constexpr float kBlowDamage = -35;
  static constexpr int kHitReactionMode = 3001;

  AiTasks CurrentAiTask = AiTasks::Sleeping;
  EnemyAIState CurrentAIState = EnemyAIState::Patrolling;
  EnemyWeaponType WeaponType = EnemyWeaponType::Swatter;
  AIType aiType = AIType::Husband;
  engine::Ref<EnemyDifficulty> DifficultyAsset;
  engine::Ref<engine::GameObject> WeaponsContainer;
  engine::Ref<EnemyState> CurrentState;
  engine::Ref<EnemyState> RemainState;
  engine::Ref<LineOfSight> lineOfSight;
  engine::Ref<engine::Transform> PlayerTransform;
  engine::Ref<engine::ParticleSystem> FreezEffect;
  engine::Ref<engine::Image> FreezFillImage;
  float AttackRadius = 1.5f;
  float TimeBetweenAttacks = 3;
  float HearThrowableRadius = 10;
  std::vector<engine::Ref<engine::Transform>> Waypoints;
  engine::Ref<engine::AudioClip> FoundMosquito_VO;
  engine::Ref<engine::AudioClip> LostMosquito_VO;
  engine::Ref<engine::AudioClip> AttackedMosquito_VO;
  engine::Ref<engine::GameObject> RaycastDebugSphere;
  float CurrentTimePerTask = 0;
  engine::Ref<engine::Transform> CurrentTaskTransform;
  bool PatienceMeterEmpty = false;
  engine::Vec3 LastKnownPositionOfMosquito{0.0f};
  engine::Ref<EnemyPropsHandler> propsHandler;
  engine::Ref<engine::Transform> MosquitoFlyingPoint;
  engine::Ref<engine::NavMeshAgent> Agent;
  engine::Ref<Human> HumanComponent;
  bool ReachedLastKnownPositionOfMosquito = false;
  bool ReachedLastKnownPositionOfThrowable = false;
  float TimeAfterAttack = 0;
  bool HeardThrowable = false;
  float CurrentSearchingTime = 0;
  engine::Vec3 ThrowablePosition{0.0f};
  engine::Ref<EnemyAiTask> enemyAiTask;
  engine::Ref<MosquitoAreaHandler> mosquitoAreaHandler;
  engine::Ref<MosquitoHealthManager> mosquitoHealthManager;
  float UpperBodyLayerWeightValue = 0;

  // ---- The machine
  // Does nothing for the remain state; any other state (the current one too) is entered.
  void TransitionToState(EnemyState* nextState);
  // The same, telling the run log which decision chose the state and what it answered.
  void TransitionToState(EnemyState* nextState, const EnemyDecision* why, bool answer);
  EnemyState* GetCurrentState() const { return CurrentState.Get(); }
  bool IsActive() const { return _activateStatus; }

  // ---- Animation
  void SetLocomotionSpeed(float speed);
  void SetLookingAnimation(bool status);
  void SetAttackingAnimation();
  void SetLocomotionAnimation();
  void ChangeUpperBodyLayerWeight(float value);
  void AnimatorTaskNo(int index);
  engine::Animator* GetAnimator() const { return _animator.Get(); }

  // ---- Services of the actions
  void PlayVO(engine::AudioClip* clip);
  void UpdateVOTime();
  float TimeUntilNextVoiceLine() const { return _currentTimeUntilVO; }
  void PlayWeaponVFX();
  void DoingTask(bool status);
  void genericTaskBehaviour();
  engine::Transform* GetRandomTransform();
  bool GetNavMeshPointBelowPlayer(engine::Vec3& point);
  MosquitoState GetMosquitoState() const;
  MosquitoArea GetMosquitoArea() const;
  float DistanceToMosquito() const;
  // Whether the line of sight has the mosquito as its confirmed target.
  bool SeesMosquito() const;
  // Turns the body at once to face the mosquito across the floor; the direction it took.
  engine::Vec3 TurnTowardsMosquito();

  // ---- Walking
  void SetDestination(engine::Vec3 point);
  // The agent's stopping distance is at least its straight-line distance to `point`.
  bool WithinStoppingDistance(engine::Vec3 point) const;
  // The straight-line distance from the agent to `point` is below its stopping distance.
  bool WithinReachOf(engine::Vec3 point) const;
  void StandStill();
  void SetAgentEnabled(bool on);
  // The fire torch's longer stopping distance serves the chase and the attack; walking to a
  // task, a search or a heard object stops at the designer's distance, so a torch carrier
  // does not take a spot 8 m away for reached.
  void UseStoppingDistanceFor(bool hunting);

  // ---- Called from other objects
  // Within reach, seen, out in the open and the level still running: what a blow needs.
  bool BlowWouldLand() const;
  void OnHitByHuman();
  void Freez(bool status, float duration);
  bool IsFrozen() const { return isFreez; }
  void Stop(bool status);
  void ThrowableDetected(engine::Vec3 position);
  void ToggleLineOfSight(bool status);
  void TogglePatienceMeterEmpty(bool status) { PatienceMeterEmpty = status; }
  engine::Routine ChangeBaseOffsetGradually(float target, float duration);
  engine::Routine FreezRoutine(float duration);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetDifficulty();
  void AddTasksWaypoints();
  void SetWeaponsAndSightByLevel();
  void ActivateWeapon();
  void SetDetectionRangeAccordingToWeapon();
  void ShowWeapons(bool show);
  void StartWork();
  void StopWork();
  void PlaceAtTask(EnemyAiTask& task);
  void SwitchBody(bool agentOn, bool colliderOn);
  bool LevelOver() const;
  void LogState(const EnemyState* from, const EnemyState* to, const char* why, bool answer);

  engine::Ref<engine::Animator> _animator;
  bool _activateStatus = false;
  float _currentTimeUntilVO = 0;
  int _lastIndex = -1;
  bool isFreez = false;
  engine::Vec3 _sentDestination{0.0f};
  bool _destinationSent = false;
  float _walkStoppingDistance = 0;
  float _weaponStoppingBonus = 0;
};

}  // namespace game
