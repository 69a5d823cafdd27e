/*
 * Looks a method up by name on each component's type and invokes it with the argument converted
 * for that method. One receiver's mismatch does not stop the others.
 */
#include "engine/anim/ComponentMessage.h"

#include <fmt/format.h>

#include "engine/anim/BoundArgument.h"
#include "engine/core/GameObject.h"

namespace engine {

MessageResult SendToComponents(GameObject& object, std::string_view method, const CallArg& arg) {
  MessageResult result;
  // A copy: a receiver may add components to its object.
  for (Component* c : object.GetComponents<Component>()) {
    const MethodInfo* info = c->GetType().FindMethod(method);
    if (!info) continue;
    // Counted before the conversion, so a receiver skipped for its argument counts too.
    ++result.receivers;
    std::optional<CallArg> converted = ConvertArgument(arg, info->arg);
    if (!converted) {
      // Only the first mismatch is reported.
      if (result.error.empty()) {
        result.error =
            fmt::format("method '{}' of '{}' takes {}, the call gives {}", method,
                        c->GetType().Name(), ArgKindName(info->arg), ArgKindName(KindOf(arg)));
      }
      continue;
    }
    info->invoke(*c, *converted);
  }
  return result;
}

}  // namespace engine
