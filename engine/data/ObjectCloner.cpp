/*
 * Copies an object tree in two steps: CopyTree makes the objects and components and records in
 * _copies which copy stands for which original, then CopyFields carries the field values over. The
 * order matters, as a field may refer to an object further on in the tree, whose copy must exist
 * by then. Each Clone starts the tables afresh and leaves them filled, so CopyOf answers for that
 * tree until the next call.
 */
#include "engine/data/ObjectCloner.h"

#include "engine/core/World.h"

namespace engine {

namespace {

// Writes references as slots of a table filled at write time with their targets in the
// copy; reading a slot back gives that target. Each field is written and read at once, so
// the table only has to live for the clone.
class RemapContext : public FieldContext {
 public:
  RemapContext(const std::unordered_map<const Object*, Object*>& copies, Log& log,
               const std::string& what)
      : _copies(copies), _log(log), _what(what) {}

  void Error(const std::string& pointer, const std::string& message) override {
    _log.Error("Copy of '{}': {}: {}", _what, pointer, message);
  }
  Json WriteReference(const Object* target, const TypeInfo&) override {
    auto it = _copies.find(target);
    // A target outside the tree, or a null one, has no entry and is kept as it is.
    Object* mapped = it != _copies.end() ? it->second : const_cast<Object*>(target);
    _targets.emplace_back(mapped);
    // The number is an index into _targets: the first reference written for a component becomes
    // {"$slot": 0}, the next {"$slot": 1}.
    return Json{{"$slot", _targets.size() - 1}};
  }
  Ref<Object> ResolveReference(const Json& value, const TypeInfo&, const std::string&) override {
    auto slot = value.find("$slot");
    return slot == value.end() ? Ref<Object>() : _targets.at(slot->get<size_t>());
  }
  int LayerFromName(const std::string&) override { return -1; }

 private:
  const std::unordered_map<const Object*, Object*>& _copies;
  Log& _log;
  std::string _what;
  std::vector<Ref<Object>> _targets;
};

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent) {
  _copies.clear();
  _components.clear();
  _objects.clear();
  auto batch = _world.DeferActivation();
  GameObject* copy = CopyTree(original, parent);
  if (!parent) {
    // CopyTree set the local pose, which means something else without the parent: local (1, 0, 0)
    // under an unturned, unscaled parent at (10, 0, 0) has to become (11, 0, 0).
    copy->GetTransform().SetPositionAndRotation(original.GetTransform().Position(),
                                                original.GetTransform().Rotation());
  }
  CopyFields();
  // Switched off last, so the copy's tree is whole while it is built.
  for (auto& [from, to] : _objects) to->SetActive(from->ActiveSelf());
  return copy;
}

Object* ObjectCloner::CopyOf(const Object* original) const {
  auto it = _copies.find(original);
  return it == _copies.end() ? nullptr : it->second;
}

GameObject* ObjectCloner::CopyTree(const GameObject& original, Transform* parent) {
  GameObject* copy = _world.CreateObject(original.Name(), parent);
  copy->SetTag(original.Tag());
  copy->SetLayer(original.Layer());
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  _copies[&original] = copy;
  _copies[&from] = &to;
  _objects.emplace_back(&original, copy);
  CopyComponents(original, *copy);
  for (Transform* child : from.Children()) CopyTree(child->GetGameObject(), &to);
  return copy;
}

void ObjectCloner::CopyComponents(const GameObject& original, GameObject& copy) {
  for (const auto& c : original.Components()) {
    // The copy got its Transform along with the object, and CopyTree has posed it. Components
    // waiting to be destroyed are not carried over.
    if (c.get() == &original.GetTransform() || c->IsDestroyQueued()) continue;
    std::unique_ptr<Object> made = c->GetType().Create();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) {
      _world.GetLog().Error("Copy of '{}': its {} cannot be made, so the copy goes without it",
                            original.Name(), c->GetType().Name());
      continue;
    }
    // Ownership passes to the unique_ptr on the next line; if `made` kept it too, the component
    // would be deleted twice.
    made.release();
    Component* added = copy.AddComponent(std::unique_ptr<Component>(component));
    if (!added) continue;
    added->SetEnabled(c->Enabled());
    _copies[c.get()] = added;
    _components.emplace_back(c.get(), added);
  }
}

void ObjectCloner::CopyFields() {
  for (auto& [from, to] : _components) {
    RemapContext ctx(_copies, _world.GetLog(), from->Name());
    // Cast to Object* before void*, as the address of a base can differ from that of the whole
    // component and void* can no longer correct it.
    const void* source = static_cast<const Object*>(from);
    void* target = static_cast<Object*>(to);
    for (const FieldInfo* field : from->GetType().AllFields()) {
      field->read(target, field->write(source, ctx), ctx, "/" + field->name);
    }
  }
}

}  // namespace engine
