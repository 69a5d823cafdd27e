/*
 * Answers what a template's root carries, builds instances through PlanBuilder and takes in the
 * loader's compiled plan.
 */
#include "engine/data/Template.h"

#include "engine/data/PlanBuilder.h"
#include "engine/data/ObjectBudget.h"

namespace engine {

SKEETER_REGISTER(Template) {}

bool Template::RootHasComponent(const TypeInfo& type) const {
  for (const ComponentPlan& c : _root.components) {
    if (c.type && c.type->IsA(type)) return true;
  }
  // A virtual call, so a nested model can answer in its own way.
  return _root.nested && _root.nested->RootHasComponent(type);
}

GameObject* Template::Build(Transform* parent) const {
  return PlanBuilder::BuildTemplate(*this, parent);
}

void Template::SetPlan(std::shared_ptr<const Json> document, ObjectPlan root) {
  // Held as long as the plan, whose fields point into it.
  _document = std::move(document);
  _root = std::move(root);
  _objectCount = ObjectBudget::Count(_root);
}

}  // namespace engine
