#pragma once

#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;
class World;

// Copies a live object tree: objects, their settings and components, with every serialisable
// field written out and read into the copy. References to objects and components inside the
// copied tree point at their copies; references elsewhere (and to assets) stay as they are.
// Only registered fields are copied, and components whose type cannot be made are left out.
class ObjectCloner {
 public:
  explicit ObjectCloner(World& world) : _world(world) {}

  // The copy of `original`, under `parent` with the original's local pose (or, without a
  // parent, at the original's world pose). Its objects wake once it is wired.
  GameObject* Clone(const GameObject& original, Transform* parent);
  // The copy of an object or component of the last cloned tree.
  Object* CopyOf(const Object* original) const;

 private:
  GameObject* CopyTree(const GameObject& original, Transform* parent);
  void CopyComponents(const GameObject& original, GameObject& copy);
  void CopyFields();

  World& _world;
  std::unordered_map<const Object*, Object*> _copies;
  std::vector<std::pair<const Component*, Component*>> _components;
  std::vector<std::pair<const GameObject*, GameObject*>> _objects;
};

}  // namespace engine
