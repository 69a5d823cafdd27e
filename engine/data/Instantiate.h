#pragma once

#include <concepts>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class Transform;

// Where a new instance goes: under `parent` (a root when null), at its template's local pose
// unless a world position and rotation are given.
struct Placement {
  Transform* parent = nullptr;
  std::optional<Vec3> position = std::nullopt;
  std::optional<Quat> rotation = std::nullopt;
};

// A new instance of a template: its objects and components are made, their fields read
// (references inside the template point into the copy), and only then does it wake (Awake,
// OnEnable). Its Start comes with the next frame.
GameObject* Instantiate(const Template& original, const Placement& where = {});
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// A copy of a live object and everything below it (see ObjectCloner).
GameObject* Instantiate(const GameObject& original, const Placement& where = {});
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// A copy of the component's object; gives the copy's matching component.
Component* InstantiateComponent(const Component& original, const Placement& where);
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const T& original,
                                                        const Placement& where = {}) {
  return static_cast<T*>(InstantiateComponent(original, where));
}

// An instance of a typed template; gives its root's T. Null when the reference is empty.
template <class T>
T* Instantiate(const TemplateRef<T>& original, const Placement& where = {}) {
  if (!original) return nullptr;
  GameObject* root = Instantiate(*original.Get(), where);
  return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
