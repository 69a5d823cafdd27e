/*
 * Makes new instances from templates or from live objects, and places them before they wake. Each
 * path holds a deferral batch from before the first object is made until the function returns, so
 * the final pose and parent are already set when activation runs. Templates are also checked
 * against the object budget first; the paths that copy live objects make no such check here.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/LoadContext.h"
#include "engine/data/ObjectBudget.h"
#include "engine/data/ObjectCloner.h"
#include "engine/data/PlanBuilder.h"

namespace engine {

namespace {

// Runs after the object has its parent, since these are world values. Position and rotation are
// independent: one that is not given keeps the pose the object was built with.
void Place(GameObject& object, const Placement& where) {
  Transform& t = object.GetTransform();
  if (where.position) t.SetPosition(*where.position);
  if (where.rotation) t.SetRotation(*where.rotation);
}

// Whether an instance fits the object budget; one error the first time it does not.
bool FitsBudget(const Template& original) {
  AssetDatabase& assets = original.Assets();
  std::string over = ObjectBudget(assets.GetLimits().objects).Check(original.Root());
  if (over.empty()) return true;
  // The flag is kept on the template, so spawning it repeatedly logs one error while each attempt
  // still fails.
  if (!original.BudgetReported()) {
    LoadContext(assets, original.AssetPath()).Error("", "not instantiated: it " + over);
    original.MarkBudgetReported();
  }
  return false;
}

}  // namespace

GameObject* Instantiate(const Template& original, const Placement& where) {
  if (!FitsBudget(original)) return nullptr;
  World& world = original.Assets().GetWorld();
  auto batch = world.DeferActivation();
  GameObject* root = original.Build(where.parent);
  if (!root) return nullptr;
  Place(*root, where);
  // Persistence is applied to roots; an instance made under a parent is not marked.
  if (!where.parent && original.Root().IsPersistent()) {
    world.MarkPersistent(root);
  }
  return root;
}

// Both values count as given here, so even a zero position replaces the template's own.
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
  return Instantiate(original, Placement{parent, position, rotation});
}

GameObject* Instantiate(const GameObject& original, const Placement& where) {
  World& world = original.GetWorld();
  auto batch = world.DeferActivation();
  GameObject* copy = ObjectCloner(world).Clone(original, where.parent);
  Place(*copy, where);
  return copy;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent) {
  return Instantiate(original, Placement{parent, position, rotation});
}

Component* InstantiateComponent(const Component& original, const Placement& where) {
  World& world = original.GetWorld();
  auto batch = world.DeferActivation();
  ObjectCloner cloner(world);
  GameObject* copy = cloner.Clone(original.GetGameObject(), where.parent);
  Place(*copy, where);
  // The cloner remembers which copy belongs to which original, which finds the right component
  // even when the object has several of one type.
  return static_cast<Component*>(cloner.CopyOf(&original));
}

}  // namespace engine
