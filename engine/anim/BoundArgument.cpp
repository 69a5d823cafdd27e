/*
 * Converts loosely typed call arguments to the kind a method takes, and reads and writes them as
 * JSON. Reading keeps the kind found in the data; fitting it to a method is left to
 * ConvertArgument at call time.
 */
#include "engine/anim/BoundArgument.h"

namespace engine {

namespace {

CallArg DefaultOf(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bool:
      return false;
    case ArgKind::Int:
      return 0;
    case ArgKind::Float:
      return 0.0f;
    case ArgKind::String:
      return std::string();
    case ArgKind::Object:
      return Ref<Object>();
    case ArgKind::None:
      break;
  }
  return {};
}

}  // namespace

std::optional<CallArg> ConvertArgument(const CallArg& given, ArgKind wanted) {
  ArgKind kind = KindOf(given);
  // Tested first, so a method without a parameter accepts a call that gives any argument and
  // simply drops it.
  if (wanted == ArgKind::None) return CallArg{};
  if (kind == wanted) return given;
  if (kind == ArgKind::None) return DefaultOf(wanted);
  if (kind == ArgKind::Int && wanted == ArgKind::Float) {
    return static_cast<float>(std::get<int>(given));
  }
  if (kind == ArgKind::Float && wanted == ArgKind::Int) {
    // The cast cuts toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    return static_cast<int>(std::get<float>(given));
  }
  return std::nullopt;
}

bool FieldCodec<BoundArgument>::Read(BoundArgument& out, const Json& j, FieldContext& ctx,
                                     const std::string& p) {
  if (j.is_null()) {
    out.value = {};
  } else if (j.is_boolean()) {
    out.value = j.get<bool>();
  } else if (j.is_number_integer() || j.is_number_unsigned()) {
    // Read through the int codec into a local, so when that fails `out` keeps its old value.
    int v = 0;
    if (!FieldCodec<int>::Read(v, j, ctx, p)) return false;
    out.value = v;
  } else if (j.is_number_float()) {
    float v = 0;
    if (!FieldCodec<float>::Read(v, j, ctx, p)) return false;
    out.value = v;
  } else if (j.is_string()) {
    out.value = j.get<std::string>();
  } else {
    ctx.Error(p, "expected null, a boolean, a number or a string as the argument, found " +
                     detail::TypeNameOfJson(j));
    return false;
  }
  return true;
}

Json FieldCodec<BoundArgument>::Write(const BoundArgument& v, FieldContext&) {
  switch (KindOf(v.value)) {
    case ArgKind::Bool:
      return std::get<bool>(v.value);
    case ArgKind::Int:
      return std::get<int>(v.value);
    case ArgKind::Float:
      return std::get<float>(v.value);
    case ArgKind::String:
      return std::get<std::string>(v.value);
    case ArgKind::None:
    case ArgKind::Object:
      break;
  }
  // An object reference has no form in the data, so it is written as null like an empty argument
  // and reads back as none.
  return nullptr;
}

}  // namespace engine
