/*
 * Passes game queries and layer calls on to the world's PhysicsSystem, whose scene answers with
 * collider ids. ToHit and FillFrom turn those ids into Collider references through ColliderOf and
 * drop an id that leads to no collider. Overlap queries borrow an id buffer from QueryIds, let the
 * scene fill it and then translate it into the caller's buffer. No state is kept here; it lives in
 * the given world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

std::optional<Physics::RaycastHit> Physics::Raycast(World& world, Vec3 origin, Vec3 direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    bool queryTriggers) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  return ToHit(system,
               system.Scene().Raycast(origin, direction, maxDistance, layerMask, queryTriggers));
}

std::optional<Physics::RaycastHit> Physics::Linecast(World& world, Vec3 start, Vec3 end,
                                                     uint32_t layerMask, bool queryTriggers) {
  float length = glm::length(end - start);
  // Equal ends leave no direction to cast along; returning here also keeps the scene from logging
  // a zero direction.
  if (length <= 0) return std::nullopt;
  // The direction goes in unnormalised, as the scene scales it to unit length; from (0,0,0) to
  // (3,4,0) the limit is 5.
  return Raycast(world, start, end - start, length, layerMask, queryTriggers);
}

std::vector<Physics::RaycastHit> Physics::RaycastAll(World& world, Vec3 origin, Vec3 direction,
                                                     float maxDistance, uint32_t layerMask,
                                                     bool queryTriggers) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  // Sized by the collider count; the scene writes no more than this span holds.
  std::vector<engine::RaycastHit> raw(system.ColliderCount());
  int count =
      system.Scene().RaycastAll(origin, direction, maxDistance, layerMask, raw, queryTriggers);
  std::vector<RaycastHit> hits;
  for (int i = 0; i < count; ++i) {
    // The order is kept, so the hits stay nearest first even when one is dropped.
    if (auto hit = ToHit(system, raw[size_t(i)])) hits.push_back(*hit);
  }
  return hits;
}

std::optional<Physics::RaycastHit> Physics::SphereCast(World& world, Vec3 origin, float radius,
                                                       Vec3 direction, float maxDistance,
                                                       uint32_t layerMask, bool queryTriggers) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  return ToHit(system, system.Scene().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                                 queryTriggers));
}

std::optional<Physics::RaycastHit> Physics::CapsuleCast(World& world, Vec3 point1, Vec3 point2,
                                                        float radius, Vec3 direction,
                                                        float maxDistance, uint32_t layerMask,
                                                        bool queryTriggers) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  return ToHit(system, system.Scene().CapsuleCast(point1, point2, radius, direction, maxDistance,
                                                  layerMask, queryTriggers));
}

std::optional<Physics::RaycastHit> Physics::ToHit(const PhysicsSystem& system,
                                                  const std::optional<engine::RaycastHit>& hit) {
  if (!hit) return std::nullopt;
  Collider* collider = system.ColliderOf(hit->collider);
  // An id without a Collider behind it is reported as no hit, so callers need no null check right
  // after a query.
  if (collider == nullptr) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, collider, &collider->GetTransform()};
}

int Physics::OverlapSphereNonAlloc(World& world, Vec3 center, float radius,
                                   std::span<Ref<Collider>> buffer, uint32_t layerMask,
                                   bool queryTriggers) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  // The id buffer is as long as the caller's, so the scene stops at what fits and FillFrom cannot
  // run past the end of buffer.
  std::span<ColliderId> ids = system.QueryIds(buffer.size());
  int count = system.Scene().OverlapSphere(center, radius, layerMask, ids, queryTriggers);
  return FillFrom(system, ids.first(size_t(count)), buffer);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(World& world, Vec3 center, float radius,
                                                  uint32_t layerMask, bool queryTriggers) {
  const PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  // Starts at the full collider count and is cut to the number found, so unused entries never
  // reach the caller.
  std::vector<Ref<Collider>> found(system.ColliderCount());
  int count = OverlapSphereNonAlloc(world, center, radius, found, layerMask, queryTriggers);
  found.resize(size_t(count));
  return found;
}

std::optional<Physics::RaycastHit2D> Physics::Raycast2D(World& world, Vec2 origin, Vec2 direction,
                                                        float maxDistance, uint32_t layerMask) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  auto hit = system.Scene().Raycast2D(origin, direction, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  Collider* collider = system.ColliderOf(hit->collider);
  // Repeats ToHit's rule for the 2D hit type: no Collider, no hit.
  if (collider == nullptr) return std::nullopt;
  return RaycastHit2D{hit->point, hit->normal, hit->distance, collider, &collider->GetTransform()};
}

int Physics::OverlapCircle2D(World& world, Vec2 center, float radius,
                             std::span<Ref<Collider>> buffer, uint32_t layerMask) {
  PhysicsSystem& system = world.GetSystem<PhysicsSystem>();
  std::span<ColliderId> ids = system.QueryIds(buffer.size());
  int count = system.Scene().OverlapCircle2D(center, radius, layerMask, ids);
  return FillFrom(system, ids.first(size_t(count)), buffer);
}

int Physics::FillFrom(const PhysicsSystem& system, std::span<const ColliderId> ids,
                      std::span<Ref<Collider>> buffer) {
  int written = 0;
  for (ColliderId id : ids) {
    // written grows only on a resolved id, so the results stay packed at the front: ids 4, 7 and 9
    // with 7 unresolved fill entries 0 and 1.
    if (Collider* collider = system.ColliderOf(id)) buffer[size_t(written++)] = collider;
  }
  return written;
}

int Physics::NameToLayer(World& world, std::string_view name) {
  return world.GetSystem<PhysicsSystem>().Layers().NameToLayer(name);
}

std::string_view Physics::LayerToName(World& world, int layer) {
  return world.GetSystem<PhysicsSystem>().Layers().LayerToName(layer);
}

uint32_t Physics::GetMask(World& world, std::initializer_list<std::string_view> names) {
  return world.GetSystem<PhysicsSystem>().Layers().GetMask(names);
}

void Physics::IgnoreLayerCollision(World& world, int a, int b, bool ignore) {
  // The scene stores whether layers collide while this call says whether they are ignored, hence
  // the negation here and in GetIgnoreLayerCollision.
  world.GetSystem<PhysicsSystem>().Scene().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(World& world, int a, int b) {
  // A layer outside the valid range reads as ignored, because LayersCollide answers false for it.
  return !world.GetSystem<PhysicsSystem>().Scene().LayersCollide(a, b);
}

}  // namespace engine
