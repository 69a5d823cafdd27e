/*
 * Turns live object trees into JSON in two passes. The first pass gives each object a path made of
 * names and fills two maps, object to path and path to object. The second walks the same trees and
 * writes objects, components and fields, looking references up in those maps through a
 * WriteContext. Indexing must be complete before writing starts, since a field may refer to an
 * object that comes later in the tree or under another root.
 */
#include "engine/data/DataWriter.h"

#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

// References as the loaders read them: assets by path, objects by their path in what is
// written, components by their object's path (with ":Type" when the field's type does not
// pick them out on their own).
class WriteContext : public FieldContext {
 public:
  WriteContext(DataWriter& writer, std::string what) : _writer(writer), _what(std::move(what)) {}

  void Error(const std::string& pointer, const std::string& message) override {
    ++_writer._errors;
    _writer._assets.GetWorld().GetLog().Error("Writing '{}': {}: {}", _what, pointer, message);
  }

  Json WriteReference(const Object* target, const TypeInfo& expected) override {
    if (auto* asset = dynamic_cast<const Asset*>(target)) return asset->AssetPath();
    auto* component = dynamic_cast<const Component*>(target);
    auto* object =
        component ? &component->GetGameObject() : dynamic_cast<const GameObject*>(target);
    // A component is looked up by the object that owns it, because the index holds objects and not
    // components.
    auto path = object ? _writer._pathOf.find(object) : _writer._pathOf.end();
    if (path == _writer._pathOf.end()) {
      Error("", "a reference to an object outside what is written is left out");
      return nullptr;
    }
    // Siblings may share a name: two "Door" objects under "Room" both get the path "Room/Door",
    // but the path leads back to the first one indexed. Writing it for the second would silently
    // point the reference at the wrong door.
    if (_writer._objectAt.at(path->second) != object) {
      Error("", "'" + path->second + "' names two objects; a reference to the second is left out");
      return nullptr;
    }
    // The bare path is enough when asking the object for the field's type gives this very
    // component. Otherwise, as for a field of a non-component type, the type name is added:
    // "Room/Lamp:Light".
    bool picksItself = component && expected.IsA(Component::StaticType()) &&
                       object->GetComponent(expected) == component;
    if (!component || picksItself) return path->second;
    return path->second + ":" + component->GetType().Name();
  }

  int LayerFromName(const std::string& name) override {
    return _writer._assets.Layers().NameToLayer(name);
  }

 private:
  DataWriter& _writer;
  std::string _what;
};

namespace {

// A named layer is written by name, such as "Ground", and one without a name by its number, such
// as 10.
Json LayerJson(int layer, LayerTable& names) {
  std::string_view name = names.LayerToName(layer);
  return name.empty() ? Json(layer) : Json(std::string(name));
}

}  // namespace

void DataWriter::IndexTree(const GameObject& object, const std::string& path) {
  _pathOf.emplace(&object, path);
  // emplace leaves an existing entry alone, so the first object with a path keeps it;
  // WriteReference relies on this to detect duplicates.
  _objectAt.emplace(path, &object);
  for (Transform* child : object.GetTransform().Children()) {
    IndexTree(child->GetGameObject(), path + "/" + child->GetGameObject().Name());
  }
}

Json DataWriter::WriteObject(const GameObject& root) {
  _pathOf.clear();
  _objectAt.clear();
  IndexTree(root, root.Name());
  WriteContext ctx(*this, root.Name());
  return WriteTree(root, ctx);
}

Json DataWriter::WriteScene(const std::vector<GameObject*>& roots) {
  _pathOf.clear();
  _objectAt.clear();
  // All roots are indexed before the first is written, so references between roots resolve in both
  // directions.
  for (const GameObject* root : roots) IndexTree(*root, root->Name());
  Json objects = Json::array();
  for (const GameObject* root : roots) {
    WriteContext ctx(*this, root->Name());
    objects.push_back(WriteTree(*root, ctx));
  }
  return Json{{"objects", std::move(objects)}};
}

Json DataWriter::WriteTree(const GameObject& object, FieldContext& ctx) {
  const Transform& t = object.GetTransform();
  Json out;
  out["name"] = object.Name();
  // Values equal to the defaults tested here are left out, which keeps files short: an untagged,
  // active object on layer 0 with an identity transform gives little more than its name.
  if (object.Tag() != "Untagged") out["tag"] = object.Tag();
  if (object.Layer() != 0) out["layer"] = LayerJson(object.Layer(), _assets.Layers());
  if (!object.ActiveSelf()) out["active"] = false;
  if (!t.Parent() && object.Scene() == kPersistentScene) out["persistent"] = true;
  if (t.LocalPosition() != Vec3(0))
    out["position"] = FieldCodec<Vec3>::Write(t.LocalPosition(), ctx);
  if (t.LocalRotation() != Quat(1, 0, 0, 0)) {
    out["rotation"] = FieldCodec<Quat>::Write(t.LocalRotation(), ctx);
  }
  if (t.LocalScale() != Vec3(1)) out["scale"] = FieldCodec<Vec3>::Write(t.LocalScale(), ctx);
  Json components = WriteComponents(object, ctx);
  if (!components.empty()) out["components"] = std::move(components);
  if (t.ChildCount() > 0) {
    Json children = Json::array();
    for (Transform* child : t.Children())
      children.push_back(WriteTree(child->GetGameObject(), ctx));
    out["children"] = std::move(children);
  }
  return out;
}

Json DataWriter::WriteComponents(const GameObject& object, FieldContext& ctx) {
  Json list = Json::array();
  for (const auto& c : object.Components()) {
    // The transform is skipped because WriteTree has already put its pose on the object itself.
    if (c.get() == &object.GetTransform() || c->IsDestroyQueued()) continue;
    Json entry;
    entry["type"] = c->GetType().Name();
    if (!c->Enabled()) entry["enabled"] = false;
    // The field writers take an untyped pointer, so the address must be that of the Object base
    // before the type is lost.
    const void* owner = static_cast<const Object*>(c.get());
    for (const FieldInfo* field : c->GetType().AllFields()) {
      entry[field->name] = field->write(owner, ctx);
    }
    list.push_back(std::move(entry));
  }
  return list;
}

bool DataWriter::Save(const Json& document, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // With the replace handler, text that is not valid UTF-8 gets replacement characters; the
  // default handler would throw.
  out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  if (out) return true;
  ++_errors;
  _assets.GetWorld().GetLog().Error("Cannot write '{}'", file.generic_string());
  return false;
}

}  // namespace engine
