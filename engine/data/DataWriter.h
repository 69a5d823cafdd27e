#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Field.h"

namespace engine {

class AssetDatabase;
class GameObject;

// Writes live objects in the scene and template format, the reverse of loading: for tools,
// for saving what was built, and for checking that data survives a trip through files.
// Template instances are written out in full. References to objects outside what is
// written cannot be kept: they are logged and written as null.
class DataWriter {
 public:
  explicit DataWriter(AssetDatabase& assets) : _assets(assets) {}

  // One object tree as a template file; paths inside start with the root's name.
  Json WriteObject(const GameObject& root);
  // A scene file {"objects": [...]} of these roots.
  Json WriteScene(const std::vector<GameObject*>& roots);
  // Writes the JSON to a file; false (and an error) when the file cannot be written.
  bool Save(const Json& document, const std::filesystem::path& file);

  int ErrorCount() const { return _errors; }

 private:
  friend class WriteContext;
  void IndexTree(const GameObject& object, const std::string& path);
  Json WriteTree(const GameObject& object, FieldContext& ctx);
  Json WriteComponents(const GameObject& object, FieldContext& ctx);

  AssetDatabase& _assets;
  std::unordered_map<const GameObject*, std::string> _pathOf;
  std::unordered_map<std::string, const GameObject*> _objectAt;
  int _errors = 0;
};

}  // namespace engine
