// Methods of GameObject itself that data can call: designers switch objects on and off from
// buttons, animation events and trigger reactions ({"target": "Panel", "method":
// "SetActive", "arg": false}). The registry hands out the one GameObject type by name, so
// they are added to it here, once, at start-up.
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

[[maybe_unused]] const bool kGameObjectMethodsAdded = [] {
  TypeInfo& type = TypeRegistry::Instance().Add("GameObject", &Object::StaticType());
  if (type.FindMethod("SetActive")) return true;
  type.AddMethod({"SetActive", ArgKind::Bool, [](Object& o, const CallArg& arg) {
                    const bool* active = std::get_if<bool>(&arg);
                    static_cast<GameObject&>(o).SetActive(active && *active);
                  }});
  return true;
}();

}  // namespace

}  // namespace engine
