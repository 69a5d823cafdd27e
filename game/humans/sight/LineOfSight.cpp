/*
 * Finds a target in a human's view and draws that view as a mesh. Update runs the scan, which
 * compares what it sees with the candidate of the scan before: the same one is watched, another
 * replaces it, and none drains the timer and drops the target. LateUpdate then recasts some of the
 * fan's rays and rewrites the mesh if it would look different. Patience joins the two halves, as
 * the scan moves it and the fan takes its tint from it. The scan needs a patience bar, which Start
 * takes from the interface when there is one, and the fan needs the mesh Awake makes.
 */
#include "game/humans/sight/LineOfSight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/panels/UiManager.h"

namespace game {

namespace {

using engine::Transform;
using engine::Vec3;

// Size of the fixed buffer each overlap query fills, so colliders beyond the fifth are not looked
// at.
constexpr size_t kMaxTargets = 5;
constexpr float kDegToRad = 0.017453292f;
constexpr size_t kFanRaysPerFrame = 6;
constexpr size_t kStillFanRaysPerFrame = 2;
constexpr float kFanRimAlpha = 0.45f;
constexpr Vec3 kCalmTint{1, 0.92f, 0.45f};
constexpr Vec3 kAlertTint{1, 0.3f, 0.22f};

// The angle in degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(Vec3 a, Vec3 b) {
  // One square root of the product gives both lengths multiplied, so neither vector has to be
  // normalised first.
  float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos gives NaN; PassesCone's comparison would
  // then be false and let the target through.
  return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) / kDegToRad;
}

// The unit direction from one point to another, zero when they (nearly) coincide.
Vec3 DirectionTo(Vec3 from, Vec3 to, float& distance) {
  Vec3 d = to - from;
  distance = glm::length(d);
  return distance > 1e-5f ? d / distance : Vec3(0.0f);
}

bool Holds(const std::vector<engine::Ref<Transform>>& list, const Transform* t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

// Registers the settings and two methods by name; running state such as candidateTimer and
// patienceAmount stays out.
SKEETER_REGISTER(LineOfSight) {
  t.Field("EnableDetection", &LineOfSight::EnableDetection);
  t.Field("viewRadius", &LineOfSight::viewRadius);
  t.Field("viewAngle", &LineOfSight::viewAngle);
  t.Field("targetMask", &LineOfSight::targetMask);
  t.Field("obstacleMask", &LineOfSight::obstacleMask);
  t.Field("meshResolution", &LineOfSight::meshResolution);
  t.Field("heightThreshold", &LineOfSight::heightThreshold);
  t.Field("Use2DPhysics", &LineOfSight::Use2DPhysics);
  t.Field("drawFieldOfView", &LineOfSight::drawFieldOfView);
  t.Field("AlertDuration", &LineOfSight::AlertDuration);
  t.Field("AlertTimer", &LineOfSight::AlertTimer);
  t.Field("enemyAi", &LineOfSight::enemyAi);
  t.Field("timeToBecomeTarget", &LineOfSight::timeToBecomeTarget);
  t.Field("PateinceBar", &LineOfSight::PateinceBar);
  t.Field("ScaleFactor", &LineOfSight::ScaleFactor);
  t.Field("meshDrop", &LineOfSight::meshDrop);
  t.Method("ClearVisibleTargets", &LineOfSight::ClearVisibleTargets);
  t.Method("DrawFieldOfView", &LineOfSight::DrawFieldOfView);
}

// ---- Life

void LineOfSight::Awake() {
  _controller = GetGameObject().GetComponentInParent<EnemyStateController>(true);
  _viewMesh = std::make_shared<engine::Mesh>();
  _viewMesh->SetAssetPath("View Mesh");
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = GetGameObject().AddComponent<engine::MeshFilter>();
  filter->SetMesh(_viewMesh);
  _meshR = GetComponent<engine::MeshRenderer>();
  if (!_meshR) _meshR = GetGameObject().AddComponent<engine::MeshRenderer>();
  // The Enabled test keeps the fan hidden on a component that starts switched off.
  ShowFan(drawFieldOfView && Enabled());
}

void LineOfSight::Start() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnMosquitoStartedBloodSucking.Add(this, &LineOfSight::ClearVisibleTargets);
    // Remembered so that OnDestroy removes the handler only if it was added, and only while a hub
    // still exists.
    _subscribed = true;
  }
  // Turns the setting into the rate the scan uses, so a value assigned after Start must already be
  // divided by ten.
  ScaleFactor /= 10;
  if (UiManager* ui = UiManager::instance.Get(); ui && ui->PateinceBar) {
    PateinceBar = ui->PateinceBar;
  }
}

void LineOfSight::OnEnable() {
  ShowFan(drawFieldOfView);
}

void LineOfSight::OnDisable() {
  // Taking away the whole amount lands exactly on 0, and logs "empty" if any patience had built
  // up.
  MovePatience(-patienceAmount);
  ShowFan(false);
}

void LineOfSight::OnDestroy() {
  GameEventHandler* hub = GameEventHandler::Instance.Get();
  if (hub && _subscribed)
    hub->EOnMosquitoStartedBloodSucking.Remove(this, &LineOfSight::ClearVisibleTargets);
}

void LineOfSight::Update() {
  // While frozen, timer and patience neither fill nor drain; the fan is still drawn, as LateUpdate
  // does not test this.
  if (isFreez) return;
  FindVisibleTargets(false, false);
  SortVisibleTargets();
}

void LineOfSight::LateUpdate() {
  if (drawFieldOfView) UpdateFieldOfView();
}

engine::Routine LineOfSight::FindTargetsWithDelay(float delay) {
  // The wait comes first in the loop, so the jump back for a frozen human still yields instead of
  // spinning within one frame.
  while (true) {
    if (delay > 0) {
      co_await engine::WaitSeconds{delay};
    } else {
      co_await engine::NextFrame{};
    }
    if (isFreez) continue;
    FindVisibleTargets(false, false);
    SortVisibleTargets();
  }
}

// ---- The scan the game runs

void LineOfSight::FindVisibleTargets(bool timed, bool OnlyOne) {
  (void)timed;
  (void)OnlyOne;
  if (!EnableDetection || !PateinceBar) return;
  Transform* seen = nullptr;
  // A feeding mosquito leaves before any state is touched, so candidate, timer and patience hold
  // still. With Use2DPhysics no search is made and the frame counts as nothing seen.
  if (!Use2DPhysics && FindSeenTarget(seen) == Scan::Sucking) return;
  float step = GetWorld().GetTime().DeltaTime() * ScaleFactor;
  // The null test matters: with no candidate and nothing seen the two sides are equal, and that
  // frame must drain, not fill.
  if (seen && candidateTarget == seen) {
    WatchCandidate(step);
  } else {
    ChangeCandidate(seen);
  }
  // The candidate is empty here only when nothing was seen. At a rate of 0.2 a second, patience of
  // 0.5 is gone after 2.5 seconds.
  if (!candidateTarget) {
    candidateTimer = std::max(0.0f, candidateTimer - step);
    MovePatience(-step);
  }
  if (!seen) LoseSight();
}

// Sets `seen` only when it returns Seen; the other two results leave the caller's null in place.
LineOfSight::Scan LineOfSight::FindSeenTarget(Transform*& seen) const {
  auto& physics = GetWorld().GetSystem<engine::PhysicsSystem>();
  std::array<engine::ColliderId, kMaxTargets> found{};
  float eyeHeight = GetTransform().Position().y;
  int count =
      physics.Scene().OverlapSphere(GetTransform().Position(), viewRadius, targetMask.bits, found);
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = physics.ColliderOf(found[size_t(i)]);
    if (!collider) continue;
    Transform& target = collider->GetTransform();
    if (!PassesCone(target)) continue;
    auto* mosquito = collider->GetComponent<MosquitoBloodSuckingController>();
    // Tested before the height band, so a feeding mosquito inside the cone ends the scan even when
    // it is too high or low to be seen.
    if (mosquito && mosquito->CurrentState == MosquitoState::SuckingBlood) return Scan::Sucking;
    if (!InHeightBand(target, eyeHeight)) continue;
    seen = &target;
    // Raised by each scan that sees a target, not just the first, so listeners must accept
    // repeats.
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnHumanDetectedMosqutio);
    return Scan::Seen;
  }
  return Scan::Nothing;
}

// The angle is measured in three dimensions, so height counts too: with viewAngle 90, a target 3
// ahead and 4 above is about 53 degrees off and fails. A target right at the eye has a zero
// direction, which counts as 0 degrees and unblocked.
bool LineOfSight::PassesCone(const Transform& target) const {
  Vec3 eye = GetTransform().Position();
  float distance = 0;
  Vec3 direction = DirectionTo(eye, target.Position(), distance);
  if (AngleBetween(direction, GetTransform().Forward()) >= viewAngle / 2) return false;
  return !IsBlocked(eye, direction, distance);
}

bool LineOfSight::IsBlocked(Vec3 from, Vec3 direction, float distance) const {
  if (distance <= 1e-5f) return false;  // nothing fits between
  if (Use2DPhysics) {
    engine::Vec2 flat(direction.x, direction.y);
    float length = glm::length(flat);
    // A direction purely along z has no length in the x-y plane, and dividing by it would give no
    // usable ray.
    if (length <= 0) return false;
    return GetWorld()
        .GetSystem<engine::PhysicsSystem>()
        .Scene()
        .Raycast2D({from.x, from.y}, flat / length, distance, obstacleMask.bits)
        .has_value();
  }
  return GetWorld()
      .GetSystem<engine::PhysicsSystem>()
      .Scene()
      .Raycast(from, direction, distance, obstacleMask.bits, false)
      .has_value();
}

bool LineOfSight::InHeightBand(const Transform& target, float eyeHeight) const {
  return std::abs(target.Position().y - eyeHeight) <= heightThreshold;
}

// Called when this scan saw the same target as the last; the step feeds the timer and patience
// alike, but the timer alone decides when the target is confirmed.
void LineOfSight::WatchCandidate(float step) {
  candidateTimer += step;
  MovePatience(step);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->PatienceChanged(true, this);
  if (candidateTimer < timeToBecomeTarget) return;
  visibleTarget = candidateTarget;
  // Held at the threshold so that a long watch stores no surplus, and draining starts from there
  // once the target is gone.
  candidateTimer = timeToBecomeTarget;
  // From here on happens once per confirmation; without this check each further frame would add a
  // duplicate and log "target" again.
  if (Holds(visibleTargets, candidateTarget.Get())) return;
  visibleTargets.push_back(candidateTarget);
  if (auto* controller = _controller.Get()) controller->PatienceMeterEmpty = true;
  LogSight("target", candidateTarget.Get());
}

// Also called with null when nothing is in view. It moves neither timer nor patience, so a new
// candidate gains its first step on the next scan.
void LineOfSight::ChangeCandidate(Transform* seen) {
  Transform* previous = candidateTarget.Get();
  candidateTarget = seen;
  // A confirmed target is dropped as soon as something else, or nothing, is seen; the new
  // candidate has to be confirmed itself.
  if (visibleTarget && visibleTarget != seen) {
    visibleTarget = nullptr;
    visibleTargets.clear();
  }
  // Stops an empty view from logging on each frame, since null followed by null is no change.
  if (previous == seen) return;
  if (previous) LogSight("lost", previous, "out of view");
  if (seen) LogSight("seen", seen);
}

// Runs on each scan that sees nothing, so the hub's handlers are told repeatedly and not only at
// the moment of loss.
void LineOfSight::LoseSight() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->PatienceChanged(false, this);
  if (auto* controller = _controller.Get()) controller->PatienceMeterEmpty = false;
  visibleTarget = nullptr;
  candidateTarget = nullptr;
  visibleTargets.clear();
}

// Scan and switch-off both change patience through here, so its range stays 0 to 1. Only a
// crossing is logged: 0.95 plus 0.1 becomes 1 and logs "full", and the next step starts from 1 and
// logs nothing.
void LineOfSight::MovePatience(float change) {
  float before = patienceAmount;
  patienceAmount = std::clamp(patienceAmount + change, 0.0f, 1.0f);
  if (before < 1 && patienceAmount >= 1) {
    RunLog(*this, "sight", "patience", {{"human", HumanName()}, {"level", "full"}});
  } else if (before > 0 && patienceAmount <= 0) {
    RunLog(*this, "sight", "patience", {{"human", HumanName()}, {"level", "empty"}});
  }
}

void LineOfSight::ClearVisibleTargets() {
  if (PateinceBar) PateinceBar->SetFillAmount(0);
  // Logged before the candidate is cleared, because the entry needs its name.
  if (candidateTarget) LogSight("lost", candidateTarget.Get(), "cleared");
  candidateTarget = nullptr;
  visibleTarget = nullptr;
  visibleTargets.clear();
}

void LineOfSight::SortVisibleTargets() {
  // Dead references go first, because the comparison below dereferences both sides.
  std::erase_if(visibleTargets, [](const engine::Ref<Transform>& t) { return !t; });
  if (visibleTargets.size() < 2) return;
  Vec3 eye = GetTransform().Position();
  std::sort(visibleTargets.begin(), visibleTargets.end(),
            [eye](const engine::Ref<Transform>& a, const engine::Ref<Transform>& b) {
              return glm::distance(eye, a->Position()) < glm::distance(eye, b->Position());
            });
}

// ---- The scans nothing in the game calls

void LineOfSight::FindVisibleTargets() {
  visibleTargets.clear();
  auto& physics = GetWorld().GetSystem<engine::PhysicsSystem>();
  std::array<engine::ColliderId, kMaxTargets> found{};
  Vec3 eye = GetTransform().Position();
  int count = Use2DPhysics ? physics.Scene().OverlapCircle2D({eye.x, eye.y}, viewRadius,
                                                             targetMask.bits, found)
                           : physics.Scene().OverlapSphere(eye, viewRadius, targetMask.bits, found);
  // The height band is centred on `enemyAi` when that is set and on the eye otherwise; the 2D
  // search skips the band.
  float reference = enemyAi ? enemyAi->Position().y : eye.y;
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = physics.ColliderOf(found[size_t(i)]);
    if (!collider) continue;
    Transform& target = collider->GetTransform();
    if (!PassesCone(target)) continue;
    if (!Use2DPhysics && !InHeightBand(target, reference)) continue;
    visibleTargets.push_back(&target);
  }
}

void LineOfSight::FindVisibleTargets(bool timed) {
  (void)timed;
  if (Use2DPhysics) return;
  auto& physics = GetWorld().GetSystem<engine::PhysicsSystem>();
  std::array<engine::ColliderId, kMaxTargets> found{};
  Vec3 eye = GetTransform().Position();
  int count = physics.Scene().OverlapSphere(eye, viewRadius, targetMask.bits, found);
  std::vector<Transform*> seenNow;
  float dt = GetWorld().GetTime().DeltaTime();
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = physics.ColliderOf(found[size_t(i)]);
    if (!collider) continue;
    Transform& target = collider->GetTransform();
    if (!PassesCone(target) || !InHeightBand(target, eye.y)) continue;
    seenNow.push_back(&target);
    auto known = std::find(candidateTargets.begin(), candidateTargets.end(), &target);
    // A newcomer starts at zero and gains no time this frame. The two lists run in parallel, so an
    // entry must be added to or erased from both together.
    if (known == candidateTargets.end()) {
      candidateTargets.push_back(&target);
      candidateTimers.push_back(0);
      continue;
    }
    float& timer = candidateTimers[size_t(known - candidateTargets.begin())];
    timer += dt;
    if (timer >= timeToBecomeTarget && !Holds(visibleTargets, &target)) {
      visibleTargets.push_back(&target);
    }
  }
  // Goes backwards so that erasing an entry does not shift those still to be checked.
  for (size_t i = candidateTargets.size(); i-- > 0;) {
    Transform* candidate = candidateTargets[i].Get();
    if (candidate && std::find(seenNow.begin(), seenNow.end(), candidate) != seenNow.end()) {
      continue;
    }
    // Must come before the erase below, after which index i would name another candidate or none.
    std::erase(visibleTargets, candidateTargets[i]);
    candidateTargets.erase(candidateTargets.begin() + std::ptrdiff_t(i));
    candidateTimers.erase(candidateTimers.begin() + std::ptrdiff_t(i));
  }
  // Sweeps out entries that are dead or were never candidates, such as those the scan without
  // arguments adds.
  std::erase_if(visibleTargets, [this](const engine::Ref<Transform>& t) {
    return !t || !Holds(candidateTargets, t.Get());
  });
}

// ---- The view mesh

engine::Vec3 LineOfSight::DirFromAngle(float angle) {
  // Sine goes to x and cosine to z, so 0 gives (0, 0, 1), straight ahead, and 30 gives about (0.5,
  // 0, 0.87).
  float a = angle * kDegToRad;
  return {std::sin(a), 0, std::cos(a)};
}

ViewCastInfo LineOfSight::ViewCast(float angle) const {
  Vec3 eye = GetTransform().Position();
  Vec3 direction = GetTransform().Rotation() * DirFromAngle(angle);
  auto& scene = GetWorld().GetSystem<engine::PhysicsSystem>().Scene();
  // Starts as a miss, ending at full radius; a hit below replaces it whole.
  ViewCastInfo info{false, eye + direction * viewRadius, viewRadius, angle};
  if (Use2DPhysics) {
    engine::Vec2 flat(direction.x, direction.y);
    float length = glm::length(flat);
    if (length <= 0) return info;
    if (auto hit = scene.Raycast2D({eye.x, eye.y}, flat / length, viewRadius, obstacleMask.bits)) {
      info = {true, {hit->point.x, hit->point.y, 0}, hit->distance, angle};
    }
  } else if (auto hit = scene.Raycast(eye, direction, viewRadius, obstacleMask.bits, false)) {
    info = {true, hit->point, hit->distance, angle};
  }
  return info;
}

void LineOfSight::DrawFieldOfView() {
  BuildFan(true);
}

void LineOfSight::BuildFan(bool castAll) {
  // With 90 degrees and 0.5 rays a degree this gives 45 steps and 46 rays; a negative product is
  // raised to 0, leaving one ray.
  long steps = std::max(0L, std::lrint(viewAngle * meshResolution));
  size_t count = size_t(steps) + 1;
  castAll = castAll || _fanStale || _fanDistances.size() != count || _fanRadius != viewRadius ||
            _fanAngle != viewAngle || _fanDrop != meshDrop;
  // CastFanRays has to stand first: after a true operand `||` would skip it and no rays would be
  // cast.
  bool changed = CastFanRays(count, castAll) || castAll || _fanPatience != patienceAmount;
  _fanRadius = viewRadius;
  _fanAngle = viewAngle;
  _fanDrop = meshDrop;
  _fanPatience = patienceAmount;
  _fanStale = false;
  // Vertices lie along fixed local directions, so with the same lengths and tint the mesh
  // already shows this frame, wherever the human has gone.
  if (changed) WriteFanMesh();
}

bool LineOfSight::CastFanRays(size_t count, bool castAll) {
  const Transform& self = GetTransform();
  // Compares exactly with the pose of the previous cast, so the slightest move or turn earns the
  // larger budget.
  bool still = self.Position() == _fanEye && self.Rotation() == _fanTurn;
  _fanEye = self.Position();
  _fanTurn = self.Rotation();
  _fanDistances.resize(count, viewRadius);
  // A human standing still only needs to notice doors; one on the move gets more rays.
  size_t budget = still ? kStillFanRaysPerFrame : kFanRaysPerFrame;
  // Rounds up to stay within the budget: 46 rays give a stride of (46 + 5) / 6 = 8 when moving and
  // (46 + 1) / 2 = 23 when still, which is also how many frames a full round takes.
  size_t stride = castAll ? 1 : (count + budget - 1) / budget;
  // Picks which rays take their turn: at stride 8, phase 0 casts rays 0, 8, 16 up to 40, and the
  // next frame casts 1, 9, 17 up to 41.
  size_t phase = castAll ? 0 : _fanPhase++ % stride;
  float stepAngle = FanStepAngle(count);
  // Below any length, so the first ray always sets furtherFrontier; on a tie the earlier ray keeps
  // it.
  float longest = -1;
  bool changed = false;
  for (size_t i = 0; i < count; ++i) {
    float angle = -viewAngle / 2 + stepAngle * float(i);
    if (i % stride == phase) {
      float before = _fanDistances[i];
      _fanDistances[i] = ViewCast(angle).dst;
      changed = changed || _fanDistances[i] != before;
    }
    if (_fanDistances[i] > longest) {
      longest = _fanDistances[i];
      furtherFrontier = _fanEye + _fanTurn * DirFromAngle(angle) * longest;
    }
  }
  return changed;
}

// For 46 rays across 90 degrees the step is 90 / 45 = 2 degrees.
float LineOfSight::FanStepAngle(size_t count) const {
  // With no step there is one ray and no triangle; a step of 0 keeps that ray a number.
  return count > 1 ? viewAngle / float(count - 1) : 0;
}

void LineOfSight::WriteFanMesh() {
  const Transform& self = GetTransform();
  size_t count = _fanDistances.size();
  float stepAngle = FanStepAngle(count);
  std::vector<Vec3> vertices;
  vertices.reserve(count + 1);
  vertices.push_back({0, -meshDrop, 0});
  for (size_t i = 0; i < count; ++i) {
    Vec3 direction = self.Rotation() * DirFromAngle(-viewAngle / 2 + stepAngle * float(i));
    // Going through world space and back undoes the object's scale, so the fan keeps its true
    // reach.
    Vec3 local = self.InverseTransformPoint(self.Position() + direction * _fanDistances[i]);
    vertices.push_back({local.x, local.y - meshDrop, local.z});
  }
  std::vector<int> triangles;
  triangles.reserve(count * 3);
  // Vertex 0 is the eye and ray i ends at vertex i + 1, so 46 rays make 45 triangles and a single
  // ray makes none.
  for (int k = 0; k + 2 < int(vertices.size()); ++k) {
    triangles.insert(triangles.end(), {0, k + 1, k + 2});
  }
  // Warm and faint when calm, red as patience runs out; strongest at the eye.
  Vec3 tint = glm::mix(kCalmTint, kAlertTint, patienceAmount);
  std::vector<engine::Color> colors(vertices.size(), {tint.r, tint.g, tint.b, kFanRimAlpha});
  colors[0].a = 1;
  // Read before the vertices are moved into the mesh, since the normals need the count afterwards.
  size_t vertexCount = vertices.size();
  _viewMesh->Clear();
  _viewMesh->SetVertices(std::move(vertices));
  _viewMesh->SetTriangles(std::move(triangles));
  _viewMesh->SetNormals(std::vector<Vec3>(vertexCount, Vec3(0, 1, 0)));
  _viewMesh->SetColors(std::move(colors));
}

void LineOfSight::SetMaterial(engine::Ref<engine::Material> material) {
  if (_meshR) _meshR->SetSharedMaterial(material);
}

void LineOfSight::ShowFan(bool show) {
  if (_meshR) _meshR->SetEnabled(show);
}

// ---- The run log

std::string LineOfSight::HumanName() const {
  // Falls back from the Human above to the parent object and then to this object, so a log entry
  // has a name even without a body.
  if (auto* human = GetGameObject().GetComponentInParent<Human>(true)) return human->Name();
  if (Transform* parent = GetTransform().Parent()) return parent->Name();
  return Name();
}

void LineOfSight::LogSight(const char* name, const Transform* target, const char* why) {
  // A null target is logged with an empty name, and `why` appears only when a reason is given.
  nlohmann::json args = {{"human", HumanName()},
                         {"target", target ? target->Name() : std::string()},
                         {"patience", patienceAmount}};
  if (why) args["why"] = why;
  RunLog(*this, "sight", name, std::move(args));
}

}  // namespace game
