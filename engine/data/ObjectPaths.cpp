/*
 * Keeps a table from written paths to live objects, falling back to an outer table for paths it
 * lacks.
 */
#include "engine/data/ObjectPaths.h"

#include "engine/core/Transform.h"

namespace engine {

void ObjectPaths::Add(const std::string& path, GameObject& object) {
  _byPath.emplace(path, &object);
}

void ObjectPaths::AddTree(const std::string& path, GameObject& root) {
  Add(path, root);
  for (Transform* child : root.GetTransform().Children()) {
    // Of two siblings both named "Lamp", only the first can be found.
    AddTree(path + "/" + child->GetGameObject().Name(), child->GetGameObject());
  }
}

GameObject* ObjectPaths::Find(const std::string& path) const {
  auto it = _byPath.find(path);
  if (it != _byPath.end()) return it->second;
  return _outer ? _outer->Find(path) : nullptr;
}

}  // namespace engine
