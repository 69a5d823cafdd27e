#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/CallArg.h"
#include "engine/core/Field.h"
#include "engine/core/MethodKey.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// A method that designers and calls by name can reach: no argument or one of CallArg's kinds.
struct MethodInfo {
  MethodInfo(std::string name, ArgKind arg, std::function<void(Object&, const CallArg&)> invoke,
             MethodKey key = {})
      : name(std::move(name)), arg(arg), invoke(std::move(invoke)), key(key) {}

  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Object&, const CallArg&)> invoke;
  MethodKey key;  // the member pointer it was registered with
};

// A method that returns a routine, for starting routines by name.
struct RoutineMethodInfo {
  RoutineMethodInfo(std::string name, std::function<Routine(Object&)> start, MethodKey key = {})
      : name(std::move(name)), start(std::move(start)), key(key) {}

  std::string name;
  std::function<Routine(Object&)> start;
  MethodKey key;
};

// What the engine knows of a component or data-asset type: its name, how to make one, and
// its bindable methods. Filled once per type by the registration block next to the class.
class TypeInfo {
 public:
  TypeInfo(std::string name, const TypeInfo* base) : _name(std::move(name)), _base(base) {}

  const std::string& Name() const { return _name; }
  const TypeInfo* Base() const { return _base; }
  bool IsA(const TypeInfo& other) const;

  // Look through this type and its bases. A name may have overloads, one per argument kind:
  // the first form returns the first one found, the second the one taking `arg`.
  const MethodInfo* FindMethod(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name, ArgKind arg) const;
  std::vector<const MethodInfo*> FindOverloads(std::string_view name) const;
  const MethodInfo* FindMethod(const MethodKey& key) const;
  const RoutineMethodInfo* FindRoutine(std::string_view name) const;
  const RoutineMethodInfo* FindRoutine(const MethodKey& key) const;

  // The C++ type registered under this name, and the frame updates (Component's kWants
  // bits) that type defines itself; objects of an unregistered subclass get every update.
  const std::type_info* CppType() const { return _cppType; }
  unsigned OwnUpdates() const { return _ownUpdates; }
  // Components of a lower order wake, start and update before those of a higher one; the
  // default, 0, keeps the order objects come in. Inherited unless a type sets its own.
  int ExecutionOrder() const;
  void SetExecutionOrder(int order) {
    _executionOrder = order;
    _hasExecutionOrder = true;
  }
  void SetCppType(const std::type_info& type, unsigned ownUpdates) {
    _cppType = &type;
    _ownUpdates = ownUpdates;
  }

  std::unique_ptr<Object> Create() const { return _factory ? _factory() : nullptr; }
  bool CanCreate() const { return static_cast<bool>(_factory); }

  const std::vector<MethodInfo>& Methods() const { return _methods; }
  // This type's own fields; AllFields() adds those of its bases, bases first.
  const std::vector<FieldInfo>& Fields() const { return _fields; }
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view name) const;

  void SetFactory(std::function<std::unique_ptr<Object>()> f) { _factory = std::move(f); }
  void AddMethod(MethodInfo m) { _methods.push_back(std::move(m)); }
  void AddRoutine(RoutineMethodInfo r) { _routines.push_back(std::move(r)); }
  void AddField(FieldInfo f) { _fields.push_back(std::move(f)); }

 private:
  std::string _name;
  const TypeInfo* _base;
  const std::type_info* _cppType = nullptr;
  unsigned _ownUpdates = ~0u;
  int _executionOrder = 0;
  bool _hasExecutionOrder = false;
  std::function<std::unique_ptr<Object>()> _factory;
  std::vector<MethodInfo> _methods;
  std::vector<RoutineMethodInfo> _routines;
  std::vector<FieldInfo> _fields;
};

}  // namespace engine
