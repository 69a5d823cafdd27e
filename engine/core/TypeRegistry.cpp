/*
 * Creates one TypeInfo per name and never removes it, so returned pointers stay valid.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  // Built on first call, since static initialisers in other files register through it.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, const TypeInfo* base) {
  auto& slot = _types[name];
  // A repeated name keeps the first entry and its base.
  if (!slot) slot = std::make_unique<TypeInfo>(std::move(name), base);
  return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _types.find(name);
  return it == _types.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : _types) out.push_back(info.get());
  return out;
}

}  // namespace engine
