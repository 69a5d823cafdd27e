#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/data/ObjectPlan.h"

namespace engine {

class AssetDatabase;

// An object template (a "prefab"): one object tree read from a file, instantiated as many
// times as wanted with Instantiate(). Loaded and shared like any asset.
class Template : public Asset {
  SKEETER_TYPE(Template, Asset)

 public:
  // Only the asset database makes templates, so no data file can name this type.
  explicit Template(AssetDatabase& assets) : _assets(&assets) {}

  AssetDatabase& Assets() const { return *_assets; }
  const ObjectPlan& Root() const { return _root; }
  // The root's name as the file gives it; paths inside the template start with it.
  std::string RootName() const { return _root.DeclaredName(); }
  // Whether the root object carries a component of this type (or one derived from it).
  bool RootHasComponent(const TypeInfo& type) const;

  // ---- For the loader
  void SetPlan(std::shared_ptr<const Json> document, ObjectPlan root);
  // Errors in field values show at the first build; later builds keep quiet about them.
  bool ErrorsReported() const { return _errorsReported; }
  void MarkErrorsReported() const { _errorsReported = true; }

 private:
  AssetDatabase* _assets;
  std::shared_ptr<const Json> _document;
  ObjectPlan _root;
  mutable bool _errorsReported = false;
};

}  // namespace engine
