#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ObjectPaths.h"
#include "engine/data/ObjectPlan.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;
class Transform;
class World;

// Builds live objects from the plans of one file in two passes: first every object and
// component, then the field values and overrides, so references may point anywhere in the
// file. Run it inside World::DeferActivation() so nothing wakes before it is wired.
// A template placed by the file is wired with it: a path the template does not hold is
// looked up in the file (a HUD template's buttons call the scene's player).
class PlanBuilder {
 public:
  PlanBuilder(World& world, LoadContext& ctx);
  ~PlanBuilder();

  // Pass one, for each root of the file.
  GameObject* CreateRoot(const ObjectPlan& plan, Transform* parent);
  // Pass two, once every root is made.
  void Wire();

  // One whole template instance (both passes); its errors are reported at its first build.
  static GameObject* BuildTemplate(const Template& original, Transform* parent);

 private:
  GameObject* CreateTree(const ObjectPlan& plan, Transform* parent, const std::string& path);
  GameObject* CreateInstance(const ObjectPlan& plan, Transform* parent, const std::string& path);
  GameObject* BuildPlaced(const Template& original, Transform* parent);
  void CreateChildren(GameObject& object, const ObjectPlan& plan, const std::string& path);
  void AddComponents(GameObject& object, const std::vector<ComponentPlan>& plans);
  void ApplyProps(GameObject& object, const ObjectProps& props);
  void ReadFields(Component& component, const ComponentPlan& plan);
  void ApplyOverride(GameObject& instance, const OverridePlan& plan);
  void SpreadModelLayer(GameObject& root, const ObjectProps& props, Transform* parent);
  static void SetLayerOfTree(Transform& top, int layer);

  World& _world;
  LoadContext& _ctx;
  ObjectPaths _paths;
  std::vector<std::pair<Component*, const ComponentPlan*>> _fields;
  std::vector<std::pair<GameObject*, const OverridePlan*>> _overrides;
  // Templates placed by this file, wired first in Wire().
  struct Placed {
    const Template* original;
    std::unique_ptr<LoadContext> ctx;
    std::unique_ptr<PlanBuilder> builder;
  };
  std::vector<Placed> _placed;
};

}  // namespace engine
