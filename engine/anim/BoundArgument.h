#pragma once

#include <optional>
#include <string>

#include "engine/core/CallArg.h"
#include "engine/core/Field.h"

namespace engine {

// The one optional argument a designer gives a call made by name (an animation event, a
// cut-scene cue). In data: null or absent for none, or a boolean, integer, number or string.
struct BoundArgument {
  CallArg value;
};

// The argument converted to what a method takes: none when the method takes none, the
// method's default when the call gives none, integers and numbers into each other.
// Empty when the kinds cannot meet (a string for a number).
std::optional<CallArg> ConvertArgument(const CallArg& given, ArgKind wanted);

template <>
struct FieldCodec<BoundArgument> {
  static bool Read(BoundArgument& out, const Json& j, FieldContext& ctx, const std::string& p);
  static Json Write(const BoundArgument& v, FieldContext& ctx);
};

}  // namespace engine
