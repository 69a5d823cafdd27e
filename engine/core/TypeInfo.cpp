/*
 * Answers questions about a registered type by walking from it up through its bases. The nearest
 * type wins, so a derived entry hides a base entry of the same name. Lookups return pointers into
 * the types' own vectors, so adding entries later can leave earlier results dangling.
 */
#include "engine/core/TypeInfo.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
  }
  return "none";
}

int TypeInfo::ExecutionOrder() const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    // The flag is needed because 0 is a valid order: a type that sets 0 under a base with 10 gets
    // 0, not 10.
    if (t->_hasExecutionOrder) return t->_executionOrder;
  }
  return 0;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t == &other) return true;
  }
  return false;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& m : t->_methods) {
      if (m.name == name) return &m;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, ArgKind arg) const {
  // The argument kind must match exactly, so a base's overload is still found when the derived
  // type has the name only with another kind.
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& m : t->_methods) {
      if (m.name == name && m.arg == arg) return &m;
    }
  }
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindOverloads(std::string_view name) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& m : t->_methods) {
      // Derived overloads come first, and a base method with the same name and kind is listed as
      // well.
      if (m.name == name) out.push_back(&m);
    }
  }
  return out;
}

const MethodInfo* TypeInfo::FindMethod(const MethodKey& key) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& m : t->_methods) {
      if (m.key == key) return &m;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // The recursion puts the topmost base's fields first, the reverse of the lookup order in
  // FindField.
  if (_base) out = _base->AllFields();
  for (auto& f : _fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (auto& f : t->_fields) {
      if (f.name == name) return &f;
    }
  }
  return nullptr;
}

const RoutineMethodInfo* TypeInfo::FindRoutine(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& r : t->_routines) {
      if (r.name == name) return &r;
    }
  }
  return nullptr;
}

const RoutineMethodInfo* TypeInfo::FindRoutine(const MethodKey& key) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    for (const auto& r : t->_routines) {
      if (r.key == key) return &r;
    }
  }
  return nullptr;
}

}  // namespace engine
