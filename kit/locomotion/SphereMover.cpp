/*
 * Keeps a moving sphere out of solid colliders by finding the nearest surface point and the way
 * out of each one. Move splits the displacement into short steps and hands each to Resolve, which
 * queries the physics world for overlaps and measures them with ClosestPoint. ClosestPoint picks a
 * box, segment or mesh helper by collider type; spheres and capsules share the segment one.
 * Nothing is stored between calls, so the caller has to apply the returned position.
 */
#include "kit/locomotion/SphereMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kTiny = 1e-6f;

struct Frame {
  Vec3 center;
  engine::Quat rotation;
  Vec3 scale;
};

Frame FrameOf(const engine::Collider& c) {
  const engine::Transform& t = c.GetTransform();
  return {t.TransformPoint(c.center), t.Rotation(), glm::abs(t.LossyScale())};
}

float MaxOf(Vec3 v) {
  return std::max(v.x, std::max(v.y, v.z));
}

// Works in the box's own axes, where the nearest point is a clamp. For a point outside, outward is
// left unnormalised and ClosestPoint brings it to length one.
bool ClosestOnBox(const Frame& f, Vec3 half, Vec3 p, Vec3& closest, Vec3& outward, bool& inside) {
  Vec3 local = glm::inverse(f.rotation) * (p - f.center);
  Vec3 q = glm::clamp(local, -half, half);
  inside = q == local;
  Vec3 localOut = local - q;
  if (inside) {
    // Out through the nearest face.
    Vec3 depth = half - glm::abs(local);
    // The face with the least depth wins: with half extents of 1 and local (0.8, 0, 0), depth is
    // (0.2, 1, 1), so the exit is +x and q becomes (1, 0, 0).
    int axis = depth.x <= depth.y && depth.x <= depth.z ? 0 : (depth.y <= depth.z ? 1 : 2);
    localOut = Vec3(0.0f);
    localOut[axis] = local[axis] >= 0 ? 1.0f : -1.0f;
    q[axis] = half[axis] * localOut[axis];
  }
  closest = f.center + f.rotation * q;
  outward = f.rotation * localOut;
  return true;
}

bool ClosestOnSegment(Vec3 a, Vec3 b, float r, Vec3 p, Vec3& closest, Vec3& outward, bool& inside) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A sphere passes the same point as both ends; s then stays 0 instead of dividing by zero.
  float s = len2 > kTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vec3 axisPoint = a + ab * s;
  Vec3 d = p - axisPoint;
  float dist = glm::length(d);
  Vec3 dir = dist > kTiny ? d / dist : engine::kUp;
  inside = dist < r;
  closest = axisPoint + dir * r;
  outward = dir;
  return true;
}

// Ericson, Real-Time Collision Detection, 5.1.5.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // The projection falls inside the face. For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25, 0.25,
  // 1), va, vb and vc are 0.5, 0.25 and 0.25, giving (0.25, 0.25, 0).
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool ClosestOnMesh(const engine::MeshCollider& m, Vec3 p, Vec3& closest, Vec3& outward,
                   bool& inside) {
  const engine::Mat4& toWorld = m.GetTransform().LocalToWorld();
  auto world = [&](int i) { return Vec3(toWorld * glm::vec4(m.vertices[size_t(i)], 1.0f)); };
  float best = std::numeric_limits<float>::infinity();
  // Drops a trailing incomplete triple.
  size_t n = m.triangles.size() / 3 * 3;
  for (size_t i = 0; i < n; i += 3) {
    int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
    int count = static_cast<int>(m.vertices.size());
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    Vec3 a = world(ia), b = world(ib), c = world(ic);
    Vec3 q = ClosestOnTriangle(p, a, b, c);
    float d = glm::length(p - q);
    if (d >= best) continue;
    best = d;
    closest = q;
    Vec3 faceNormal = glm::cross(b - a, c - a);
    // Points from the surface towards p, so a triangle pushes back from either side; the face
    // normal serves only when p practically touches it.
    outward = d > kTiny ? (p - q) / d : faceNormal;
  }
  // A mesh is treated as a shell, with no inside.
  inside = false;
  if (!std::isfinite(best)) return false;
  float len = glm::length(outward);
  outward = len > kTiny ? outward / len : engine::kUp;
  return true;
}

}  // namespace

bool SphereMover::ClosestPoint(const engine::Collider& collider, Vec3 p, Vec3& closest,
                               Vec3& outward, bool& inside) {
  Frame f = FrameOf(collider);
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    bool ok = ClosestOnBox(f, glm::abs(box->size) * 0.5f * f.scale, p, closest, outward, inside);
    float len = glm::length(outward);
    outward = len > kTiny ? outward / len : engine::kUp;
    return ok;
  }
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    return ClosestOnSegment(f.center, f.center, std::abs(sphere->radius) * MaxOf(f.scale), p,
                            closest, outward, inside);
  }
  if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
    int axis = std::clamp(capsule->direction, 0, 2);
    Vec3 other = f.scale;
    other[axis] = 0;
    float r = std::abs(capsule->radius) * MaxOf(other);
    // Height includes the round caps, so the radius comes off each half: height 2 and radius 0.5
    // at scale 1 leave 0.5 each way. A capsule shorter than its width collapses to a sphere.
    float halfLine = std::max(0.0f, std::abs(capsule->height) * 0.5f * f.scale[axis] - r);
    Vec3 dir(0.0f);
    dir[axis] = 1;
    Vec3 a = f.center + f.rotation * (dir * halfLine);
    Vec3 b = f.center - f.rotation * (dir * halfLine);
    return ClosestOnSegment(a, b, r, p, closest, outward, inside);
  }
  if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
    return ClosestOnMesh(*mesh, p, closest, outward, inside);
  }
  return false;
}

SphereMover::Result SphereMover::Resolve(engine::World& world, Vec3 center, float radius,
                                         uint32_t layerMask, const engine::Transform* ignore) {
  Result result;
  result.position = center;
  std::array<engine::Ref<engine::Collider>, kMaxOverlaps> found;
  float deepest = -1;
  // A push can move the sphere into another collider, so the query repeats until a round pushes
  // nothing or the rounds run out.
  for (int round = 0; round < kRounds; ++round) {
    int n = engine::Physics::OverlapSphereNonAlloc(world, result.position, radius + kSkin, found,
                                                   layerMask, false);
    bool pushed = false;
    for (int i = 0; i < n; ++i) {
      engine::Collider* c = found[size_t(i)].Get();
      if (!c || c->isTrigger || (ignore && c->GetTransform().IsChildOf(*ignore))) continue;
      Vec3 closest, outward;
      bool inside = false;
      if (!ClosestPoint(*c, result.position, closest, outward, inside)) continue;
      float dist = glm::length(result.position - closest);
      // From inside, the centre must first reach the surface: with radius 0.15 and dist 0.1 the
      // depth is 0.25, against 0.05 from outside.
      float depth = inside ? radius + dist : radius - dist;
      if (depth <= 0) continue;
      // Later colliders in this round are measured from the new position. The extra half skin
      // leaves a small gap, so the same surface does not count as overlapped again.
      result.position = closest + outward * (radius + kSkin * 0.5f);
      pushed = result.blocked = true;
      if (depth > deepest) {
        deepest = depth;
        result.normal = outward;
        result.collider = c;
      }
    }
    if (!pushed) break;
  }
  return result;
}

SphereMover::Result SphereMover::Move(engine::World& world, Vec3 from, Vec3 delta, float radius,
                                      uint32_t layerMask, const engine::Transform* ignore) {
  radius = std::max(radius, 0.01f);
  float length = glm::length(delta);
  // Short steps keep the sphere from jumping over thin walls: radius 0.15 and length 0.2 give
  // ceil(0.2 / 0.075) = 3 steps. A zero delta still runs one, which resolves existing overlaps.
  int steps = std::max(1, static_cast<int>(std::ceil(length / (radius * 0.5f))));
  Vec3 step = delta / static_cast<float>(steps);
  Result result;
  result.position = from;
  for (int i = 0; i < steps; ++i) {
    Result r = Resolve(world, result.position + step, radius, layerMask, ignore);
    result.position = r.position;
    if (r.blocked) {
      result.blocked = true;
      // A later blocked step replaces the contact reported by an earlier one.
      result.normal = r.normal;
      result.collider = r.collider;
    }
  }
  return result;
}

}  // namespace kit
