/*
 * Registers the type "Object" on the first call; later calls reuse the entry.
 */
#include "engine/core/Object.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

const TypeInfo& Object::StaticType() {
  static const TypeInfo& info = TypeRegistry::Instance().Add("Object", nullptr);
  return info;
}

}  // namespace engine
