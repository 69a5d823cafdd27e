#pragma once

#include <string>

#include "engine/core/Field.h"

namespace engine {

class AssetDatabase;
class GameObject;
class ObjectPaths;

// The field context of the loaders. Errors name the file and the JSON pointer; references
// name objects by path in the file being built ("Room/Lamp", "Room/Lamp:Light" for a
// component of that type) and assets by path under the asset root ("data/x.json").
class LoadContext : public FieldContext {
 public:
  LoadContext(AssetDatabase& assets, std::string file);

  AssetDatabase& Assets() const { return _assets; }
  const std::string& File() const { return _file; }
  // The objects paths resolve against; none while reading a data asset.
  void SetPaths(const ObjectPaths* paths) { _paths = paths; }
  // A quiet context counts its errors but does not log them (a template's later builds).
  void SetQuiet(bool quiet) { _quiet = quiet; }
  bool Quiet() const { return _quiet; }
  int ErrorCount() const { return _errors; }

  void Error(const std::string& pointer, const std::string& message) override;
  void Warning(const std::string& pointer, const std::string& message) override;
  Ref<Object> ResolveReference(const Json& value, const TypeInfo& expected,
                               const std::string& pointer) override;
  Json WriteReference(const Object* target, const TypeInfo& expected) override;
  int LayerFromName(const std::string& name) override;

 private:
  Ref<Object> ResolveObject(const std::string& text, const TypeInfo& expected,
                            const std::string& pointer);
  Ref<Object> ComponentOf(GameObject& object, const std::string& path, const TypeInfo& type,
                          const std::string& pointer);

  AssetDatabase& _assets;
  std::string _file;
  const ObjectPaths* _paths = nullptr;
  bool _quiet = false;
  int _errors = 0;
};

// "a, b, c": the fields of a type, bases first, for errors about unknown fields.
std::string FieldNamesOf(const TypeInfo& type);

}  // namespace engine
