/*
 * Works out an object's name and persistence, its own settings before its template's.
 */
#include "engine/data/ObjectPlan.h"

#include "engine/data/Template.h"

namespace engine {

std::string ObjectPlan::DeclaredName() const {
  if (props.name) return *props.name;
  if (nested) return nested->RootName();
  return "GameObject";
}

bool ObjectPlan::IsPersistent() const {
  // An explicit false wins over a template's true.
  if (props.persistent) return *props.persistent;
  return nested && nested->Root().IsPersistent();
}

}  // namespace engine
