/*
 * Runs simulated humans through a box house and counts the sight and path queries they cause. The
 * constructor fills a physics scene from the house and gives each human a first path. Then, frame
 * by frame, PlaceTarget moves the target and RunHumansAndStep lets the humans look and walk before
 * one physics step. Counts grow only after the warm-up frames, and PeerCountProblem compares the
 * totals with stored figures. The house is kept by reference, so it must outlive the workload.
 */
#include "bench/house/SightWorkload.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bench {
namespace {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::Vec3;

constexpr int kFloorLayer = 0;
constexpr int kObstacleLayer = 1;
constexpr int kTargetLayer = 2;
constexpr int kHumanLayer = 3;
constexpr uint32_t kObstacleMask = 1u << kObstacleLayer;
constexpr uint32_t kTargetMask = 1u << kTargetLayer;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kEyeHeight = 1.6f;
constexpr float kSightRadius = 12.0f;
constexpr float kMaxHeightDifference = 3.0f;
constexpr float kViewAngleDegrees = 55.0f;
constexpr float kPatienceRate = 0.2f;
constexpr float kSpeed = 2.0f;
constexpr float kGravity = 9.8f;
constexpr float kCornerReached = 0.1f;
constexpr float kHumanRadius = 0.3f;
constexpr float kHumanHeight = 1.8f;

ColliderDesc StaticBox(const HouseBox& box, int layer) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Box(box.size * 0.5f);
  desc.pose.position = box.center;
  desc.layer = layer;
  desc.isStatic = true;
  return desc;
}

// Whether the angle between two vectors is under the view angle, without the arctangent the
// angle itself would take.
bool InViewCone(Vec3 a, Vec3 b) {
  // The cross product's length carries the sine and the dot product the cosine, both scaled by the
  // same two lengths, so neither vector has to be a unit vector. The check for a positive dot
  // product rejects angles of 90 degrees or more, and zero vectors too.
  static const float tangent = std::tan(glm::radians(kViewAngleDegrees));
  float along = glm::dot(a, b);
  return along > 0 && glm::length(glm::cross(a, b)) < along * tangent;
}

}  // namespace

SightWorkload::SightWorkload(const BoxHouse& house, PathFinder paths, int humans, engine::Log& log)
    : _house(house), _paths(std::move(paths)), _scene(log) {
  // Asking for more humans than the house has leaves the scene empty and Ready() false.
  if (humans > int(house.humans.size())) return;
  _scene.CreateCollider(StaticBox(house.floor, kFloorLayer));
  for (const HouseBox& box : house.obstacles) {
    _scene.CreateCollider(StaticBox(box, kObstacleLayer));
  }
  for (int layer = 0; layer < engine::kPhysicsLayerCount; ++layer) {
    _scene.SetLayersCollide(kTargetLayer, layer, false);
  }
  _scene.SetLayersCollide(kHumanLayer, kHumanLayer, false);
  ColliderDesc target;
  target.shape = ColliderShape::Sphere(house.target.radius);
  target.pose.position = house.target.PositionAtFrame(0);
  target.layer = kTargetLayer;
  _target = _scene.CreateCollider(target);
  for (int i = 0; i < humans; ++i) {
    Human human;
    human.spots = house.humans[size_t(i)].spots;
    ColliderDesc body;
    body.shape = ColliderShape::Capsule(kHumanRadius, kHumanHeight);
    // Raising the capsule by half its height puts the body's position at the feet, which See and
    // Walk rely on.
    body.center = Vec3(0.0f, kHumanHeight * 0.5f, 0.0f);
    body.pose.position = human.spots[0];
    body.layer = kHumanLayer;
    human.body = _scene.CreateCollider(body);
    // A human stands on spot 0 and its spot index starts at 1, so the house must give it at least
    // two spots.
    Repath(human, human.spots[0]);
    _humans.push_back(std::move(human));
  }
  _ready = _scene.ColliderCount() == 1 + house.obstacles.size() + 1 + size_t(humans);
}

void SightWorkload::PlaceTarget(int frame) {
  // Counting covers frames 60 to 659, which is 600 frames, so 3 humans make 3 * 600 = 1800 overlap
  // queries.
  if (frame == kFirstCountedFrame) {
    _counts = {};
    _counting = true;
  }
  _scene.SetPose(_target, _house.target.PositionAtFrame(frame), engine::Quat(1, 0, 0, 0));
}

void SightWorkload::RunHumansAndStep() {
  for (Human& human : _humans) {
    // Read once before the move, so that See and Walk start from the same point.
    Vec3 feet = _scene.GetPose(human.body)->position;
    See(human, feet);
    Walk(human, feet);
  }
  _scene.Step(kDt);
}

void SightWorkload::See(Human& human, Vec3 feet) {
  Vec3 eye = feet + Vec3(0.0f, kEyeHeight, 0.0f);
  std::array<ColliderId, 5> found{};
  int count = _scene.OverlapSphere(eye, kSightRadius, kTargetMask, found, false);
  bool seen = false;
  for (int k = 0; k < count; ++k) {
    Vec3 to = _scene.GetPose(found[size_t(k)])->position - eye;
    if (std::abs(to.y) > kMaxHeightDifference) continue;
    if (!InViewCone(human.forward, to)) continue;
    // A bool adds 0 or 1, so rays cast during the warm-up are left out.
    _counts.rays += _counting;
    if (!_scene.Raycast(eye, to, glm::length(to), kObstacleMask, false)) seen = true;
  }
  // One frame changes patience by 0.2 / 60, about 0.0033, so rising from 0 to 1 takes 5 seconds of
  // unbroken sight.
  float change = (seen ? kPatienceRate : -kPatienceRate) * kDt;
  human.patience = std::clamp(human.patience + change, 0.0f, 1.0f);
  if (_counting) {
    ++_counts.overlaps;
    _counts.overlapHits += count;
    _counts.framesSeen += seen;
  }
}

void SightWorkload::Walk(Human& human, Vec3 feet) {
  Vec3 dir(0.0f);
  while (human.corner < human.path.size()) {
    Vec3 to = human.path[human.corner] - feet;
    // Only the level distance counts, so a corner slightly above or below the feet can still be
    // reached.
    to.y = 0.0f;
    if (glm::length(to) > kCornerReached) {
      dir = glm::normalize(to);
      break;
    }
    ++human.corner;
  }
  // An empty or one-point path also ends up here, so a spot without a route is given up for the
  // next one. dir is still zero, so the human stands for this frame and sets off on the new path
  // in the next.
  if (human.corner >= human.path.size()) {
    human.spot = (human.spot + 1) % human.spots.size();
    Repath(human, feet);
  }
  human.velocity.x = dir.x * kSpeed;
  human.velocity.z = dir.z * kSpeed;
  human.velocity.y -= kGravity * kDt;
  engine::CharacterMoveSettings settings;
  settings.layerMask = (1u << kFloorLayer) | kObstacleMask;
  // The returned velocity is kept, so the fall speed that the next frame adds gravity to is the
  // one left after the move.
  human.velocity = _scene.MoveCharacter(human.body, human.velocity, kDt, settings).velocity;
  // Facing the walk: the peer turns its body by atan2(-x, -z), which looks along dir.
  if (dir != Vec3(0.0f)) human.forward = dir;
}

void SightWorkload::Repath(Human& human, Vec3 feet) {
  human.path = _paths(feet, human.spots[human.spot]);
  human.corner = 1;  // corner 0 is where the human stands
  _counts.paths += _counting;
}

SightCounts PeerSightCounts(int humans) {
  switch (humans) {
    case 3:
      return {1800, 651, 210, 74, 2};
    case 30:
      return {18000, 9504, 3186, 592, 21};
    case 100:
      return {60000, 31848, 11154, 3425, 71};
    default:
      return {};
  }
}

std::string PeerCountProblem(const SightCounts& got, int humans) {
  SightCounts peer = PeerSightCounts(humans);
  auto near = [](long value, long expected) {
    // 1% of 651 is 6.51, so 645 to 657 pass; 1% of 74 is below one, so small counts have to match
    // exactly.
    return std::abs(double(value - expected)) <= 0.01 * double(expected);
  };
  if (got.overlaps != peer.overlaps) return "overlap queries differ from the peer's";
  if (got.paths != peer.paths) return "path calls differ from the peer's";
  if (!near(got.overlapHits, peer.overlapHits)) return "overlap hits off the peer's by over 1%";
  if (!near(got.rays, peer.rays)) return "rays off the peer's by over 1%";
  if (!near(got.framesSeen, peer.framesSeen)) return "frames seen off the peer's by over 1%";
  return {};
}

}  // namespace bench
