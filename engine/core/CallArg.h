#pragma once

#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

// The one optional argument of a designer-bound call or a method invoked by name.
enum class ArgKind { None, Bool, Int, Float, String, Object };

using CallArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

inline ArgKind KindOf(const CallArg& arg) {
  return static_cast<ArgKind>(arg.index());
}
const char* ArgKindName(ArgKind kind);

}  // namespace engine
