#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/ObjectPlan.h"

namespace engine {

class AssetDatabase;
class LoadContext;

// Turns the JSON of a scene or template file into plans, reporting what is wrong with its
// shape, component types, field names, layers and nested templates. What is wrong is left
// out (with its error); the rest of the file still makes its plan.
class PlanCompiler {
 public:
  // Objects nested deeper than this are an error (and would exhaust the stack).
  static constexpr int kMaxDepth = 100;

  PlanCompiler(AssetDatabase& assets, LoadContext& ctx) : _assets(assets), _ctx(ctx) {}

  // The root object of a template file.
  ObjectPlan CompileTemplate(const Json& root);
  // The roots of a scene file {"objects": [...]}; nothing when the file is not of that shape.
  std::optional<std::vector<ObjectPlan>> CompileScene(const Json& document);

 private:
  std::optional<ObjectPlan> CompileObject(const Json& j, const std::string& p, int depth,
                                          bool isRoot);
  // "template" or "model": the object is an instance of that file.
  void CompileNested(ObjectPlan& plan, const std::string& key, const Json& value,
                     const std::string& p);
  void CompileChildren(ObjectPlan& plan, const Json& j, const std::string& p, int depth);
  // False when `key` is not one of an object's own settings.
  bool CompileProp(ObjectProps& props, const std::string& key, const Json& v, const std::string& p);
  void WarnOfPathCharacters(const std::string& name, const std::string& p);
  void CompileLayer(ObjectProps& props, const Json& v, const std::string& p);
  std::vector<ComponentPlan> CompileComponents(const Json& j, const std::string& p);
  std::optional<ComponentPlan> CompileComponent(const Json& j, const std::string& p);
  void CompileFields(ComponentPlan& plan, const Json& j, const std::string& p,
                     bool typeKeyNamesType);
  const TypeInfo* ComponentType(const Json& name, const std::string& p, bool toAdd);
  std::vector<OverridePlan> CompileOverrides(const Json& j, const std::string& p);
  std::optional<OverridePlan> CompileOverride(const std::string& path, const Json& j,
                                              const std::string& p);
  std::vector<ComponentPlan> CompileComponentOverrides(const Json& j, const std::string& p);

  AssetDatabase& _assets;
  LoadContext& _ctx;
};

}  // namespace engine
