#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Math.h"

namespace engine {

class Template;
class TypeInfo;

// What a scene or template file says, checked once at load: shapes, component types, field
// names, layers and nested templates. Field values stay JSON (they hold references, which
// only resolve against the objects being built) and are read at each build.

// An object's own settings as the file gives them; unset ones keep what the object has.
struct ObjectProps {
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<bool> persistent;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
};

struct FieldPlan {
  const FieldInfo* field = nullptr;
  const Json* value = nullptr;  // inside the document the plan keeps alive
  std::string pointer;
};

struct ComponentPlan {
  const TypeInfo* type = nullptr;
  std::optional<bool> enabled;
  std::vector<FieldPlan> fields;
  std::string pointer;
};

// Changes a file makes to the object at `path` below a template instance's root ("" is the
// root itself).
struct OverridePlan {
  std::string path;
  std::string pointer;
  ObjectProps props;
  std::vector<ComponentPlan> components;  // fields set on components the instance has
};

struct ObjectPlan {
  std::string pointer;
  ObjectProps props;
  std::vector<ComponentPlan> components;
  std::vector<ObjectPlan> children;
  // Set when this object is an instance of a template; its components and children are then
  // added to the instance's root.
  const Template* nested = nullptr;
  std::vector<OverridePlan> overrides;

  // The name paths in the file use for it.
  std::string DeclaredName() const;
  // Whether it survives scene loads when it is a root: its own flag, else its template's.
  bool IsPersistent() const;
};

struct ScenePlan {
  std::shared_ptr<const Json> document;
  std::vector<ObjectPlan> roots;
};

}  // namespace engine
