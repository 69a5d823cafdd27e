/*
 * Implements the parts of a scene object that report to its World or go through its Transform.
 * State is changed first and the world told afterwards, so its callbacks see the new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

const TypeInfo& GameObject::StaticType() {
  static const TypeInfo& info = TypeRegistry::Instance().Add("GameObject", &Object::StaticType());
  return info;
}

// The range matches the 32 bits of a LayerMask.
void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    _world.GetLog().Error("Layer {} of '{}' is outside 0..31; kept {}", layer, _name, _layer);
    return;
  }
  _layer = layer;
}

void GameObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  _activeSelf = active;
  _world.OnActiveChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // The refused component is destroyed on return, as the parameter owns it.
  if (_leaving) {
    _world.GetLog().Error("Cannot add a component to '{}' while it is being destroyed", _name);
    return nullptr;
  }
  Component* c = component.get();
  // Owner and list entry must be in place before OnComponentAdded, so that code run from there can
  // reach the object and its other components.
  c->_gameObject = this;
  _components.push_back(std::move(component));
  _world.OnComponentAdded(*c);
  return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : _components) {
    if (!c->_leaving && c->GetType().IsA(type)) return c.get();
  }
  return nullptr;
}

// An unregistered type name gives null, just like a missing component.
Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  return type ? GetComponent(*type) : nullptr;
}

size_t GameObject::ChildCount() const {
  return _transform->ChildCount();
}

GameObject& GameObject::ChildAt(size_t index) const {
  return _transform->GetChild(index)->GetGameObject();
}

// Null for a root, which ends the walk in GetComponentInParent.
GameObject* GameObject::ParentObject() const {
  Transform* p = _transform->Parent();
  return p ? &p->GetGameObject() : nullptr;
}

}  // namespace engine
