/*
 * Turns parsed JSON into trees of object plans and gathers problems in the LoadContext instead of
 * stopping at the first. A template's root and a scene's roots both go through CompileObject,
 * which recurses through CompileChildren and hands the other keys to the settings, component,
 * nested template and override steps. The string p passed along points to the value in the
 * document, and errors and plans carry it. Object settings are decoded here, but component fields
 * are only matched to their FieldInfo and keep the address of their JSON value, so the document
 * must outlive the plans.
 */
#include "engine/data/PlanCompiler.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Template.h"

namespace engine {

namespace {

// These two lists serve only the error messages. The accepted keys are decided by the comparisons
// in CompileProp, CompileObject and CompileOverride, so a new key has to be added in both places.
constexpr const char* kObjectKeys =
    "name, tag, layer, active, persistent, position, rotation, scale, components, children, "
    "template, model, overrides";
constexpr const char* kOverrideKeys =
    "name, tag, layer, active, position, rotation, scale, components";

// Reads into a temporary first, so a value that fails to decode leaves the setting unset, the same
// as if the key were absent.
template <class T>
void ReadOptional(std::optional<T>& out, const Json& v, FieldContext& ctx, const std::string& p) {
  T value{};
  if (FieldCodec<T>::Read(value, v, ctx, p)) out = std::move(value);
}

}  // namespace

// A root that is not an object gives an empty plan, so only the error in the context tells the
// caller that it failed.
ObjectPlan PlanCompiler::CompileTemplate(const Json& root) {
  std::optional<ObjectPlan> plan = CompileObject(root, "", 0, true);
  return plan ? std::move(*plan) : ObjectPlan{};
}

std::optional<std::vector<ObjectPlan>> PlanCompiler::CompileScene(const Json& document) {
  if (!document.is_object()) {
    _ctx.Error("",
               "expected a scene {\"objects\": [...]}, found " + detail::TypeNameOfJson(document));
    return std::nullopt;
  }
  for (auto& [key, value] : document.items()) {
    if (key != "objects") _ctx.Error(PointerTo("", key), "unknown key '" + key + "' (objects)");
  }
  auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) {
    _ctx.Error(objects == document.end() ? "" : "/objects",
               "a scene needs a list of root objects as \"objects\"");
    return std::nullopt;
  }
  std::vector<ObjectPlan> roots;
  for (size_t i = 0; i < objects->size(); ++i) {
    // A root that fails is skipped, so if /objects/0 is a number, /objects/1 becomes roots[0]. The
    // pointer in each plan still gives the file's index.
    if (auto plan = CompileObject((*objects)[i], PointerTo("/objects", i), 0, true)) {
      roots.push_back(std::move(*plan));
    }
  }
  return roots;
}

// Gives nothing only when the value is not an object. Checks that depend on several keys wait
// until the loop has seen them all.
std::optional<ObjectPlan> PlanCompiler::CompileObject(const Json& j, const std::string& p,
                                                      int depth, bool isRoot) {
  if (!j.is_object()) {
    _ctx.Error(p, "expected an object {\"name\", \"components\", \"children\", ...}, found " +
                      detail::TypeNameOfJson(j));
    return std::nullopt;
  }
  ObjectPlan plan;
  plan.pointer = p;
  for (auto& [key, value] : j.items()) {
    std::string kp = PointerTo(p, key);
    // CompileProp answers true for any key it knows, even when the value was bad, so a bad value
    // is not reported again as an unknown key.
    if (CompileProp(plan.props, key, value, kp)) continue;
    if (key == "components") {
      plan.components = CompileComponents(value, kp);
    } else if (key == "children") {
      CompileChildren(plan, value, kp, depth);
    } else if (key == "template" || key == "model") {
      CompileNested(plan, key, value, kp);
    } else if (key != "overrides") {
      // The overrides key gets no error here because it is handled below, once the nested template
      // is known.
      _ctx.Error(kp, fmt::format("unknown key '{}' ({})", key, kObjectKeys));
    }
  }
  // Tests whether the key was given, not its value, so "persistent": false on a child is an error
  // too.
  if (plan.props.persistent && !isRoot) {
    _ctx.Error(PointerTo(p, "persistent"), "only root objects can be persistent");
    plan.props.persistent.reset();
  }
  if (j.contains("template") && j.contains("model")) {
    _ctx.Error(p, "an object is an instance of a \"template\" or of a \"model\", not both");
  }
  if (auto overrides = j.find("overrides"); overrides != j.end()) {
    if (!j.contains("template") && !j.contains("model")) {
      _ctx.Error(PointerTo(p, "overrides"), "overrides need a \"template\" or \"model\" to change");
    } else if (plan.nested) {
      // Reached only with a loaded template. If the load gave null, the overrides are left out
      // with no further error.
      plan.overrides = CompileOverrides(*overrides, PointerTo(p, "overrides"));
    }
  }
  return plan;
}

void PlanCompiler::CompileNested(ObjectPlan& plan, const std::string& key, const Json& value,
                                 const std::string& p) {
  const bool model = key == "model";
  if (!value.is_string()) {
    _ctx.Error(p, fmt::format("expected the asset path of a {}, found {}", key,
                              detail::TypeNameOfJson(value)));
    return;
  }
  const Template* nested = _assets.LoadNestedTemplate(value.get<std::string>(), _ctx, p);
  // A template of the wrong kind is an error but still goes into the plan, so its overrides are
  // compiled and checked as well.
  if (nested && nested->IsModel() != model) {
    _ctx.Error(p, fmt::format("'{}' is {}; give it as \"{}\"", value.get<std::string>(),
                              model ? "an object template, not a model" : "a model",
                              model ? "template" : "model"));
  }
  plan.nested = nested;
}

void PlanCompiler::CompileChildren(ObjectPlan& plan, const Json& j, const std::string& p,
                                   int depth) {
  if (!j.is_array()) {
    _ctx.Error(p, "expected a list of objects, found " + detail::TypeNameOfJson(j));
    return;
  }
  // The root has depth 0, so a parent at depth 99 may have children (99 + 1 is not above 100),
  // while one at depth 100 may have only an empty list. Stopping here bounds the recursion between
  // this method and CompileObject.
  if (depth + 1 > kMaxDepth && !j.empty()) {
    _ctx.Error(p, fmt::format("objects nest deeper than {} levels", kMaxDepth));
    return;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (auto child = CompileObject(j[i], PointerTo(p, i), depth + 1, false)) {
      plan.children.push_back(std::move(*child));
    }
  }
}

bool PlanCompiler::CompileProp(ObjectProps& props, const std::string& key, const Json& v,
                               const std::string& p) {
  if (key == "name") {
    ReadOptional(props.name, v, _ctx, p);
    if (props.name) WarnOfPathCharacters(*props.name, p);
  } else if (key == "tag") {
    ReadOptional(props.tag, v, _ctx, p);
  } else if (key == "layer") {
    CompileLayer(props, v, p);
  } else if (key == "active") {
    ReadOptional(props.active, v, _ctx, p);
  } else if (key == "persistent") {
    ReadOptional(props.persistent, v, _ctx, p);
  } else if (key == "position") {
    ReadOptional(props.position, v, _ctx, p);
  } else if (key == "rotation") {
    ReadOptional(props.rotation, v, _ctx, p);
  } else if (key == "scale") {
    ReadOptional(props.scale, v, _ctx, p);
  } else {
    return false;
  }
  return true;
}

// Paths name objects as "Room/Lamp" and components as "Room/Lamp:Light", so no path can
// reach an object whose own name holds either character.
void PlanCompiler::WarnOfPathCharacters(const std::string& name, const std::string& p) {
  // Stops at the first character found, so a name such as A/B:C gets one warning, about the slash.
  // The name itself is kept.
  for (char c : {'/', ':'}) {
    if (name.find(c) == std::string::npos) continue;
    _ctx.Warning(p, fmt::format("the name '{}' holds '{}', which object paths use {}; no path "
                                "can name this object",
                                name, c, c == '/' ? "between names" : "before a component type"));
    return;
  }
}

void PlanCompiler::CompileLayer(ObjectProps& props, const Json& v, const std::string& p) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // An unsigned value too large for long long turns negative here, 18446744073709551615 becoming
    // -1, and so fails the range test. The error prints the original through dump() rather than n.
    long long n = v.get<long long>();
    if (n >= 0 && n < LayerTable::kLayerCount) {
      props.layer = static_cast<int>(n);
    } else {
      _ctx.Error(p, fmt::format("layer {} is outside 0..31", v.dump()));
    }
  } else if (v.is_string()) {
    int n = _ctx.LayerFromName(v.get<std::string>());
    if (n >= 0) {
      props.layer = n;
    } else {
      _ctx.Error(p, "unknown layer '" + v.get<std::string>() + "'");
    }
  } else {
    // Numbers written with a fraction end here too: 3.0 is stored as floating point, so it is
    // refused even though it is whole.
    _ctx.Error(p,
               "expected a layer number 0..31 or a layer name, found " + detail::TypeNameOfJson(v));
  }
}

std::vector<ComponentPlan> PlanCompiler::CompileComponents(const Json& j, const std::string& p) {
  std::vector<ComponentPlan> out;
  if (!j.is_array()) {
    _ctx.Error(p, "expected a list of components, found " + detail::TypeNameOfJson(j));
    return out;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (auto c = CompileComponent(j[i], PointerTo(p, i))) out.push_back(std::move(*c));
  }
  return out;
}

std::optional<ComponentPlan> PlanCompiler::CompileComponent(const Json& j, const std::string& p) {
  if (!j.is_object()) {
    _ctx.Error(p,
               "expected a component {\"type\": ..., fields}, found " + detail::TypeNameOfJson(j));
    return std::nullopt;
  }
  auto typeName = j.find("type");
  if (typeName == j.end()) {
    _ctx.Error(p, "a component needs a \"type\"");
    return std::nullopt;
  }
  ComponentPlan plan;
  plan.type = ComponentType(*typeName, PointerTo(p, "type"), true);
  // Without a type there is no field list to check against, so the whole component is dropped.
  if (!plan.type) return std::nullopt;
  plan.pointer = p;
  CompileFields(plan, j, p, true);
  return plan;
}

// Looks up a type by name and gives null after reporting why it cannot be used. toAdd is true for
// a component to be created and false for one being overridden, which may therefore name a type
// that cannot be created, such as an abstract one.
const TypeInfo* PlanCompiler::ComponentType(const Json& name, const std::string& p, bool toAdd) {
  if (!name.is_string()) {
    _ctx.Error(p, "expected the name of a component type, found " + detail::TypeNameOfJson(name));
    return nullptr;
  }
  const std::string& text = name.get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Instance().Find(text);
  if (!type) {
    _ctx.Error(p, "unknown component type '" + text + "'");
  } else if (!type->IsA(Component::StaticType())) {
    _ctx.Error(p, "'" + text + "' is not a component type");
  } else if (type == &Transform::StaticType()) {
    _ctx.Error(p, "every object has its Transform: give position, rotation and scale instead");
  } else if (toAdd && !type->CanCreate()) {
    _ctx.Error(p, "'" + text + "' cannot be made from data (abstract, or no default constructor)");
  } else {
    return type;
  }
  return nullptr;
}

void PlanCompiler::CompileFields(ComponentPlan& plan, const Json& j, const std::string& p,
                                 bool typeKeyNamesType) {
  for (auto& [key, value] : j.items()) {
    std::string kp = PointerTo(p, key);
    // "type" names the component itself, so a field of that name is never read from it.
    if (typeKeyNamesType && key == "type") continue;
    // The type's own fields come first, so a type that declares a field called enabled receives
    // the value there and plan.enabled stays unset.
    const FieldInfo* field = plan.type->FindField(key);
    if (field) {
      plan.fields.push_back({field, &value, kp});
    } else if (key == "enabled") {
      ReadOptional(plan.enabled, value, _ctx, kp);
    } else {
      _ctx.Error(kp, fmt::format("{} has no field '{}' (fields: {})", plan.type->Name(), key,
                                 FieldNamesOf(*plan.type)));
    }
  }
}

std::vector<OverridePlan> PlanCompiler::CompileOverrides(const Json& j, const std::string& p) {
  std::vector<OverridePlan> out;
  if (!j.is_object()) {
    _ctx.Error(p, "expected an object of paths inside the template instance, found " +
                      detail::TypeNameOfJson(j));
    return out;
  }
  for (auto& [path, spec] : j.items()) {
    if (auto o = CompileOverride(path, spec, PointerTo(p, path))) out.push_back(std::move(*o));
  }
  return out;
}

std::optional<OverridePlan> PlanCompiler::CompileOverride(const std::string& path, const Json& j,
                                                          const std::string& p) {
  if (!j.is_object()) {
    _ctx.Error(p, "expected an object of changes, found " + detail::TypeNameOfJson(j));
    return std::nullopt;
  }
  OverridePlan o;
  // "." and an empty key both give the empty path.
  o.path = path == "." ? "" : path;
  o.pointer = p;
  for (auto& [key, value] : j.items()) {
    std::string kp = PointerTo(p, key);
    // Has to come before CompileProp, which would accept the key.
    if (key == "persistent") {
      _ctx.Error(kp, "persistent belongs on the instance, not in its overrides");
    } else if (CompileProp(o.props, key, value, kp)) {
      continue;
    } else if (key == "components") {
      o.components = CompileComponentOverrides(value, kp);
    } else {
      _ctx.Error(kp, fmt::format("unknown key '{}' in an override ({})", key, kOverrideKeys));
    }
  }
  return o;
}

// Here components are an object keyed by type name, such as {"Light": {"range": 5}}, rather than a
// list of objects with a "type" key. An entry whose type or fields value is bad is skipped and the
// others still compile.
std::vector<ComponentPlan> PlanCompiler::CompileComponentOverrides(const Json& j,
                                                                   const std::string& p) {
  std::vector<ComponentPlan> out;
  if (!j.is_object()) {
    _ctx.Error(p, "expected an object of component types and their fields, found " +
                      detail::TypeNameOfJson(j));
    return out;
  }
  for (auto& [typeName, fields] : j.items()) {
    std::string kp = PointerTo(p, typeName);
    ComponentPlan plan;
    plan.type = ComponentType(Json(typeName), kp, false);
    if (!plan.type) continue;
    if (!fields.is_object()) {
      _ctx.Error(kp, "expected an object of fields, found " + detail::TypeNameOfJson(fields));
      continue;
    }
    plan.pointer = kp;
    // False because the key already names the type, so a "type" entry here is looked up as an
    // ordinary field.
    CompileFields(plan, fields, kp, false);
    out.push_back(std::move(plan));
  }
  return out;
}

}  // namespace engine
