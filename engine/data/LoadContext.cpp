/*
 * Turns the reference strings of a data file into live assets or objects, and sends the problems
 * found while loading to the world's log. A string that names an asset goes to the asset database;
 * any other is looked up as a path in the ObjectPaths given by SetPaths, and a component is then
 * picked from the object found if one is asked for. An object reference that fails is reported
 * with its JSON pointer and comes back empty, so the caller carries on without it.
 */
#include "engine/data/LoadContext.h"

#include <fmt/format.h>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectPaths.h"

namespace engine {

LoadContext::LoadContext(AssetDatabase& assets, std::string file)
    : _assets(assets), _file(std::move(file)) {}

void LoadContext::Error(const std::string& pointer, const std::string& message) {
  // Counted before the quiet test, so ErrorCount() includes errors that are not logged, while the
  // database's own count leaves them out.
  ++_errors;
  if (_quiet) return;
  _assets.CountError();
  if (pointer.empty()) {
    _assets.GetWorld().GetLog().Error("{}: {}", _file, message);
  } else {
    _assets.GetWorld().GetLog().Error("{}: {}: {}", _file, pointer, message);
  }
}

void LoadContext::Warning(const std::string& pointer, const std::string& message) {
  if (_quiet) return;
  if (pointer.empty()) {
    _assets.GetWorld().GetLog().Warning("{}: {}", _file, message);
  } else {
    _assets.GetWorld().GetLog().Warning("{}: {}: {}", _file, pointer, message);
  }
}

namespace {

// Whether a reference in data names an asset (by its path) rather than an object.
bool IsAssetReference(const std::string& text, const TypeInfo& expected) {
  if (expected.IsA(Asset::StaticType())) return true;
  // A reference that may name anything (a call's target or argument) names an asset by its
  // file name.
  return &expected == &Object::StaticType() && text.ends_with(".json");
}

}  // namespace

std::string FieldNamesOf(const TypeInfo& type) {
  std::string out;
  for (const FieldInfo* f : type.AllFields()) out += (out.empty() ? "" : ", ") + f->name;
  return out.empty() ? "none" : out;
}

Ref<Object> LoadContext::ResolveReference(const Json& value, const TypeInfo& expected,
                                          const std::string& pointer) {
  // Null is an error here too, just like a number or a list.
  if (!value.is_string()) {
    Error(pointer, expected.IsA(Asset::StaticType())
                       ? "expected the path of a " + expected.Name() + " asset, found " +
                             detail::TypeNameOfJson(value)
                       : "expected the path of an object (\"Root/Child\" or "
                         "\"Root/Child:Component\"), found " +
                             detail::TypeNameOfJson(value));
    return {};
  }
  const std::string text = value.get<std::string>();
  if (IsAssetReference(text, expected)) {
    return Ref<Object>(_assets.LoadReferenced(text, *this, pointer).Get());
  }
  return ResolveObject(text, expected, pointer);
}

Ref<Object> LoadContext::ResolveObject(const std::string& text, const TypeInfo& expected,
                                       const std::string& pointer) {
  if (!_paths) {
    Error(pointer, "a data asset cannot refer to the scene object '" + text + "'");
    return {};
  }
  // The last colon splits the text: "Room/Lamp:Light" gives the path "Room/Lamp" and the type
  // "Light", and "a:b:Light" gives "a:b" and "Light".
  size_t colon = text.rfind(':');
  std::string path = colon == std::string::npos ? text : text.substr(0, colon);
  GameObject* object = _paths->Find(path);
  if (!object) {
    Error(pointer, "no object '" + path + "' in this file");
    return {};
  }
  if (colon != std::string::npos) {
    const std::string typeName = text.substr(colon + 1);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->IsA(Component::StaticType())) {
      Error(pointer, "unknown component type '" + typeName + "'");
      return {};
    }
    return ComponentOf(*object, path, *type, pointer);
  }
  // With no colon, the expected type picks the component: "Room/Lamp" read where a Light is
  // expected gives the Light on that object.
  if (expected.IsA(Component::StaticType())) return ComponentOf(*object, path, expected, pointer);
  // The first test compares addresses, so it accepts Object itself and not the types derived from
  // it.
  if (&expected == &Object::StaticType() || expected.IsA(GameObject::StaticType())) {
    return Ref<Object>(object);
  }
  Error(pointer, "'" + path + "' is an object; a " + expected.Name() + " is expected here");
  return {};
}

Ref<Object> LoadContext::ComponentOf(GameObject& object, const std::string& path,
                                     const TypeInfo& type, const std::string& pointer) {
  Component* c = object.GetComponent(type);
  // The error does not end the call; the null component becomes an empty reference.
  if (!c) Error(pointer, fmt::format("'{}' has no {} component", path, type.Name()));
  return Ref<Object>(c);
}

Json LoadContext::WriteReference(const Object* target, const TypeInfo&) {
  if (auto* asset = dynamic_cast<const Asset*>(target)) return asset->AssetPath();
  return nullptr;
}

int LoadContext::LayerFromName(const std::string& name) {
  // An unknown name gives -1 without an error, so the caller has to test for it.
  return _assets.Layers().NameToLayer(name);
}

}  // namespace engine
