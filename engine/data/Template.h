#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/data/ObjectPlan.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Transform;

// An object template (a "prefab"): one object tree read from a file, instantiated as many
// times as wanted with Instantiate(). Loaded and shared like any asset. Files of other kinds
// (a model) can be templates too: they build their tree in code.
class Template : public Asset {
  SKEETER_TYPE(Template, Asset)

 public:
  // Only the asset database makes templates, so no data file can name this type.
  explicit Template(AssetDatabase& assets) : _assets(&assets) {}

  // A new instance's objects and components under `parent`, not yet woken; run it inside
  // World::DeferActivation(). Instantiate() is the way in for everyone else.
  virtual GameObject* Build(Transform* parent) const;
  // Whether it comes from a model file rather than a template file.
  virtual bool IsModel() const { return false; }

  AssetDatabase& Assets() const { return *_assets; }
  const ObjectPlan& Root() const { return _root; }
  // The root's name as the file gives it; paths inside the template start with it.
  std::string RootName() const { return _root.DeclaredName(); }
  // Whether the root object carries a component of this type (or one derived from it).
  virtual bool RootHasComponent(const TypeInfo& type) const;
  // Objects one instance builds, nested templates included (SIZE_MAX when past counting).
  size_t ObjectCount() const { return _objectCount; }

  // ---- For the loader
  void SetPlan(std::shared_ptr<const Json> document, ObjectPlan root);
  // Errors in field values show at the first build; later builds keep quiet about them.
  bool ErrorsReported() const { return _errorsReported; }
  void MarkErrorsReported() const { _errorsReported = true; }
  // An instance over the object budget is refused with one error, then quietly.
  bool BudgetReported() const { return _budgetReported; }
  void MarkBudgetReported() const { _budgetReported = true; }

 private:
  AssetDatabase* _assets;
  std::shared_ptr<const Json> _document;
  ObjectPlan _root;
  size_t _objectCount = 1;
  mutable bool _errorsReported = false;
  mutable bool _budgetReported = false;
};

}  // namespace engine
