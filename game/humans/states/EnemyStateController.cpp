/*
 * Drives one human by running the actions and transitions of its current state, and carries out
 * what those actions ask for. Awake gathers the body's components; Start then applies the
 * difficulty, collects the task spots, settles the weapon and enters the first state. Update holds
 * back until Start has switched the human on, and again while a freeze lasts. Choosing a spot also
 * chooses the task that DoingTask works at, so GetRandomTransform has to come before it. Walking,
 * hearing and blows share the agent, the player and the sight found at the start.
 */
#include "game/humans/states/EnemyStateController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/humans/EnemyDifficulty.h"
#include "game/humans/body/EnemyPropsHandler.h"
#include "game/humans/body/Human.h"
#include "game/humans/body/WeaponsContainer.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/humans/states/EnemyDecision.h"
#include "game/humans/states/EnemyState.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/humans/tasks/TasksManager.h"
#include "game/levels/LevelManager.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/sound/SoundManager.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

// Runtime values such as ThrowablePosition and CurrentTimePerTask are left out, as is
// PlayerTransform, which Start fills from the level manager.
SKEETER_REGISTER(EnemyStateController) {
  t.Field("CurrentAiTask", &EnemyStateController::CurrentAiTask);
  t.Field("CurrentAIState", &EnemyStateController::CurrentAIState);
  t.Field("WeaponType", &EnemyStateController::WeaponType);
  t.Field("aiType", &EnemyStateController::aiType);
  t.Field("DifficultyAsset", &EnemyStateController::DifficultyAsset);
  t.Field("WeaponsContainer", &EnemyStateController::WeaponsContainer);
  t.Field("CurrentState", &EnemyStateController::CurrentState);
  t.Field("RemainState", &EnemyStateController::RemainState);
  t.Field("lineOfSight", &EnemyStateController::lineOfSight);
  t.Field("FreezEffect", &EnemyStateController::FreezEffect);
  t.Field("FreezFillImage", &EnemyStateController::FreezFillImage);
  t.Field("AttackRadius", &EnemyStateController::AttackRadius);
  t.Field("TimeBetweenAttacks", &EnemyStateController::TimeBetweenAttacks);
  t.Field("HearThrowableRadius", &EnemyStateController::HearThrowableRadius);
  t.Field("Waypoints", &EnemyStateController::Waypoints);
  t.Field("FoundMosquito_VO", &EnemyStateController::FoundMosquito_VO);
  t.Field("LostMosquito_VO", &EnemyStateController::LostMosquito_VO);
  t.Field("AttackedMosquito_VO", &EnemyStateController::AttackedMosquito_VO);
  t.Field("RaycastDebugSphere", &EnemyStateController::RaycastDebugSphere);
  t.Field("MosquitoFlyingPoint", &EnemyStateController::MosquitoFlyingPoint);
  t.Method("OnHitByHuman", &EnemyStateController::OnHitByHuman);
  t.Method("Stop", &EnemyStateController::Stop);
  t.Method("ToggleLineOfSight", &EnemyStateController::ToggleLineOfSight);
  t.Method("TogglePatienceMeterEmpty", &EnemyStateController::TogglePatienceMeterEmpty);
  t.Method("genericTaskBehaviour", &EnemyStateController::genericTaskBehaviour);
  t.Method("UpdateVOTime", &EnemyStateController::UpdateVOTime);
}

namespace {

constexpr float kPlacementTweenTime = 2;
constexpr float kTurnTweenTime = 1;
// Compared with <=, so level indices 0 to 3 go without weapon and sight, and index 4 is the first
// to have them.
constexpr int kLevelsWithoutWeapons = 3;
constexpr int kLevelWithoutStun = 1;

// Without a game manager the index is 0, which counts as a level without weapons but not as the
// one without stun.
int CurrentLevelIndex() {
  GameManager* game = GameManager::Instance.Get();
  return game ? game->CurrentLevel : 0;
}

}  // namespace

// ---- Lifecycle

void EnemyStateController::Awake() {
  Agent = GetComponent<engine::NavMeshAgent>();
  // Remembered before Start can add the fire torch's extra reach, because UseStoppingDistanceFor
  // rebuilds both of its distances from this plain value.
  if (auto* agent = Agent.Get()) _walkStoppingDistance = agent->stoppingDistance;
  _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
  propsHandler = GetComponent<EnemyPropsHandler>();
  HumanComponent = GetComponent<Human>();
}

void EnemyStateController::Start() {
  if (auto* hub = GameEventHandler::Instance.Get()) {
    hub->EOnThrowableCollided.Add(this, &EnemyStateController::ThrowableDetected);
  }
  SetDifficulty();
  if (auto* levels = LevelManager::Instance.Get()) PlayerTransform = levels->player;
  if (auto* player = PlayerTransform.Get()) {
    mosquitoAreaHandler = player->GetComponent<MosquitoAreaHandler>();
    mosquitoHealthManager = player->GetComponent<MosquitoHealthManager>();
  }
  AddTasksWaypoints();
  _activateStatus = true;
  // The weapon comes first so that the first state already walks with the right stopping
  // distance.
  SetWeaponsAndSightByLevel();
  if (auto* state = CurrentState.Get()) {
    LogState(nullptr, state, "start", true);
    state->EnterState(*this);
  }
}

// A missing asset leaves the component's own values in force. AttackRadius is not set here; it
// keeps its own value until a fire torch lengthens it.
void EnemyStateController::SetDifficulty() {
  auto* difficulty = DifficultyAsset.Get();
  if (!difficulty) return;
  if (auto* agent = Agent.Get()) agent->speed = difficulty->HumanMovingSpeed;
  TimeBetweenAttacks = difficulty->TimeBetweenAttacks;
  HearThrowableRadius = difficulty->HearThrowableRadius;
  if (auto* sight = lineOfSight.Get()) {
    sight->viewRadius = difficulty->DetectRadius;
    sight->ScaleFactor = difficulty->DangerScaleFactor;
  }
}

// Clears first, so spots entered in the data give way to those the tasks manager returns for this
// aiType. Without a manager the list stays empty, and GetRandomTransform then logs an error and
// returns null.
void EnemyStateController::AddTasksWaypoints() {
  Waypoints.clear();
  auto* tasks = TasksManager::Instance.Get();
  if (!tasks) return;
  for (const auto& task : tasks->PlugInTasks(aiType)) {
    if (auto* spot = task.Get()) Waypoints.emplace_back(&spot->GetTransform());
  }
}

void EnemyStateController::SetWeaponsAndSightByLevel() {
  auto* sight = lineOfSight.Get();
  // These levels also skip ActivateWeapon, so WeaponType keeps its value and neither the reach nor
  // the stopping distance grows.
  if (CurrentLevelIndex() <= kLevelsWithoutWeapons) {
    if (auto* weapons = WeaponsContainer.Get()) weapons->SetActive(false);
    if (sight) sight->GetGameObject().SetActive(false);
    return;
  }
  if (auto* weapons = WeaponsContainer.Get()) {
    ActivateWeapon();
    weapons->SetActive(true);
  }
  if (sight) sight->GetGameObject().SetActive(true);
}

void EnemyStateController::ActivateWeapon() {
  // The upper bound is exclusive, as the waypoint draw over Range(0, count) also relies on, so
  // this gives 0 or 1.
  WeaponType = static_cast<EnemyWeaponType>(GetWorld().GetRandom().Range(0, 2));
  if (auto* weapons = WeaponsContainer.Get()) {
    if (auto* container = weapons->GetComponent<game::WeaponsContainer>()) {
      container->ActivateWeapon(static_cast<int>(WeaponType));
    }
  }
  SetDetectionRangeAccordingToWeapon();
}

// Adds to the reach instead of setting it, so it must run once per human. With the default
// AttackRadius of 1.5 a torch gives 9; a second run would make it 16.5.
void EnemyStateController::SetDetectionRangeAccordingToWeapon() {
  if (WeaponType != EnemyWeaponType::FireTorch) return;
  AttackRadius += kFireTorchExtraReach;
  _weaponStoppingBonus = kFireTorchExtraReach;
  if (auto* agent = Agent.Get()) agent->stoppingDistance += kFireTorchExtraReach;
}

// Computes the distance afresh from the remembered walking value, so it can be called any number
// of times without adding up. With a walking distance of 1, a torch carrier gets 8.5 when hunting
// and 1 otherwise; with another weapon the bonus is 0 and both are 1.
void EnemyStateController::UseStoppingDistanceFor(bool hunting) {
  if (auto* agent = Agent.Get()) {
    agent->stoppingDistance = _walkStoppingDistance + (hunting ? _weaponStoppingBonus : 0);
  }
}

void EnemyStateController::Update() {
  if (!_activateStatus || isFreez) return;
  // Fetched once for the frame: if an action switches the state, the transitions asked next are
  // still those of the state that acted.
  EnemyState* state = CurrentState.Get();
  if (!state) return;
  state->DoActions(*this);
  state->CheckTransitions(*this);
}

void EnemyStateController::FixedUpdate() {
  UpdateVOTime();
}

// Counts down in fixed steps and settles on exactly 0, which PlayVO tests for. A step can leave
// the value slightly negative, and the next one sets it to 0, so a line may wait one step longer
// than the cooldown.
void EnemyStateController::UpdateVOTime() {
  if (_currentTimeUntilVO <= 0) {
    _currentTimeUntilVO = 0;
  } else {
    _currentTimeUntilVO -= GetWorld().GetTime().FixedDeltaTime();
  }
}

// ---- The machine

void EnemyStateController::TransitionToState(EnemyState* nextState) {
  // With no decision to name, the run log gives "call" as the reason and true as the answer.
  TransitionToState(nextState, nullptr, true);
}

void EnemyStateController::TransitionToState(EnemyState* nextState, const EnemyDecision* why,
                                             bool answer) {
  // An empty slot in the data reads like the remain state: nothing to go to.
  if (!nextState || nextState == RemainState.Get()) return;
  EnemyState* from = CurrentState.Get();
  // Changed before EnterState, so an action that reads the current state or switches again while
  // starting works from the new one. The old state is kept in `from` for the log.
  CurrentState = nextState;
  std::string reason = why ? std::filesystem::path(why->AssetPath()).stem().string() : "call";
  LogState(from, nextState, reason.c_str(), answer);
  nextState->EnterState(*this);
}

// `to` is used unchecked, so callers must pass a real state; `from` may be null, as it is for the
// first state.
void EnemyStateController::LogState(const EnemyState* from, const EnemyState* to, const char* why,
                                    bool answer) {
  RunLog(*this, "human", "state",
         {{"human", Name()},
          {"from", from ? from->Name() : "none"},
          {"to", to->Name()},
          {"why", why},
          {"answer", answer}});
}

// ---- Animation

void EnemyStateController::SetLocomotionSpeed(float speed) {
  if (auto* a = _animator.Get()) a->SetFloat("xSpeed", speed);
}

void EnemyStateController::SetLookingAnimation(bool status) {
  if (auto* a = _animator.Get()) a->SetBool("Looking", status);
}

void EnemyStateController::SetAttackingAnimation() {
  if (auto* a = _animator.Get()) {
    // The index goes in before the trigger, so the animator already knows the weapon when it
    // reacts to the attack.
    a->SetInteger("WeaponIndex", static_cast<int>(WeaponType));
    a->SetTrigger("Attack");
  }
}

void EnemyStateController::SetLocomotionAnimation() {
  if (auto* a = _animator.Get()) a->Play("Locomotion");
}

// The value is stored even when there is no animator or no "UpperBody" layer; a negative index
// means the layer was not found.
void EnemyStateController::ChangeUpperBodyLayerWeight(float value) {
  UpperBodyLayerWeightValue = value;
  auto* a = _animator.Get();
  if (!a) return;
  int layer = a->GetLayerIndex("UpperBody");
  if (layer >= 0) a->SetLayerWeight(layer, value);
}

void EnemyStateController::AnimatorTaskNo(int index) {
  if (auto* a = _animator.Get()) a->SetInteger("TaskNo", index);
}

// ---- Voice, weapon

void EnemyStateController::PlayVO(engine::AudioClip* clip) {
  // One cooldown covers all of this human's lines. A line asked for while it runs is dropped, not
  // queued, so a caller that still wants it must ask again.
  if (!clip || _currentTimeUntilVO != 0) return;
  if (auto* sound = SoundManager::instance.Get()) sound->PlayVocal(clip);
  _currentTimeUntilVO = kVoiceLineCooldown;
  RunLog(*this, "human", "voice", {{"human", Name()}, {"clip", clip->AssetPath()}});
}

void EnemyStateController::PlayWeaponVFX() {
  auto* weapons = WeaponsContainer.Get();
  if (!weapons) return;
  if (auto* container = weapons->GetComponent<game::WeaponsContainer>()) {
    // Aimed before the effect starts, so the spray sets off towards where the player is now.
    container->AimSpray(PlayerTransform.Get());
    container->PlayWeaponVFX(static_cast<int>(WeaponType));
  }
}

void EnemyStateController::ShowWeapons(bool show) {
  if (auto* weapons = WeaponsContainer.Get()) weapons->SetActive(show);
}

// ---- Working at a task

void EnemyStateController::DoingTask(bool status) {
  // StartWork dereferences the task without a check of its own and relies on this one. With no
  // task chosen, the weapons stay as they are too.
  if (!enemyAiTask) return;
  ShowWeapons(!status);
  if (status) {
    StartWork();
  } else {
    StopWork();
  }
}

// Restores the body in the same way after each kind of task. Some tasks leave the agent and
// collider on, and for them SwitchBody changes nothing and the sent destination stays remembered.
void EnemyStateController::StopWork() {
  SwitchBody(true, true);
  if (auto* body = HumanComponent.Get()) body->EnableAllBloodSuckingPoints();
  if (auto* task = enemyAiTask.Get()) {
    task->PlayTaskPropAnimation(false);
    task->HandleSound(false);
  }
  if (auto* props = propsHandler.Get()) props->DeactivateAllProps();
  AnimatorTaskNo(static_cast<int>(AiTasks::None));
}

void EnemyStateController::StartWork() {
  EnemyAiTask& task = *enemyAiTask;
  if (auto* body = HumanComponent.Get()) body->HandleSuckingPointsWhenPerformingTask(&task);
  ChangeUpperBodyLayerWeight(0);
  task.PlayTaskPropAnimation(true);
  task.HandleSound(true);
  AnimatorTaskNo(static_cast<int>(task.MyTask));
  if (auto* props = propsHandler.Get()) props->ActivateProp(task.MyTask);
  // Set when work begins, not when the spot is chosen, so on the way to a spot it still holds the
  // earlier value.
  CurrentAiTask = task.MyTask;
  PlaceAtTask(task);
}

// Only a real change clears the sent destination. Without that, SetDestination would take the same
// point for a repeat after the agent came back on, and the human would have no path.
void EnemyStateController::SetAgentEnabled(bool on) {
  auto* agent = Agent.Get();
  if (!agent) return;
  // A switched agent forgets its path.
  if (agent->Enabled() != on) _destinationSent = false;
  agent->SetEnabled(on);
}

// Placement calls this before it moves the body, so that the agent is off and does not steer
// against the tween or the jump.
void EnemyStateController::SwitchBody(bool agentOn, bool colliderOn) {
  SetAgentEnabled(agentOn);
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(colliderOn);
}

void EnemyStateController::PlaceAtTask(EnemyAiTask& task) {
  engine::Transform& self = GetTransform();
  engine::Transform& spot = task.GetTransform();
  engine::Transform* end = task.EndPos.Get();
  // EndPos is where the body ends up, which may differ from the spot the human walked to; a task
  // without one uses the spot itself.
  engine::Vec3 endPosition = end ? end->Position() : spot.Position();
  switch (task.MyTask) {
    case AiTasks::Sleeping:
    case AiTasks::ReadingBook:
      // The comparison keeps the collider on for reading and turns it off for sleeping. The body
      // then slides over 2 seconds but takes its rotation at once.
      SwitchBody(false, task.MyTask == AiTasks::ReadingBook);
      engine::DoMove(self, endPosition, kPlacementTweenTime);
      self.SetRotation(spot.Rotation());
      break;
    case AiTasks::ReadingNewspaper:
      SwitchBody(false, true);
      self.SetPositionAndRotation(endPosition, spot.Rotation());
      break;
    case AiTasks::LookingInWardrobe:
    case AiTasks::Cooking:
      // These two use the spot, not EndPos, and leave the agent and collider as they were; only
      // the turn is spread over 1 second.
      self.SetPosition(spot.Position());
      engine::DoRotate(self, spot.Rotation(), kTurnTweenTime);
      break;
    case AiTasks::SittingOnToilet:
    case AiTasks::TakingShowerStanding:
      SwitchBody(false, false);
      self.SetPosition(endPosition);
      engine::DoRotate(self, spot.Rotation(), kTurnTweenTime);
      break;
    case AiTasks::ShowerInJacquize:
      SwitchBody(false, false);
      // Here the rotation comes from EndPos as well when there is one, while the other cases take
      // it from the spot.
      self.SetPositionAndRotation(endPosition, end ? end->Rotation() : spot.Rotation());
      break;
    case AiTasks::Cleaning:
    case AiTasks::SleepingOnSide:
    case AiTasks::EatingSoup:
      // Works on enemyAiTask, not on the `task` parameter; they are the same object because
      // StartWork passes *enemyAiTask.
      genericTaskBehaviour();
      break;
    default:
      // None, or a number outside the list from a stray data value: nobody is moved.
      break;
  }
}

// Also registered as a method, so it may be called without DoingTask's check and has to look the
// task up and test it itself.
void EnemyStateController::genericTaskBehaviour() {
  auto* task = enemyAiTask.Get();
  if (!task) return;
  SwitchBody(false, false);
  engine::Transform* end = task->EndPos.Get();
  GetTransform().SetPositionAndRotation(end ? end->Position() : task->GetTransform().Position(),
                                        task->GetTransform().Rotation());
}

engine::Transform* EnemyStateController::GetRandomTransform() {
  engine::Transform* spot = nullptr;
  const int count = static_cast<int>(Waypoints.size());
  if (count == 0) {
    GetWorld().GetLog().Error("NO WAYPOINTS GIVEN");
    return nullptr;
  }
  if (count == 1) {
    GetWorld().GetLog().Warning("Only one waypoint is available. Returning the same waypoint.");
    spot = Waypoints[0].Get();
  } else if (count == 2) {
    // Alternates between the two: _lastIndex starts at -1, so the calls give 0, 1, 0 and so on.
    _lastIndex = _lastIndex == 0 ? 1 : 0;
    spot = Waypoints[_lastIndex].Get();
  } else {
    // Spots that are gone or all alike could keep this drawing forever; a bounded draw
    // then settles for any live spot.
    for (int tries = 0; tries < 64 && (!spot || spot == CurrentTaskTransform.Get()); ++tries) {
      // Redraws while the spot is gone or is the one just used. With three live spots a draw
      // repeats the current one a third of the time, so 64 tries are ample.
      spot = Waypoints[GetWorld().GetRandom().Range(0, count)].Get();
    }
  }
  // A dead reference ends here, before the current spot and task are touched, so the previous
  // choice stays in force and the caller must handle null.
  if (!spot) return nullptr;
  CurrentTaskTransform = spot;
  if (auto* task = spot->GetComponent<EnemyAiTask>()) enemyAiTask = task;
  RunLog(*this, "human", "destination",
         {{"human", Name()}, {"spot", spot->Name()}, {"task", EnumName(CurrentAiTask)}});
  return spot;
}

// ---- The mosquito

bool EnemyStateController::GetNavMeshPointBelowPlayer(engine::Vec3& point) {
  // Zeroed first, so after a failure `point` is the origin and not a usable place; callers have to
  // test the result.
  point = engine::Vec3(0.0f);
  auto* player = PlayerTransform.Get();
  if (!player) return false;
  auto hit = engine::Physics::Raycast(GetWorld(), player->Position(), {0, -1, 0}, kFloorRayLength);
  if (!hit) return false;
  auto* nav = GetWorld().FindSystem<engine::NavigationSystem>();
  if (!nav) return false;
  // What the ray strikes need not be walkable, so the nearest point on the mesh within 20 units of
  // it is taken instead.
  auto onMesh = nav->SamplePosition(hit->point, kNavSearchRadius, kWalkableArea);
  if (!onMesh) return false;
  point = onMesh->position;
  if (auto* marker = RaycastDebugSphere.Get()) marker->GetTransform().SetPosition(point);
  return true;
}

// Searches the world on every call, and reports DoingOtherStuff when there is no sucking
// controller.
MosquitoState EnemyStateController::GetMosquitoState() const {
  auto* sucking = GetWorld().FindFirstObjectOfType<MosquitoBloodSuckingController>();
  return sucking ? sucking->CurrentState : MosquitoState::DoingOtherStuff;
}

// Without an area handler the mosquito counts as being in the safe area, so BlowWouldLand answers
// false.
MosquitoArea EnemyStateController::GetMosquitoArea() const {
  auto* area = mosquitoAreaHandler.Get();
  return area ? area->GetMosquitoArea() : MosquitoArea::SafeArea;
}

float EnemyStateController::DistanceToMosquito() const {
  auto* player = PlayerTransform.Get();
  // Infinity fails any "close enough" test, so a missing player is never within AttackRadius.
  if (!player) return INFINITY;
  return glm::distance(GetTransform().Position(), player->Position());
}

bool EnemyStateController::SeesMosquito() const {
  auto* sight = lineOfSight.Get();
  return sight && sight->visibleTarget;
}

// The result is not normalised: its length is the distance across the floor. An offset of (3, 2,
// 4) gives (3, 0, 4), length 5. With the mosquito straight overhead there is no direction to face,
// so the rotation is kept; without a player the result is zero.
engine::Vec3 EnemyStateController::TurnTowardsMosquito() {
  auto* player = PlayerTransform.Get();
  if (!player) return engine::Vec3(0.0f);
  engine::Vec3 direction = player->Position() - GetTransform().Position();
  direction.y = 0;
  if (glm::length(direction) > 1e-5f) {
    GetTransform().SetRotation(engine::LookRotation(direction, engine::kUp));
  }
  return direction;
}

// ---- Walking

void EnemyStateController::SetDestination(engine::Vec3 point) {
  auto* agent = Agent.Get();
  if (!agent || !agent->IsActiveAndEnabled()) return;
  // The same destination again would only plan the same path again.
  if (_destinationSent && _sentDestination == point) return;
  // Keeps the agent's answer, so a refused destination is tried again on the next call even if the
  // point is the same.
  _destinationSent = agent->SetDestination(point);
  _sentDestination = point;
}

// Differs from WithinReachOf only on the boundary: with stopping distance and distance both 2,
// this is true and the other false. Without an agent both are false.
bool EnemyStateController::WithinStoppingDistance(engine::Vec3 point) const {
  auto* agent = Agent.Get();
  return agent && agent->stoppingDistance >= glm::distance(agent->GetTransform().Position(), point);
}

bool EnemyStateController::WithinReachOf(engine::Vec3 point) const {
  auto* agent = Agent.Get();
  return agent && glm::distance(agent->GetTransform().Position(), point) < agent->stoppingDistance;
}

// Only the velocity is cleared; the destination remains, both in the agent and in the record that
// SetDestination compares with.
void EnemyStateController::StandStill() {
  if (auto* agent = Agent.Get()) agent->SetVelocity(engine::Vec3(0.0f));
}

// Without a game manager the level counts as still running.
bool EnemyStateController::LevelOver() const {
  GameManager* game = GameManager::Instance.Get();
  return game && game->IsLvlCompleteOrFail;
}

// The distance includes height, so a mosquito hovering high above the human can be out of reach
// though it is close across the floor. A distance equal to AttackRadius still counts.
bool EnemyStateController::BlowWouldLand() const {
  return DistanceToMosquito() <= AttackRadius && SeesMosquito() && !LevelOver() &&
         GetMosquitoArea() == MosquitoArea::Outside;
}

void EnemyStateController::OnHitByHuman() {
  // BlowWouldLand tests this too, but leaving here keeps a blow after the level's end from being
  // logged and announced as a miss.
  if (LevelOver()) return;
  auto* hub = GameEventHandler::Instance.Get();
  // Tested at the moment of the hit, so a mosquito that got away during the swing is missed.
  if (!BlowWouldLand()) {
    RunLog(*this, "human", "missed",
           {{"human", Name()},
            {"distance", DistanceToMosquito()},
            {"sees", SeesMosquito()},
            {"area", EnumName(GetMosquitoArea())}});
    if (hub) hub->StrikeMissed();
    return;
  }
  auto* levels = LevelManager::Instance.Get();
  Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  bool tutorial = level && level->Type == LevelType::Tutorial;
  auto* health = mosquitoHealthManager.Get();
  // In a tutorial the blow costs no health, yet the haptic and the strike event below still
  // happen.
  if (!tutorial && health) health->ChangeHealth(kBlowDamage, "blow");
  RunLog(*this, "human", "landed",
         {{"human", Name()}, {"weapon", EnumName(WeaponType)}, {"costsHealth", !tutorial}});
  if (auto* sound = SoundManager::instance.Get()) sound->PlayHaptic(2);
  if (hub) hub->HumanStrike(static_cast<int>(WeaponType));
  // Read after the damage, so a blow that used up the last health starts no hit reaction. Without
  // a health manager there is none either.
  if (health && health->CurrentHealth > 0) {
    if (auto* player = PlayerTransform.Get()) {
      if (auto* locomotion = player->GetComponent<kit::CreatureController>()) {
        locomotion->ActivateMode(kHitReactionMode);
      }
    }
  }
}

// ---- Hearing

void EnemyStateController::ThrowableDetected(engine::Vec3 position) {
  ThrowablePosition = position;
  auto* nav = GetWorld().FindSystem<engine::NavigationSystem>();
  auto onMesh = nav ? nav->SamplePosition(position, kNavSearchRadius, kWalkableArea)
                    : std::optional<engine::NavMeshHit>{};
  if (!onMesh) return;
  // Measured from where the object really landed, not from the mesh point. With the default radius
  // of 10, a distance of exactly 10 is still heard.
  float distance = glm::distance(GetTransform().Position(), position);
  if (distance > HearThrowableRadius) return;
  if (auto* sound = SoundManager::instance.Get()) {
    if (auto* set = sound->Sounds.Get()) sound->PlayEffect(set->SFX_Suspense.Get());
  }
  // The mesh point replaces the raw one so that the human has somewhere it can walk to. Nothing in
  // this class clears HeardThrowable again; whoever acts on it has to.
  ThrowablePosition = onMesh->position;
  HeardThrowable = true;
  RunLog(*this, "human", "heard", {{"human", Name()}, {"distance", distance}});
}

// ---- Sight, freezing, pausing

void EnemyStateController::ToggleLineOfSight(bool status) {
  // Switches the component, while SetWeaponsAndSightByLevel switches the whole object; the sight
  // runs only with both on.
  if (auto* sight = lineOfSight.Get()) sight->SetEnabled(status);
}

void EnemyStateController::Freez(bool status, float duration) {
  if (CurrentLevelIndex() == kLevelWithoutStun) return;
  if (!Agent) Agent = GetComponent<engine::NavMeshAgent>();
  // The agent may be off while the human works at a task, and then it is left alone; isFreez still
  // holds back the states.
  if (auto* agent = Agent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetStopped(status);
  isFreez = status;
  if (auto* sight = lineOfSight.Get()) sight->isFreez = status;
  auto* effect = FreezEffect.Get();
  RunLog(*this, "human", "frozen", {{"human", Name()}, {"status", status}, {"seconds", duration}});
  if (status) {
    if (effect) {
      effect->GetGameObject().SetActive(true);
      effect->Play(true);
    }
    if (auto* a = _animator.Get()) a->speed = 0;
    // Ends the countdown of an earlier freeze, which would otherwise thaw the human too soon. A 5
    // second freeze renewed with 5 seconds after 3 lasts until second 8, not 5.
    StopRoutine(&EnemyStateController::FreezRoutine);
    StartRoutine(&EnemyStateController::FreezRoutine, duration);
  } else {
    if (effect) effect->Stop(true);
    if (auto* a = _animator.Get()) a->speed = 1;
  }
}

// Empties the fill image as time passes, then thaws the human through Freez(false). With a
// duration of 4, the fill is 0.75 after 1 second. A duration of 0 skips the loop, and with it the
// division, and thaws at once.
engine::Routine EnemyStateController::FreezRoutine(float duration) {
  auto* image = FreezFillImage.Get();
  if (image) image->SetFillAmount(1);
  float elapsed = 0;
  while (duration > elapsed) {
    elapsed += GetWorld().GetTime().DeltaTime();
    // Looked up again each frame, because the image may be destroyed while the routine waits.
    if (auto* fill = FreezFillImage.Get()) fill->SetFillAmount(1 - elapsed / duration);
    co_await engine::NextFrame{};
  }
  if (auto* fill = FreezFillImage.Get()) fill->SetFillAmount(0);
  Freez(false, 0);
}

// Pauses the animator alone; unlike in a freeze, the states and the agent carry on.
void EnemyStateController::Stop(bool status) {
  if (auto* a = _animator.Get()) a->speed = status ? 0 : 1;
}

// Moves the offset in a straight line from its value at the start: from 1 to 3 over 2 seconds, it
// is 1.5 after half a second. A duration of 0 goes straight to the target.
engine::Routine EnemyStateController::ChangeBaseOffsetGradually(float target, float duration) {
  auto* agent = Agent.Get();
  if (!agent) co_return;
  float start = agent->baseOffset;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += GetWorld().GetTime().DeltaTime();
    if (auto* a = Agent.Get()) {
      // The clamp keeps a long last frame from carrying the offset past the target.
      a->baseOffset = start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
    }
    co_await engine::NextFrame{};
  }
  if (auto* a = Agent.Get()) a->baseOffset = target;
}

}  // namespace game
