/*
 * Declares the scene object that owns its components, and the typed searches over it, its
 * descendants and its ancestors. The template searches match by dynamic_cast, the non-template
 * ones by TypeInfo, and both pass over components marked as leaving. Searches downwards share
 * VisitTree, while the upward one follows ParentObject. The pointers they return are borrowed: the
 * object keeps ownership through its component list.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class TypeInfo;
class World;

// Scenes the world keeps objects in; objects marked to survive scene loads live in their own.
using SceneId = int;
inline constexpr SceneId kPersistentScene = -1;

// A scene object: name, tag, layer, active flag, a transform and components.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  World& GetWorld() const { return _world; }
  // Dereferences a pointer that starts out null, so it may be called only once the transform has
  // been set.
  Transform& GetTransform() const { return *_transform; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyQueued() const { return _destroyQueued; }

  SceneId Scene() const { return _scene; }

  // Adds a component; on an active object its Awake and OnEnable run at once.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    // The cast needs no check: the result is either the T made here or null when the component was
    // refused.
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class World;
  friend class Transform;

  // Depth-first walk behind the InChildren searches: an object's own components come first, then
  // each child's subtree. visit returns true to stop the whole walk, and VisitTree then returns
  // true as well. It must not add components to the object being walked, as that could invalidate
  // the loop over its list.
  template <class T, class Visit>
  bool VisitTree(bool includeInactive, Visit&& visit) const;
  size_t ChildCount() const;
  GameObject& ChildAt(size_t index) const;
  GameObject* ParentObject() const;

  World& _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  // The object's own switch, set by SetActive. The searches test _activeInHierarchy instead, which
  // starts out false even though this one starts out true.
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  // Separate from _leaving: a queued object still accepts new components, and AddComponent refuses
  // them only once _leaving is set.
  bool _destroyQueued = false;
  bool _leaving = false;  // being freed in this sweep
  SceneId _scene = 0;
  size_t _slot = 0;  // index in the world's object table
  Transform* _transform = nullptr;
  // In the order added, which decides which component GetComponent returns when several match.
  // Growing the list moves only the owning pointers, so a Component* handed out earlier stays
  // valid.
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine

namespace engine {

// Defined after GameObject because it needs the complete class. AddComponent sets _gameObject only
// after the component is built, so this can't be used in a component's constructor.
template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : _components) {
    if (c->_leaving) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : _components) {
    if (c->_leaving) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class Visit>
bool GameObject::VisitTree(bool includeInactive, Visit&& visit) const {
  // An inactive object cuts off its whole subtree, not just its own components.
  if (!includeInactive && !_activeInHierarchy) return false;
  for (auto& c : _components) {
    if (c->_leaving) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      if (visit(t)) return true;
    }
  }
  for (size_t i = 0, n = ChildCount(); i < n; ++i) {
    // visit is passed on as an lvalue, without forwarding, so the one visitor and its captured
    // state serve every child.
    if (ChildAt(i).template VisitTree<T>(includeInactive, visit)) return true;
  }
  return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitTree<T>(includeInactive, [&](T* t) {
    found = t;
    // Stops at the first match, whereas GetComponentsInChildren returns false here to go on
    // collecting.
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitTree<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return false;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* o = this; o; o = o->ParentObject()) {
    // Skips only this object and keeps climbing, unlike VisitTree: a search from an inactive child
    // can still find a component on its active parent.
    if (!includeInactive && !o->_activeInHierarchy) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
