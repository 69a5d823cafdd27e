#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;

// The objects one file built, by the path the file writes for them ("Room/Lamp"): the
// first segment is a root of the file, by the name the file gives it. References in data
// resolve through this, so a rename at run time does not change what a file meant.
class ObjectPaths {
 public:
  // The first object added under a path keeps it.
  void Add(const std::string& path, GameObject& object);
  // Adds `root` under `path` and each object below it under path/child/..., by current names
  // (for the inside of a template instance).
  void AddTree(const std::string& path, GameObject& root);
  // A path not held here is looked up in `outer` (the file that places a template can be
  // referred to from inside it).
  GameObject* Find(const std::string& path) const;
  void SetOuter(const ObjectPaths* outer) { _outer = outer; }
  size_t Count() const { return _byPath.size(); }

 private:
  std::unordered_map<std::string, GameObject*> _byPath;
  const ObjectPaths* _outer = nullptr;
};

}  // namespace engine
