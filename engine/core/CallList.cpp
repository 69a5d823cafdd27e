#include "engine/core/CallList.h"

#include <fmt/format.h>

namespace engine {

bool CallList::AddPersistent(Ref<Object> target, std::string method, CallArg arg,
                             std::string* error) {
  Object* t = target.Get();
  if (!t) {
    if (error) *error = fmt::format("call to '{}' has no target", method);
    return false;
  }
  const MethodInfo* info = t->Type().FindMethod(method);
  if (!info) {
    if (error) *error = fmt::format("type '{}' has no method '{}'", t->Type().Name(), method);
    return false;
  }
  if (info->arg != KindOf(arg)) {
    if (error) {
      *error = fmt::format("method '{}' of '{}' takes {}, the call gives {}", method,
                           t->Type().Name(), ArgKindName(info->arg), ArgKindName(KindOf(arg)));
    }
    return false;
  }
  _persistent.push_back({std::move(target), std::move(method), std::move(arg), info});
  return true;
}

void CallList::Invoke() const {
  // Copy: a call may change this list (a button that rewires itself).
  auto calls = _persistent;
  for (const PersistentCall& c : calls) {
    if (Object* t = c.target.Get(); t && c.resolved) c.resolved->invoke(*t, c.arg);
  }
  _listeners.Raise();
}

}  // namespace engine
