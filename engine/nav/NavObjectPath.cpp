/*
 * Builds a slash-separated path by starting at the object and putting each parent's name in front
 * up to the root.
 */
#include "engine/nav/NavObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

std::string NavObjectPath(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

}  // namespace engine
