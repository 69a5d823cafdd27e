/*
 * Drives a human between task spots and, on sight of a target, through chase, attack and search.
 * FixedUpdate runs the handler of the current state, and handlers change state through SetState,
 * which also adjusts the agent and the animator. Sight comes from the front entry of the line of
 * sight's visible targets, and most decisions also ask whether the navigation mesh near that
 * target is at a reachable height. Chase and attack record where and when the target was last
 * seen, and the search uses both to choose its goal and to give up.
 */
#include "game/humans/enemyai/EnemyAi.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/RunLog.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {
constexpr float kNavSearchRadius = 100;
constexpr int kWalkableArea = 1;
constexpr float kTaskArrivalDistance = 3;
constexpr float kRoamingArrivalDistance = 15;
constexpr float kTurnToAttack = 1;
constexpr float kBlowInterval = 1;
}  // namespace

engine::Ref<EnemyAi> EnemyAi::instance;

SKEETER_REGISTER(EnemyAi) {
  t.Field("currentAiLevel", &EnemyAi::currentAiLevel);
  t.Field("currentAiType", &EnemyAi::currentAiType);
  t.Field("animator", &EnemyAi::animator);
  t.Field("lineOfSight", &EnemyAi::lineOfSight);
  t.Field("roamingPoints", &EnemyAi::roamingPoints);
  t.Field("grabRange", &EnemyAi::grabRange);
  t.Field("currentRoamingIndex", &EnemyAi::currentRoamingIndex);
  t.Field("walkSpeed", &EnemyAi::walkSpeed);
  t.Field("runSpeed", &EnemyAi::runSpeed);
  t.Field("searchDuration", &EnemyAi::searchDuration);
  t.Field("updateDestinationInterval", &EnemyAi::updateDestinationInterval);
  t.Field("lastKnownDistance", &EnemyAi::lastKnownDistance);
  t.Field("player", &EnemyAi::player);
  t.Field("waypoints", &EnemyAi::waypoints);
  t.Field("roamRadius", &EnemyAi::roamRadius);
  t.Field("ConfuseStateTimer", &EnemyAi::ConfuseStateTimer);
  t.Field("currentConfuseStateTimer", &EnemyAi::currentConfuseStateTimer);
  t.Field("HightThreshshold", &EnemyAi::HightThreshshold);
  t.Field("RestartDelay", &EnemyAi::RestartDelay);
  t.Field("DamagePanel", &EnemyAi::DamagePanel);
  t.Method("OnHitByHuman", &EnemyAi::OnHitByHuman);
  t.Method("ChangeLineOfSight", &EnemyAi::ChangeLineOfSight);
}

// ---- Life

void EnemyAi::Awake() {
  // The human that wakes last is the one the static reference holds.
  instance = this;
  navMeshAgent = GetComponent<engine::NavMeshAgent>();
}

void EnemyAi::Start() {
  SetState(AIState::Roaming);
}

void EnemyAi::FixedUpdate() {
  // Counts down in every state, so after a pause the next UpdateDestination goes through at once.
  updateDestinationTimer -= StepTime();
  switch (currentState) {
    case AIState::Idle:
      HandleIdleState();
      break;
    case AIState::Roaming:
      HandleWalkState();
      break;
    case AIState::Chase:
      HandleChaseState();
      break;
    case AIState::Search:
      HandleSearchState();
      break;
    case AIState::Attack:
      HandleAttackPlayerState();
      break;
    case AIState::Confuse:
      HandleConfuseState();
      break;
    case AIState::DoingTask:
      // Both handlers run in one step. When the task ends, the first has already moved to the next
      // spot and to Roaming, so the second sends the human off without waiting a step. While the
      // task goes on, the walk handler asks for DoingTask again, which SetState ignores.
      HandleDoingTask();
      HandleWalkState();
      break;
    case AIState::SmokeBombed:
      // There is no step for this state: the human stands until Alert or another SetState call
      // moves it on.
      break;
  }
}

// ---- Operations

void EnemyAi::SetState(AIState newState) {
  // Handlers may ask for the same state every step; without this return each request would reset
  // the agent, overwrite LastKnownState and add a log line.
  if (newState == currentState) return;
  LastKnownState = currentState;
  currentState = newState;
  switch (newState) {
    case AIState::Idle:
      StopAgent();
      SetAnimatorFloat("xSpeed", 0);
      break;
    case AIState::Roaming:
      RunAgent(true, walkSpeed);
      SetAnimatorFloat("xSpeed", 0.5f);
      break;
    case AIState::Chase:
      RunAgent(true, runSpeed);
      SetAnimatorFloat("xSpeed", 1);
      break;
    case AIState::Search:
      RunAgent(true, runSpeed);
      SetAnimatorFloat("xSpeed", 0.5f);
      break;
    case AIState::Attack:
    case AIState::SmokeBombed:
      StopAgent();
      break;
    case AIState::Confuse:
    case AIState::DoingTask:
      // The agent is left running at speed 0, so it stands still but still takes new destinations.
      RunAgent(true, 0);
      break;
  }
  nlohmann::json args = {
      {"human", Name()}, {"from", EnumName(LastKnownState)}, {"to", EnumName(newState)}};
  if (newState == AIState::DoingTask || newState == AIState::Roaming) {
    if (EnemyAiTask* spot = CurrentSpot()) args["spot"] = spot->Name();
  }
  RunLog(*this, "enemyai", "state", std::move(args));
}

void EnemyAi::Alert(engine::Transform* target) {
  if (!target) return;
  // Stored before the chase starts because the target may be out of sight. The next chase step
  // then finds nobody and turns to Search, which heads for this position.
  lastKnownPos = GetNearestNavMeshPosition(target->Position());
  SetState(AIState::Chase);
}

void EnemyAi::OnHitByHuman() {
  engine::Transform* target = SeenTarget();
  // Needs a target in sight now and an enemyTarget, which HandleChaseState sets. The blow lands on
  // the one in sight, measured on the ground plane.
  if (!target || !enemyTarget || HorizontalDistance(target->Position()) > grabRange) return;
  if (auto* health = target->GetComponent<MosquitoHealthManager>()) {
    // Health changes here; DamageTheTarget shows the panel and the reaction but takes no health.
    health->ChangeHealth(kBlowDamage, "blow");
  }
  ShowDamagePanel(true);
  HitReaction(*target);
  RunLog(*this, "enemyai", "hit", {{"human", Name()}, {"target", target->Name()}});
}

void EnemyAi::ChangeLineOfSight(float value) {
  if (auto* sight = lineOfSight.Get()) sight->viewRadius = value;
}

void EnemyAi::InstanceUpdateDestination(engine::Vec3 point) {
  auto* agent = navMeshAgent.Get();
  if (agent && agent->IsActiveAndEnabled()) agent->SetDestination(point);
}

void EnemyAi::UpdateDestination(engine::Vec3 point) {
  // Limits how often a new path is asked for: with an interval of 0.5 s and steps of 0.02 s, about
  // one call in 25 gets through. InstanceUpdateDestination skips this wait and leaves the timer
  // alone.
  if (updateDestinationTimer > 0) return;
  InstanceUpdateDestination(GetNearestNavMeshPosition(point));
  updateDestinationTimer = updateDestinationInterval;
}

engine::Vec3 EnemyAi::GetNearestNavMeshPosition(engine::Vec3 point) const {
  engine::Vec3 own = GetTransform().Position();
  auto* nav = GetWorld().FindSystem<engine::NavigationSystem>();
  auto hit = nav ? nav->SamplePosition(point, kNavSearchRadius, kWalkableArea)
                 : std::optional<engine::NavMeshHit>{};
  // Keeps the human on its own level. With a threshold of 2 and the human at height 0, a hit at
  // height 3 is refused and the human's own position comes back, which as a destination means
  // staying put.
  if (hit && std::abs(hit->position.y - own.y) < HightThreshshold) return hit->position;
  return own;
}

bool EnemyAi::IsTargetOnNavMesh(engine::Vec3 point) const {
  auto* nav = GetWorld().FindSystem<engine::NavigationSystem>();
  // The height tested is that of the mesh found, not of the point, so a target hovering over the
  // floor can pass. All areas count here, while GetNearestNavMeshPosition takes just the walkable
  // one, so a point may pass here and still give the human's own position there.
  auto hit = nav ? nav->SamplePosition(point, kNavSearchRadius, engine::NavigationSystem::AllAreas)
                 : std::optional<engine::NavMeshHit>{};
  return hit && std::abs(hit->position.y - GetTransform().Position().y) < HightThreshshold;
}

// ---- States

void EnemyAi::HandleIdleState() {
  // Idle ends on its first step either way: to Roaming with nobody in sight, otherwise to Chase.
  if (!SeenTarget()) {
    SetState(AIState::Roaming);
    return;
  }
  CanSeeTheTarget();
}

void EnemyAi::HandleWalkState() {
  if (SeesReachableTarget()) {
    CanSeeTheTarget();
    return;
  }
  EnemyAiTask* spot = CurrentSpot();
  if (!spot) return;
  engine::Vec3 point = spot->GetTransform().Position();
  UpdateDestination(point);
  // Height is ignored, so the spot's own height does not keep the human from arriving.
  if (HorizontalDistance(point) < kTaskArrivalDistance) SetState(AIState::DoingTask);
}

void EnemyAi::HandleDoingTask() {
  EnemyAiTask* spot = CurrentSpot();
  if (SeesReachableTarget()) {
    // The task's animation flag has to go off before the chase starts. TaskTimer is kept, so a 10
    // s task broken off after 4 s needs 6 s more when the human returns to the spot.
    SetTaskBool(false);
    CanSeeTheTarget();
    return;
  }
  if (!spot) return;
  TaskTimer += StepTime();
  SetTaskBool(true);
  if (TaskTimer < spot->MyTaskDuration) return;
  // Must come before NextSpot: SetTaskBool looks up the current spot, and after the move it would
  // clear the next task's flag and leave this one on.
  SetTaskBool(false);
  NextSpot();
  SetState(AIState::Roaming);
  TaskTimer = 0;
}

void EnemyAi::HandleChaseState() {
  engine::Transform* target = SeenTarget();
  if (!target) {
    lastKnownTime = Now();
    SetState(AIState::Search);
    return;
  }
  // Remembered for DamageTheTarget and OnHitByHuman, which both do nothing to a target without it.
  enemyTarget = target;
  engine::Vec3 at = target->Position();
  bool onMesh = IsTargetOnNavMesh(at);
  if (onMesh && HorizontalDistance(at) <= grabRange) {
    engine::DoLookAt(GetTransform(), {at.x, 0, at.z}, kTurnToAttack);
    SetState(AIState::Attack);
  } else if (onMesh) {
    UpdateDestination(at);
    lastKnownPos = GetNearestNavMeshPosition(at);
    lastKnownTime = Now();
  } else {
    // The last position and time are not updated here, so the search goes to where the target
    // could last be reached.
    SetState(AIState::Search);
  }
}

void EnemyAi::HandleAttackPlayerState() {
  engine::Transform* target = SeenTarget();
  if (!target || !IsTargetOnNavMesh(target->Position())) {
    // Hides the panel before leaving, since no other state's handler does. The last position stays
    // as it was, but the search time starts now.
    DamageTheTarget(false);
    lastKnownTime = Now();
    SetState(AIState::Search);
    SetAnimatorBool("Attacking", false);
    return;
  }
  engine::Vec3 at = target->Position();
  if (HorizontalDistance(at) <= grabRange) {
    DamageTheTarget(true);
    SetAnimatorBool("Attacking", true);
    return;
  }
  DamageTheTarget(false);
  SetAnimatorBool("Attacking", false);
  UpdateDestination(at);
  lastKnownPos = GetNearestNavMeshPosition(at);
  lastKnownTime = Now();
  // A target that is still visible and reachable makes the first search step return to Chase, so
  // stepping out of range costs one step and not a whole search.
  SetState(AIState::Search);
}

void EnemyAi::DamageTheTarget(bool IsAttacking) {
  if (!IsAttacking) {
    ShowDamagePanel(false);
    return;
  }
  // Runs down during attack steps alone and is not reset when an attack breaks off, so the rest of
  // the wait carries over to the next one. After a blow it starts again at 1 s, about 50 steps of
  // 0.02 s.
  RestartDelay -= StepTime();
  if (RestartDelay > 0) return;
  ShowDamagePanel(true);
  RestartDelay = kBlowInterval;
  if (auto* target = enemyTarget.Get()) {
    HitReaction(*target);
    RunLog(*this, "enemyai", "blow", {{"human", Name()}, {"target", target->Name()}});
  }
}

void EnemyAi::HandleConfuseState() {
  // Any target in sight ends the confusion, reachable or not; the chase step then checks whether
  // it can be reached.
  if (SeenTarget()) {
    SetState(AIState::Chase);
    return;
  }
  currentConfuseStateTimer -= StepTime();
  if (currentConfuseStateTimer > 0) return;
  SetState(AIState::Roaming);
  // Refilled when it runs out, not on entry, so a confusion cut short by a chase later resumes
  // with the time it had left.
  currentConfuseStateTimer = ConfuseStateTimer;
}

// The search runs to where the mosquito was last seen: seeing it again (and able to reach
// it) resumes the chase; arriving there, or searchDuration seconds after it was last seen,
// the rounds go on.
void EnemyAi::HandleSearchState() {
  if (SeesReachableTarget()) {
    CanSeeTheTarget();
    return;
  }
  // lastKnownDistance is the radius around the last seen position that counts as having arrived.
  bool arrived = HorizontalDistance(lastKnownPos) < lastKnownDistance;
  bool tooLong = Now() - lastKnownTime >= searchDuration;
  if (arrived || tooLong) {
    RunLog(*this, "enemyai", "search-over",
           {{"human", Name()}, {"why", arrived ? "arrived" : "too long"}});
    SetState(AIState::Roaming);
    return;
  }
  UpdateDestination(lastKnownPos);
}

void EnemyAi::HandleRoamingState() {
  EnemyAiTask* spot = CurrentSpot();
  if (!spot) return;
  engine::Vec3 point = spot->GetTransform().Position();
  UpdateDestination(point);
  if (glm::distance(GetTransform().Position(), point) < kRoamingArrivalDistance) NextSpot();
}

// Makes no check of its own: callers test the sight first. It switches to Chase and sends the
// agent off at once, without waiting for the destination timer.
void EnemyAi::CanSeeTheTarget() {
  engine::Transform* target = SeenTarget();
  SetState(AIState::Chase);
  if (target) InstanceUpdateDestination(GetNearestNavMeshPosition(target->Position()));
}

// ---- Helpers

engine::Transform* EnemyAi::SeenTarget() const {
  auto* sight = lineOfSight.Get();
  if (!sight || sight->visibleTargets.empty()) return nullptr;
  // The front entry may itself be empty, so callers have to test the result even when the list is
  // not.
  return sight->visibleTargets.front().Get();
}

bool EnemyAi::SeesReachableTarget() const {
  engine::Transform* target = SeenTarget();
  return target && IsTargetOnNavMesh(target->Position());
}

EnemyAiTask* EnemyAi::CurrentSpot() const {
  if (roamingPoints.empty()) return nullptr;
  int count = static_cast<int>(roamingPoints.size());
  // Brings any index into range, negative ones included: with 4 spots, 5 becomes 1, and -1 becomes
  // -1, then 3, then 3.
  int index = ((currentRoamingIndex % count) + count) % count;
  return roamingPoints[static_cast<size_t>(index)].Get();
}

void EnemyAi::NextSpot() {
  if (roamingPoints.empty()) return;
  // Wraps after the last spot: with 4 spots, 3 is followed by 0.
  currentRoamingIndex = (currentRoamingIndex + 1) % static_cast<int>(roamingPoints.size());
}

void EnemyAi::SetTaskBool(bool value) {
  // The animator's flag has the same name as the AiTasks value, so renaming one without the other
  // breaks the task's animation.
  if (EnemyAiTask* spot = CurrentSpot()) SetAnimatorBool(EnumName(spot->MyTask), value);
}

void EnemyAi::RunAgent(bool running, float speed) {
  auto* agent = navMeshAgent.Get();
  if (!agent) return;
  // The speed is stored even on an inactive agent; the stop flag is touched only while the agent
  // is active.
  agent->speed = speed;
  if (agent->IsActiveAndEnabled()) agent->SetStopped(!running);
}

void EnemyAi::StopAgent() {
  auto* agent = navMeshAgent.Get();
  if (agent && agent->IsActiveAndEnabled()) agent->SetStopped(true);
}

void EnemyAi::SetAnimatorFloat(const char* name, float value) {
  if (auto* a = animator.Get()) a->SetFloat(name, value);
}

void EnemyAi::SetAnimatorBool(const std::string& name, bool value) {
  if (auto* a = animator.Get()) a->SetBool(name, value);
}

void EnemyAi::ShowDamagePanel(bool show) {
  if (auto* panel = DamagePanel.Get()) panel->SetActive(show);
}

void EnemyAi::HitReaction(engine::Transform& target) {
  if (auto* locomotion = target.GetComponent<kit::CreatureController>()) {
    locomotion->ActivateMode(kHitReactionMode);
  }
}

float EnemyAi::HorizontalDistance(engine::Vec3 point) const {
  engine::Vec3 own = GetTransform().Position();
  // Measured on the ground plane, so a flying target's height does not count: an offset of 3 in x
  // and 4 in z gives 5 at any height.
  return glm::length(engine::Vec2(point.x - own.x, point.z - own.z));
}

float EnemyAi::Now() const {
  return static_cast<float>(GetWorld().GetTime().GameTime());
}

float EnemyAi::StepTime() const {
  return GetWorld().GetTime().DeltaTime();
}

}  // namespace game
